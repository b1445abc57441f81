/*
 * Checks the entity-list helpers without the world fixture: removal during a for_each_entity pass,
 * nearest-player and nearby-player queries, flame ownership per tile, find_entity_at, and how
 * shot-pattern instances get ids and enemy slots. Each test starts on a freshly built standard
 * field, and TearDown frees every list. Entities are appended directly with list_append.
 */
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "actors/shot_patterns.h"
#include "field/field.h"
#include "tests/field/standard_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Lists : public ::testing::Test {
  protected:
    // TearDown frees all lists so entities from one test never reach the next.
    void SetUp() override { build_standard_field(); }
    void TearDown() override { free_all_lists(); }
};

// Appends a player with only its number and the pixel corner of its tile set.
Entity* add_player(int number, int column, int row) {
    Entity* p = list_append(LIST_PLAYERS, KIND_PLAYER);
    p->number = number;
    p->x = column * TILE_SIZE;
    p->y = row * TILE_SIZE;
    return p;
}

// Players 1 and 3 remove themselves while they are being visited, yet the pass still reaches 2 and
// 4. The links are repaired so that 2 is the head, 4 is the tail, and 2 links straight to 4.
TEST_F(Lists, RemovingDuringAPassGoesOnWithTheSuccessor) {
    for (int i = 1; i <= 4; ++i) add_player(i, i, 3);
    std::vector<int> seen;
    for_each_entity(LIST_PLAYERS, [&](Entity& e) {
        seen.push_back(e.number);
        if (e.number == 1 || e.number == 3) list_remove(LIST_PLAYERS, &e);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(entity_list(LIST_PLAYERS).head->number, 2);
    EXPECT_EQ(entity_list(LIST_PLAYERS).tail->number, 4);
    EXPECT_EQ(entity_list(LIST_PLAYERS).head->next->number, 4);
}

// The enemy is at tile (8,8). Player 1 is 3 tiles off on both axes. Player 2 is off by (2,5),
// closer on x but farther on y, so it does not replace player 1. Player 3, off by (1,1), does.
// count_players_near finds player 3 within 1 tile and players 1 and 3 within 3 tiles, but not
// player 2 at 5 rows away. A null enemy gives 0.
TEST_F(Lists, NearestPlayerMustBeCloserOnBothAxes) {
    Entity enemy;
    enemy.x = 8 * TILE_SIZE;
    enemy.y = 8 * TILE_SIZE;
    add_player(1, 11, 11);
    add_player(2, 10, 13);
    EXPECT_EQ(nearest_player(&enemy)->number, 1) << "(2, 5) is not closer on both axes";
    add_player(3, 9, 9);
    EXPECT_EQ(nearest_player(&enemy)->number, 3);
    EXPECT_EQ(count_players_near(1, &enemy), 1);
    EXPECT_EQ(count_players_near(3, &enemy), 2);
    EXPECT_EQ(count_players_near(3, nullptr), 0);
}

// The owner comes from the flame with the lowest counter among flames of the asked kind.
// KIND_FLAME has counters 10 and 3, so the owner is player 2. The switch flame is only considered
// when its own kind is asked for, and a tile with no flame gives 0.
TEST_F(Lists, FlameOwnerIsTheYoungestFlamesOwner) {
    create_flame(4, 5, DIR_UP, FLAME_ROW_CENTRE, 1, true, KIND_FLAME)->counter = 10;
    create_flame(4, 5, DIR_UP, FLAME_ROW_CENTRE, 2, true, KIND_FLAME)->counter = 3;
    create_flame(4, 5, DIR_UP, FLAME_ROW_CENTRE, 3, true, KIND_SWITCH_FLAME)->counter = 1;
    EXPECT_EQ(flame_owner_at(4, 5, KIND_FLAME), 2);
    EXPECT_EQ(flame_owner_at(4, 5, KIND_SWITCH_FLAME), 3);
    EXPECT_EQ(flame_owner_at(5, 5, KIND_FLAME), 0);
}

// The kind passed in selects the list to search. Arguments are row, then column: the player at
// column 6 and row 9 is found with (9, 6), not (6, 9). Floor and wall kinds return entities from
// their own lists. players_on_tile and player_tile use column, row, and an absent player's tile is
// a default Tile.
TEST_F(Lists, FindEntityAtUsesListCodesAndRowColumnOrder) {
    Entity* p = add_player(2, 6, 9);
    EXPECT_EQ(find_entity_at(KIND_PLAYER, 9, 6), p);
    EXPECT_EQ(find_entity_at(KIND_PLAYER, 6, 9), nullptr);
    EXPECT_EQ(find_entity_at(KIND_FLOOR, 9, 6)->kind, KIND_FLOOR);
    EXPECT_EQ(find_entity_at(KIND_WALL, 0, 0)->kind, KIND_WALL);
    EXPECT_EQ(find_entity_at(6, 9, 6), nullptr) << "code 6 names no list";
    const PlayersOnTile on = players_on_tile(6, 9);
    EXPECT_EQ(on.count, 1);
    EXPECT_EQ(player_tile(2), (Tile{6, 9}));
    EXPECT_EQ(player_tile(3), Tile{});
}

// A pattern function that returns true on every call.
bool keep_running(Entity&) {
    return true;
}

// Appends an active shot-pattern instance with a chosen id that runs keep_running.
Entity* running_instance(int id) {
    Entity* s = list_append(LIST_SHOT_PATTERNS, KIND_SHOT_PATTERN);
    s->pattern_id = id;
    s->active = true;
    s->pattern_fn = keep_running;
    return s;
}

// The first instance on an empty list gets id 1. With instances 3 and 7 running, the next id is 8,
// one more than the highest. It goes into slot 2, which holds 42, an id with no running instance
// and so counted as free. When every slot holds the running id 3, starting fails with -1.
// stop_shot_patterns() clears the slots.
TEST_F(Lists, ShotPatternIdsAndSlots) {
    Entity enemy;
    EXPECT_EQ(start_shot_pattern(0, enemy, 10, 20), 1) << "the first instance gets id 1";
    list_free(LIST_SHOT_PATTERNS);
    running_instance(3);
    running_instance(7);
    enemy.pattern_slots = {3, 7, 42, 0};
    EXPECT_EQ(start_shot_pattern(2, enemy, 0, 0), 8);
    EXPECT_EQ(enemy.pattern_slots[2], 8) << "the stale id's slot is taken back";

    enemy.pattern_slots.fill(3);
    EXPECT_EQ(start_shot_pattern(1, enemy, 0, 0), -1) << "every slot busy";
    stop_shot_patterns(enemy);
    EXPECT_EQ(enemy.pattern_slots[0], 0);
    // The instance started with id 8 is given keep_running, so the pass exercises only list
    // handling.
    entity_list(LIST_SHOT_PATTERNS).tail->pattern_fn = keep_running;
    ASSERT_EQ(list_count(LIST_SHOT_PATTERNS), 3);
    run_shot_patterns();
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 2) << "the stopped instance is unlinked by its pass";
    // With instance 3 unlinked, instance 7 becomes the head, and its counter shows it ran once in
    // the pass.
    EXPECT_EQ(entity_list(LIST_SHOT_PATTERNS).head->counter, 1);
}

} // namespace
