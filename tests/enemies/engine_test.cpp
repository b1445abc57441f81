/*
 * Tests the shared enemy engine: the type table, flame damage and invulnerability, kill scoring
 * and chains, live-enemy counting, removal, and the generic movement rules. Tests spawn enemies
 * through EnemyTest, add flames with flame_at() or by setting OCC_FLAME bits, and then call
 * damage_enemy, check_enemy_contacts, update() or run_frames(). The chain test resets the game
 * state's chain counters and windows before each case, so earlier kills cannot affect the award.
 */
#include "actors/lists.h"
#include "app/assets.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "field/stage.h"
#include "modes/game_state.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/field/standard_field.h"

namespace {

using Engine = EnemyTest;

// Every type must have a behaviour and a sheet-sized frame. The ENEMY_TYPE_END row has no
// behaviour, and enemy_type maps the out-of-range ids -1 and 99 to that row.
TEST(EnemyTypes, EveryRowMatchesItsSpriteSheetAndBehaviour) {
    for (int id = 0; id < ENEMY_TYPE_COUNT; ++id) {
        const EnemyType& t = ENEMY_TYPES[id];
        EXPECT_EQ(t.id, id);
        EXPECT_NE(t.behaviour, nullptr) << id;
        EXPECT_EQ(t.width, ENEMY_SHEET_FILES[static_cast<std::size_t>(id)].frame_w) << id;
        EXPECT_EQ(t.height, ENEMY_SHEET_FILES[static_cast<std::size_t>(id)].frame_h) << id;
    }
    EXPECT_EQ(ENEMY_TYPES[ENEMY_TYPE_END].behaviour, nullptr);
    EXPECT_EQ(&enemy_type(-1), &ENEMY_TYPES[ENEMY_TYPE_END]);
    EXPECT_EQ(&enemy_type(99), &ENEMY_TYPES[ENEMY_TYPE_END]);
}

// A sleeping rock stays put, so only the flames and its blinking act on it.
TEST_F(Engine, LastingFireTakesOneHitPointPerInvulnerableSpan) {
    Entity& rock = spawn(ENEMY_ROCKROCK, 8, 7);
    rock.hp = 7;
    for (int frame = 0; frame < 400; ++frame) {
        update_enemies();
        // The flame bit is set again every frame for 400 frames, so the fall from 7 hp to 4 is
        // limited only by the 181-frame gap between hits.
        set_bits(8, 7, OCC_FLAME);
        check_enemy_contacts();
    }
    EXPECT_EQ(rock.hp, 4) << "hits in frames 0, 181 and 362";
}

TEST_F(Engine, KillsWithin30FramesOfEachOtherChain) {
    struct Case {
        int gap;
        int second_award;
    };
    // A first kill by player 1's flame earns 100. A second kill 10 frames later must earn 100 plus
    // an 80 chain bonus; 40 frames later it earns only the base 100.
    for (const Case c : {Case{10, 100 + 80}, Case{40, 100}}) {
        game_state()->chain_count.fill(0);
        game_state()->chain_window.fill(0);
        Entity& first = spawn(ENEMY_MARUMARU, 8, 7);
        flame_at(8, 7, 1);
        const int before = score(1);
        damage_enemy(first, KIND_FLAME);
        EXPECT_EQ(score(1) - before, 100);
        run_frames(c.gap);
        Entity& second = spawn(ENEMY_MARUMARU, 12, 9);
        flame_at(12, 9, 1);
        const int middle = score(1);
        damage_enemy(second, KIND_FLAME);
        EXPECT_EQ(score(1) - middle, c.second_award) << "gap " << c.gap;
        // Waits out the death time so the killed enemies finish dying before the next case.
        run_frames(ENEMY_DEATH_TIME);
    }
}

TEST_F(Engine, AKillByAnOwnerlessFlameAwardsNothing) {
    Entity& e = spawn(ENEMY_GOBLIN, 8, 7);
    e.hp = 1;
    flame_at(8, 7, 0);
    // An owner of 0 must change no score and leave chain_count[0] at 0.
    const int before[] = {score(1), score(2), score(3)};
    damage_enemy(e, KIND_FLAME);
    EXPECT_EQ(e.hp, 0);
    EXPECT_EQ(score(1), before[0]);
    EXPECT_EQ(score(2), before[1]);
    EXPECT_EQ(score(3), before[2]);
    EXPECT_EQ(game_state()->chain_count[0], 0);
}

TEST_F(Engine, TheLastEnemyCountsUntilItsDeathAnimationEnds) {
    Entity& monster = spawn(ENEMY_ROCKROCK, 8, 7);
    spawn(ENEMY_BLOCK_REVIVER, 2, 13);
    // The block reviver is a gimmick, so only the rock is counted.
    EXPECT_EQ(count_live_enemies(), 1) << "gimmick controllers do not count";
    damage_enemy(monster, KIND_FLAME);
    // The rock must still count through ENEMY_DEATH_TIME - 1 passes and stop on the next one,
    // while the list still holds one entity.
    update(ENEMY_DEATH_TIME - 1);
    EXPECT_EQ(count_live_enemies(), 1);
    update();
    EXPECT_EQ(count_live_enemies(), 0);
    EXPECT_EQ(list_count(LIST_ENEMIES), 1);
}

TEST_F(Engine, AnImmuneObjectSurvivesFlamesButStillHurtsOnContact) {
    Entity& p = player(1);
    p.hp = 3;
    place(1, 6, 7);
    Entity& reviver = spawn(ENEMY_BLOCK_REVIVER, 6, 7);
    // Sharing the reviver's tile for one frame must take player 1 from 3 to 2 hp, with death_cause
    // left at 0.
    run_frames(1);
    EXPECT_EQ(p.hp, 2);
    EXPECT_EQ(p.death_cause, 0);
    place(1, 14, 13);
    // Once the player has moved away, player 2's flame on the reviver's tile must leave it at 1
    // hp.
    flame_at(6, 7, 2);
    run_frames(5);
    EXPECT_EQ(reviver.hp, 1);
}

TEST_F(Engine, ARemovedEnemyIsUnlinkedAndNoLongerCounted) {
    Entity& e = spawn(ENEMY_ROCKROCK, 8, 7);
    // The removed flag alone must stop the enemy being counted, and the next pass must unlink it.
    e.removed = true;
    EXPECT_EQ(count_live_enemies(), 0);
    update();
    EXPECT_EQ(list_count(LIST_ENEMIES), 0);
}

TEST_F(Engine, ADyingEnemyStopsItsShotPatterns) {
    Entity& source = spawn(ENEMY_LOG_SOURCE, 8, 2);
    update();
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 1);
    // The source's first pass starts one pattern. Setting hp to 0, then running a pass and a whole
    // frame, must clear it.
    source.hp = 0;
    update();
    run_frames(1);
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 0);
}

