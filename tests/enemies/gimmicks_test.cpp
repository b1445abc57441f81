/*
 * Tests gimmick objects: magma vents, the block reviver, pattern sources and the trap ball. Each
 * test spawns the gimmick, often presets its state, wait, timer or last-hp slots, and then runs
 * enemy passes, adding whole frames or run_shot_patterns() where the effect is delivered through
 * shot patterns. revivals() counts the block-revival stage objects the reviver leaves and checks
 * that none sits on row 0 or column 0.
 */
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/shot_patterns.h"
#include "enemies/behaviours.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_objects.h"
#include "tests/enemies/enemy_fixture.h"

#include <cstdlib>

namespace {

using Gimmicks = EnemyTest;

// The vent at (8, 7) and a flame on the tile below it.
TEST_F(Gimmicks, AMagmaVentErupsWhenABlastRunsOnToItsNeighbour) {
    struct Case {
        int row;
        int flame_dir;
        bool erupts;
    };
    // The flame is on (8, 8), just below the vent. A centre or middle flame heading up must
    // trigger an eruption; a middle flame heading down, or an end flame, must not. The vent faces
    // down in every case.
    for (const Case c :
         {Case{FLAME_ROW_CENTRE, DIR_UP, true}, Case{FLAME_ROW_MIDDLE, DIR_UP, true},
          Case{FLAME_ROW_MIDDLE, DIR_DOWN, false}, Case{FLAME_ROW_END, DIR_UP, false}}) {
        list_free(LIST_ENEMIES);
        list_free(LIST_FLAMES);
        create_flame(8, 8, c.flame_dir, c.row, 1, true, KIND_FLAME);
        Entity& vent = spawn(ENEMY_MAGMA_VENT_DOWN, 8, 7);
        update();
        EXPECT_EQ(vent.scratch[SC_STATE] == 1, c.erupts)
            << "row " << c.row << " dir " << c.flame_dir;
        EXPECT_EQ(vent.dir, DIR_DOWN);
    }
}

TEST_F(Gimmicks, AnEruptionFiresTwentyFireballsOverTwoSeconds) {
    Entity& vent = spawn(ENEMY_MAGMA_VENT_RIGHT, 8, 7);
    vent.scratch[SC_STATE] = 1;
    vent.scratch[SC_WAIT] = 120;
    // Starting in state 1 with a wait of 120, 130 passes, each followed by a run of the shot
    // patterns, must produce exactly 20 fireballs and return the vent to state 0.
    for (int i = 0; i < 130; ++i) {
        update();
        run_shot_patterns();
    }
    EXPECT_EQ(count_bullets(BULLET_FIREBALL), 20);
    EXPECT_EQ(vent.scratch[SC_STATE], 0);
}

int revivals() {
    int n = 0;
    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next)
        if (o->sobj_type == SOBJ_BLOCK_REVIVAL) {
            ++n;
            const Tile t = entity_tile(*o);
            EXPECT_GT(t.column, 0);
            EXPECT_GT(t.row, 0);
        }
    return n;
}

TEST_F(Gimmicks, TheBlockReviverStopsAtSeventyBlocks) {
    Entity& reviver = spawn(ENEMY_BLOCK_REVIVER, 1, 1);
    // Forcing the timer up to the wait before each of 20 passes must leave one revival per pass.
    for (int i = 0; i < 20; ++i) {
        reviver.scratch[SC_WAIT] = 5;
        reviver.scratch[SC_TIMER] = 5;
        update();
    }
    EXPECT_EQ(revivals(), 20);
    list_free(LIST_STAGE_OBJECTS);
    // Fills odd rows 3 to 13 from column 2 until there are 70 soft blocks. Columns 2 to 12 hold
    // 66, and column 13 adds rows 3, 5, 7 and 9.
    for (int c = 2; list_count(LIST_SOFT_BLOCKS) < 70; ++c)
        for (int r = 3; r <= 13 && list_count(LIST_SOFT_BLOCKS) < 70; r += 2)
            create_soft_block(c, r);
    rebuild_occupancy();
    reviver.scratch[SC_TIMER] = reviver.scratch[SC_WAIT];
    // With 70 blocks, a due timer must add no revival and reset the timer to 0.
    update();
    EXPECT_EQ(revivals(), 0);
    EXPECT_EQ(reviver.scratch[SC_TIMER], 0);
}

TEST_F(Gimmicks, SourcesStartTheirPatternOnceOnTheirFirstUpdate) {
    spawn(ENEMY_LOG_SOURCE, 8, 1);
    spawn(ENEMY_AVALANCHE_SOURCE, 10, 1);
    update();
    // One pass must start a pattern for each of the two sources; 30 more whole frames must not
    // start any more.
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 2);
    run_frames(30);
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 2) << "the patterns run on and are not started again";
}

TEST_F(Gimmicks, ATrapBallHitByFireBlastsOnTheNextTile) {
    Entity& ball = spawn(ENEMY_TRAP_BALL, 8, 7);
    // A last-hp value of 100 against hp 99 makes the pass see a one-point drop. That must put the
    // ball into state 2 and make it immune.
    ball.scratch[SC_LAST_HP] = 100;
    ball.hp = 99;
    update();
    EXPECT_EQ(ball.scratch[SC_STATE], 2);
    EXPECT_TRUE(ball.immune);
    bool blasted = false;
    // Runs passes until a flame exists, for at most 200. The flames are counted after each
    // rebuild.
    for (int i = 0; i < 200 && !blasted; ++i) {
        update();
        rebuild_occupancy();
        blasted = list_count(LIST_FLAMES) > 0;
    }
    ASSERT_TRUE(blasted);
    const Tile t = entity_tile(ball);
    // The blast must happen off the starting tile, with the ball within 3 pixels of its new tile's
    // top-left edge on each axis.
    EXPECT_NE(t, (Tile{8, 7}));
    EXPECT_LE(std::abs(ball.x - t.column * TILE_SIZE), 3);
    EXPECT_LE(std::abs(ball.y - t.row * TILE_SIZE), 3);
}

} // namespace
