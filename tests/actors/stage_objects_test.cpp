/*
 * Checks the stage objects: an exit that opens and takes a nearby player, exits held shut by
 * blocks or living enemies, a pressure block that falls and turns into a wall, a conveyor pushing
 * a player, a caution mark's alpha curve, and a block that revives under a player. Each test
 * creates one object with create_stage_object on the WorldTest fixture and steps frames.
 */
#include "actors/lists.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_objects.h"
#include "modes/game_state.h"
#include "tests/actors/world_fixture.h"

#include <vector>

namespace {

using StageObjects = WorldTest;

// The scene_state value expected once the exit has taken a player.
constexpr int STAGE_CLEAR = 7;

// Opening takes 120 frames: scratch[0] becomes 1 on the 120th. The player stands 8 pixels below
// the exit's tile and is not taken. One pixel closer, the next frame sets scene_state to
// STAGE_CLEAR and makes the player immune.
TEST_F(StageObjects, AnExitOpensOverTwoSecondsAndTakesAPlayerWithinSevenPixels) {
    Entity* exit = create_stage_object(SOBJ_EXIT, 8, 8);
    Entity& p = player(1);
    put(p, 8, 8);
    p.y += 8;
    run_frames(119);
    EXPECT_EQ(exit->scratch[0], 0) << "still opening";
    run_frames(1);
    EXPECT_EQ(exit->scratch[0], 1);
    run_frames(5);
    EXPECT_NE(game_state()->scene_state, STAGE_CLEAR) << "8 pixels off is outside";
    p.y -= 1;
    run_frames(1);
    EXPECT_EQ(game_state()->scene_state, STAGE_CLEAR);
    EXPECT_TRUE(p.immune);
}

// With a soft block on it, the exit's counter stays 0 and it shows no image. After the block goes,
// an enemy keeps the counter at 0. With no enemy left it counts one per frame, reaching 10 after
// 10 frames.
TEST_F(StageObjects, AnExitStaysShutUnderABlockAndWhileEnemiesLive) {
    Entity* exit = create_stage_object(SOBJ_EXIT, 8, 8);
    Entity* block = create_soft_block(8, 8);
    rebuild_occupancy();
    run_frames(200);
    EXPECT_EQ(exit->counter, 0);
    EXPECT_EQ(exit->image, kit::INVALID);
    list_remove(LIST_SOFT_BLOCKS, block);
    Entity* enemy = list_append(LIST_ENEMIES, KIND_ENEMY);
    enemy->x = enemy->y = 64;
    run_frames(200);
    EXPECT_EQ(exit->counter, 0) << "an enemy keeps it shut";
    list_remove(LIST_ENEMIES, enemy);
    run_frames(10);
    EXPECT_EQ(exit->counter, 10);
}

// For 30 frames the falling block adds no wall, and its tile reads as DANGER_FIRE. On the 31st
// frame it is appended as the last wall, copying the first wall's animation fields so they stay in
// step. The player under it loses a heart, going from 2 to 1, and the stage object is removed.
TEST_F(StageObjects, APressureBlockLandsOnItsThirtyFirstUpdateAsAWall) {
    Entity& p = player(1);
    put(p, 6, 5);
    p.hp = 2;
    const int walls = list_count(LIST_WALLS);
    create_stage_object(SOBJ_PRESSURE_BLOCK, 6, 5);
    run_frames(30);
    EXPECT_EQ(list_count(LIST_WALLS), walls);
    EXPECT_EQ(danger_at(6, 5), DANGER_FIRE) << "the falling block's tile reads as fire";
    run_frames(1);
    ASSERT_EQ(list_count(LIST_WALLS), walls + 1);
    const Entity* wall = entity_list(LIST_WALLS).tail;
    const Entity* pillar = entity_list(LIST_WALLS).head;
    EXPECT_EQ(entity_tile(*wall), (Tile{6, 5}));
    EXPECT_EQ(wall->immune, pillar->immune);
    EXPECT_EQ(wall->invuln_limit, pillar->invuln_limit);
    EXPECT_EQ(wall->dir, pillar->dir);
    EXPECT_EQ(wall->counter, pillar->counter) << "animates in step with the others";
    EXPECT_EQ(wall->image, pillar->image);
    EXPECT_EQ(p.hp, 1) << "the hidden flame takes a heart";
    EXPECT_EQ(list_count(LIST_STAGE_OBJECTS), 0);
}

TEST_F(StageObjects, AConveyorPushesAWalkerOnePixelAFrame) {
    Entity& p = player(1);
    put(p, 6, 5);
    // The conveyor pushes right at one pixel a frame. Walking left for 4 frames nets 4 pixels, and
    // standing still for 4 frames carries the player back to the starting x.
    create_stage_object(SOBJ_CONVEYOR, 6, 5, DIR_RIGHT);
    const int x = p.x;
    hold_keys({KEY_LEFT}, 4);
    EXPECT_EQ(p.x, x - 4) << "speed 2 against the conveyor";
    run_frames(4);
    EXPECT_EQ(p.x, x) << "standing still it is carried";
}

// alphas[i] is the value after update i + 1. It rises 3 per update up to 177 at the 59th update,
// sits at 200 from the 60th to the 120th, then falls 3 per update, reaching 23 at the 179th. The
// mark is removed on the 180th update.
TEST_F(StageObjects, ACautionMarkFadesInHoldsAndFadesOut) {
    Entity* mark = create_stage_object(SOBJ_CAUTION, 5, 5);
    std::vector<int> alphas;
    for (int i = 0; i < 179; ++i) {
        run_frames(1);
        alphas.push_back(mark->alpha);
    }
    EXPECT_EQ(alphas[0], 3);
    EXPECT_EQ(alphas[58], 177);
    EXPECT_EQ(alphas[59], 200);
    EXPECT_EQ(alphas[118], 200);
    EXPECT_EQ(alphas[119], 200);
    EXPECT_EQ(alphas[120], 197);
    EXPECT_EQ(alphas[178], 23);
    run_frames(1);
    EXPECT_EQ(list_count(LIST_STAGE_OBJECTS), 0);
}

// After 120 frames the revival has become a soft block under the player and the stage object is
// gone. The player can still walk right for 16 frames and gain 32 pixels.
TEST_F(StageObjects, ARevivedBlockGrowsUnderAPlayerWhoCanWalkOut) {
    Entity& p = player(1);
    put(p, 6, 5);
    create_stage_object(SOBJ_BLOCK_REVIVAL, 6, 5);
    run_frames(120);
    EXPECT_EQ(list_count(LIST_SOFT_BLOCKS), 1);
    EXPECT_EQ(list_count(LIST_STAGE_OBJECTS), 0);
    hold_keys({KEY_RIGHT}, 16);
    EXPECT_EQ(p.x, 6 * TILE_SIZE + 32);
}

} // namespace