// ---- movement ----

TEST_F(Engine, AChaserFacingItsTargetAcrossABlockWalksBlind) {
    for (const bool block : {true, false}) {
        list_free(LIST_ENEMIES);
        list_free(LIST_SOFT_BLOCKS);
        place(1, 6, 5);
        // The chaser at (5, 5) faces player 1 on (6, 5). A soft block on that tile must set
        // chase_lock; without the block, chase_lock stays 0.
        if (block) create_soft_block(6, 5);
        Entity& e = spawn(ENEMY_MARUMARU, 5, 5);
        e.dir = DIR_RIGHT;
        update();
        EXPECT_EQ(e.chase_lock > 0, block) << "block " << block;
    }
}

TEST_F(Engine, AChaserRightOnItsTargetTriesUpFirst) {
    Entity& e = spawn(ENEMY_MARUMARU, 4, 5);
    e.dir = DIR_RIGHT;
    Entity& p = player(1);
    // The player stands 4 pixels into the chaser's own tile, so neither axis gives a direction.
    // The chaser must turn up and move 1 pixel.
    p.x = 4 * TILE_SIZE + 4;
    p.y = 5 * TILE_SIZE;
    update();
    EXPECT_EQ(e.dir, DIR_UP);
    EXPECT_EQ(e.y, 5 * TILE_SIZE - 1);
}

TEST_F(Engine, AStraightWalkerBoxedInStaysAndShowsItsWalk) {
    // Soft blocks fill all four neighbours of (4, 5).
    for (const Tile t : {Tile{4, 4}, Tile{3, 5}, Tile{4, 6}, Tile{5, 5}})
        create_soft_block(t.column, t.row);
    Entity& e = spawn(ENEMY_KOKOKO, 4, 5);
    update();
    EXPECT_EQ(e.moving, 0);
    EXPECT_EQ(e.x, 4 * TILE_SIZE);
    EXPECT_EQ(e.y, 5 * TILE_SIZE);
    // The walker must stay on its tile with moving at 0, and show the first frame of its sheet.
    EXPECT_EQ(e.image, assets().enemies[ENEMY_KOKOKO][0]);
}

} // namespace
