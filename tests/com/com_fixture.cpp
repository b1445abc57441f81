/*
 * Implements the ComTest fixture and its helpers. SetUp starts a battle with player 1 as a
 * computer player and player 2 as a human, then clears soft blocks, items, the queue and the
 * latches. Each helper that changes the field calls rebuild, so the occupancy grids match before
 * the brain's operations run. BOMB_SPOTS lists small positions for the bomb-laying tests, each
 * with its soft blocks, an optional second bomb and whether a way out remains.
 */
#include "tests/com/com_fixture.h"

#include "actors/items.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "app/scenes.h"
#include "com/com.h"
#include "field/field.h"
#include "field/stage.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "tests/field/standard_field.h"

// The latch array is indexed by player number, then by action; any nonzero entry counts as
// latched.
bool latched(int number, int action) {
    return input_state()
               ->latch[static_cast<std::size_t>(number)][static_cast<std::size_t>(action)] != 0;
}

void clear_latches() {
    for (auto& player : input_state()->latch) player.fill(0);
}

namespace {
// NONE lies off the field, so lay_out and the tests skip it, treating it as no block or no bomb.
constexpr Tile NONE{-1, -1};
// The same three blocks serve all three one-way-out spots, which differ only in the second bomb.
constexpr std::array<Tile, 3> ONE_WAY{Tile{5, 3}, Tile{2, 6}, Tile{3, 5}};
} // namespace

const std::array<BombSpot, 6> BOMB_SPOTS{{
    {"open crossing", {6, 5}, {NONE, NONE, NONE}, NONE, true},
    {"corridor", {2, 5}, {NONE, NONE, NONE}, NONE, true},
    {"sealed corner", {2, 3}, {Tile{2, 4}, Tile{4, 3}, NONE}, NONE, false},
    {"one way out", {2, 3}, ONE_WAY, NONE, true},
    {"one way out, closed", {2, 3}, ONE_WAY, {4, 4}, false},
    {"one way out, a bomb elsewhere", {2, 3}, ONE_WAY, {8, 9}, true},
}};

void ComTest::SetUp() {
    GameFixture::SetUp();
    // Slot modes are set before start_play: player 1 is a computer player, player 2 is a human,
    // and the rest are off. The asserts stop the test if the battle scene or player 1's brain is
    // missing.
    game_state()->settings.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_MAN, SLOT_OFF, SLOT_OFF};
    start_play(9, 1, 1);
    run_until_scene_runs();
    ASSERT_EQ(game_state()->scene, SCENE_BATTLE);
    ASSERT_NE(find_com_brain(1), nullptr);
    list_free(LIST_SOFT_BLOCKS);
    list_free(LIST_ITEMS);
    // The first frame of play has already let the brain decide: start from a clean slate.
    com_clear_queue(1);
    clear_latches();
    // Rebuilt last, after the lists were emptied, so the grids match the cleared field.
    rebuild();
}

Entity& ComTest::player(int number) {
    Entity* p = find_player(number);
    EXPECT_NE(p, nullptr) << "player " << number;
    return *p;
}

ComBrain& ComTest::brain(int number) {
    Entity* b = find_com_brain(number);
    EXPECT_NE(b, nullptr) << "brain " << number;
    return b->brain;
}

void ComTest::put(Entity& e, int column, int row) {
    // The entity is moved to the tile's origin, column and row times TILE_SIZE.
    e.x = column * TILE_SIZE;
    e.y = row * TILE_SIZE;
    rebuild();
}

Entity* ComTest::add_soft_block(int column, int row) {
    Entity* b = create_soft_block(column, row);
    rebuild();
    return b;
}

void ComTest::lay_out(const BombSpot& spot) {
    // Blocks off the field are skipped, so NONE entries add nothing.
    for (const Tile b : spot.blocks)
        if (on_field(b.column, b.row)) add_soft_block(b.column, b.row);
    put(player(1), spot.own.column, spot.own.row);
}

Entity* ComTest::add_item(int column, int row) {
    Entity* i = create_item(1, column, row);
    rebuild();
    return i;
}

// The owner defaults to 0; the tests pass 1 for player 1's own bomb and 2 for an opponent's.
Entity* ComTest::add_bomb(int column, int row, int fuse, int flame_length, int owner) {
    Entity* b = put_bomb(column, row, fuse, flame_length);
    b->bomb_owner = owner;
    rebuild();
    return b;
}

void ComTest::remove_wall(int column, int row) {
    // find_entity_at takes the row before the column, the reverse of this helper's arguments.
    if (Entity* w = find_entity_at(KIND_WALL, row, column)) list_remove(LIST_WALLS, w);
    rebuild();
}

void ComTest::set_danger(int column, int row, int value) {
    field_grids().danger[tile_index(column, row)] = value;
}

Tile ComTest::tile_of(const Entity* floor) {
    return floor ? entity_tile(*floor) : Tile{-1, -1};
}

void ComTest::rebuild() {
    rebuild_occupancy();
}

void ComTest::clear_field() {
    list_free(LIST_SOFT_BLOCKS);
    list_free(LIST_BOMBS);
    list_free(LIST_ITEMS);
    com_clear_queue(1);
    // The bomb request is cleared separately from the queue, since emptying the queue here does
    // not reset it.
    brain(1).bomb_request = false;
    rebuild();
}
