/*
 * Starts a battle with the middle three of five slot modes set to SLOT_MAN and waits for the
 * battle scene. It then empties soft blocks and items so tests see bare floor. put places an
 * entity at column times TILE_SIZE.
 */
#include "tests/actors/world_fixture.h"

#include "actors/lists.h"
#include "app/scenes.h"
#include "field/field.h"
#include "modes/game_state.h"

void WorldTest::SetUp() {
    GameFixture::SetUp();
    game_state()->settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_MAN, SLOT_OFF};
    start_play(9, 1, 1);
    run_until_scene_runs();
    ASSERT_EQ(game_state()->scene, SCENE_BATTLE);
    list_free(LIST_SOFT_BLOCKS);
    list_free(LIST_ITEMS);
    rebuild_occupancy();
}

Entity& WorldTest::player(int number) {
    Entity* p = find_player(number);
    EXPECT_NE(p, nullptr) << "player " << number;
    return *p;
}

void WorldTest::put(Entity& e, int column, int row) {
    e.x = column * TILE_SIZE;
    e.y = row * TILE_SIZE;
    rebuild_occupancy();
}
