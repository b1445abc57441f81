/*
 * Tests single enemy behaviours on the standard arena through the EnemyTest fixture. Each test
 * spawns an enemy and often presets its scratch slots (state, timer, wait) to jump into a chosen
 * point of its cycle. It then advances either the enemy pass alone with update() or whole frames
 * with run_frames(), and checks state, position and side effects. Tests that loop over cases clear
 * the enemy, bullet and bomb lists first, so an earlier case leaves nothing behind. After bombs or
 * blocks are added, rebuild_occupancy() is called so the occupancy mask includes them before the
 * enemy pass reads it.
 */
#include "actors/lists.h"
#include "enemies/behaviours.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "field/stage.h"
#include "kit/kit.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/field/standard_field.h"

namespace {

using Behaviours = EnemyTest;

TEST_F(Behaviours, ASelfDestructingEnemySurvivesItsBlastWhichCreditsNobody) {
    Entity& bomber = spawn(ENEMY_BOMBOM, 8, 7);
    // Both counters are preset to 1, so the bomber's countdowns run out almost at once instead of
    // after their normal lengths.
    bomber.scratch[SC_WALK_TIME] = 1;
    bomber.scratch[SC_TIMER] = 1;
    Entity& victim = player(2);
    place(2, 10, 7);
    run_frames(125);
    // After 125 whole frames the bomber must still be on its starting tile with 1 hp. Player 2,
    // two tiles to its right, must be dead by flame.
    EXPECT_EQ(bomber.hp, 1);
    EXPECT_EQ(bomber.x, 8 * TILE_SIZE);
    EXPECT_LE(victim.hp, 0);
    EXPECT_EQ(victim.death_cause, KIND_FLAME);
    // The blast is expected to credit no player, so all three scores stay 0.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(score(n), 0) << n;
}

TEST_F(Behaviours, AVanishingEnemyNeverLandsOnASolidTile) {
    // Puts soft blocks on the free tiles where column plus row is a multiple of 3, such as (3, 3)
    // or (2, 4). Together with the bomb at (4, 5), the ghost faces all three kinds of obstacle.
    for (int c = 2; c <= 14; ++c)
        for (int r = 3; r <= 13; ++r)
            if ((c + r) % 3 == 0 && mask_at(c, r) == 0) create_soft_block(c, r);
    put_bomb(4, 5, 0, 2);
    rebuild_occupancy();
    Entity& ghost = spawn(ENEMY_GHOST, 2, 3);
    // Forcing state 1 with timer 180 before every pass starts a vanish each frame. Every landing
    // must be tile-aligned, on a tile with no wall, soft block or bomb bit.
    for (int i = 0; i < 60; ++i) {
        ghost.scratch[SC_STATE] = 1;
        ghost.scratch[SC_TIMER] = 180;
        update();
        const Tile t = entity_tile(ghost);
        EXPECT_EQ(mask_at(t.column, t.row) & (OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB), 0);
        EXPECT_EQ(ghost.x % TILE_SIZE, 0);
        EXPECT_EQ(ghost.y % TILE_SIZE, 0);
    }
}

// The merman below player 1 in its column; a bomb right in front of it stops the throw.
TEST_F(Behaviours, ASpearIsThrownOnlyWhenTheTileAheadIsFree) {
    // The first pass has no bomb; the second puts one at (4, 8), the tile right above the merman
    // at (4, 9). In both passes the merman must turn up into state 1, and only the spear count
    // differs.
    for (const bool bomb : {false, true}) {
        list_free(LIST_ENEMIES);
        list_free(LIST_BULLETS);
        list_free(LIST_BOMBS);
        place(1, 4, 3);
        if (bomb) put_bomb(4, 8, 0, 1);
        Entity& merman = spawn(ENEMY_MERMAN, 4, 9);
        run_frames(100);
        EXPECT_EQ(merman.scratch[SC_STATE], 1);
        EXPECT_EQ(merman.dir, DIR_UP);
        EXPECT_EQ(count_bullets(BULLET_SPEAR), bomb ? 0 : 1) << "bomb " << bomb;
    }
}

// The wolf is on row 5 at column 2, so column 7 is five tiles away and column 8 is six.
TEST_F(Behaviours, AChargerGrowlsAtPlayersInLineWithinFiveTiles) {
    struct Case {
        int column;
        int hp;
        bool growls;
    };
    // The third case puts a player with 0 hp at column 7, and the wolf is still expected to growl.
    for (const Case c : {Case{7, 1, true}, Case{8, 1, false}, Case{7, 0, true}}) {
        list_free(LIST_ENEMIES);
        place(1, c.column, 5);
        player(1).hp = c.hp;
        Entity& wolf = spawn(ENEMY_AIRWOLF, 2, 5);
        update();
        EXPECT_EQ(wolf.scratch[SC_STATE] == 1, c.growls) << "column " << c.column;
        if (c.growls) {
            EXPECT_EQ(wolf.dir, DIR_RIGHT);
        }
    }
}

TEST_F(Behaviours, TheSpearThrowerIgnoresAPlayerWithNoHeartsLeft) {
    place(1, 4, 3);
    player(1).hp = 0;
    Entity& merman = spawn(ENEMY_MERMAN, 4, 9);
    // A single pass with player 1 at 0 hp in line must leave the merman in state 0.
    update();
    EXPECT_EQ(merman.scratch[SC_STATE], 0);
}

// Boxed in on all four sides, the rabbit still leaps over the block ahead.
TEST_F(Behaviours, AHopperLeapsOverASoftBlockOntoTheFreeTileBeyond) {
    for (const Tile t : {Tile{4, 4}, Tile{3, 5}, Tile{4, 6}, Tile{5, 5}})
        create_soft_block(t.column, t.row);
    Entity& rabbit = spawn(ENEMY_RABIRABI, 4, 5);
    rabbit.dir = DIR_RIGHT;
    rabbit.scratch[SC_WAIT] = 1;
    rabbit.scratch[SC_TIMER] = 2;
    bool lifted = false;
    // Runs until the rabbit reaches state 3, or for at most 300 passes. `lifted` records whether
    // it ever rose above row 5, and it must be immune on every pass spent in state 2.
    for (int i = 0; i < 300 && rabbit.scratch[SC_STATE] != 3; ++i) {
        update();
        lifted |= rabbit.y < 5 * TILE_SIZE;
        if (rabbit.scratch[SC_STATE] == 2) {
            EXPECT_TRUE(rabbit.immune);
        }
    }
    EXPECT_TRUE(lifted);
    // It lands two tiles right, on (6, 6)... no: on column 6 of row 5, past the block at (5, 5),
    // with immunity off and contact damage 1 again.
    EXPECT_EQ(rabbit.x, 6 * TILE_SIZE);
    EXPECT_EQ(rabbit.y, 5 * TILE_SIZE);
    EXPECT_FALSE(rabbit.immune);
    EXPECT_EQ(rabbit.contact_damage, 1);
}

TEST_F(Behaviours, ABombEaterSwallowsABombItReaches) {
    // The bomb sits two tiles right of the eater, which faces it.
    Entity& bomb = *put_bomb(6, 5, 0, 2);
    rebuild_occupancy();
    Entity& eater = spawn(ENEMY_PAKUPAKU, 4, 5);
    eater.dir = DIR_RIGHT;
    for (int i = 0; i < 80 && !bomb.removed; ++i) {
        update();
        // Rebuilding the mask after every pass keeps the bomb and the moving eater current in it.
        rebuild_occupancy();
    }
    EXPECT_TRUE(bomb.removed);
    // After 200 more frames no bomb and no flame may remain.
    run_frames(200);
    EXPECT_EQ(list_count(LIST_BOMBS), 0);
    EXPECT_EQ(list_count(LIST_FLAMES), 0) << "a swallowed bomb never explodes";
}

TEST_F(Behaviours, ASleepingRockWakesWhenAPlayerComesNear) {
    Entity& rock = spawn(ENEMY_ROCKROCK, 8, 7);
    // Ten passes with the players parked at (14, 13) must leave the rock asleep in state 0, still
    // on its tile.
    update(10);
    EXPECT_EQ(rock.scratch[SC_STATE], 0);
    EXPECT_EQ(rock.x, 8 * TILE_SIZE);
    // The player at (10, 9) is two columns and two rows away, which must wake the rock into state
    // 2. After 121 more passes it must be back in state 1.
    place(1, 10, 9);
    update();
    EXPECT_EQ(rock.scratch[SC_STATE], 2);
    update(121);
    EXPECT_EQ(rock.scratch[SC_STATE], 1);
}

} // namespace
