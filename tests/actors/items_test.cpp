/*
 * Checks items: pickups raise stats up to their caps, a contested item is taken only once, fire
 * and bombs destroy items, burnt soft blocks release their item and credit the flame's owner, and
 * a player who dies in battle scatters gathered power-ups. Frames run on the WorldTest fixture.
 * Stats are read through the player and the profile. A taken item stays in LIST_ITEMS until the
 * next pass.
 */
#include "actors/bombs.h"
#include "actors/flames.h"
#include "actors/items.h"
#include "actors/lists.h"
#include "actors/players.h"
#include "actors/queries.h"
#include "field/field.h"
#include "field/stage.h"
#include "modes/game_state.h"
#include "tests/actors/world_fixture.h"

#include <map>

namespace {

using Items = WorldTest;

// Counts the listed items per item_kind. A std::map makes the comparison independent of list
// order.
std::map<int, int> items_by_kind() {
    std::map<int, int> kinds;
    for (const Entity* i = entity_list(LIST_ITEMS).head; i; i = i->next) ++kinds[i->item_kind];
    return kinds;
}

// One pickup: the item kind, the stat it raises, and the stat value before and after taking it.
struct TakeCase {
    int kind;
    int stat;
    int before;
    int after;
};

// Each item is created on tile (2,3), where player 1 stands, so it is taken in the first frame.
// The {ITEM_BOMB, 8, 8} case shows the cap holds. ITEM_1UP is checked separately through
// STAT_LIVES in the profile.
TEST_F(Items, StepsOnAnItemTakeItAtOnceUpToTheCap) {
    const TakeCase cases[] = {
        {ITEM_BOMB, STAT_BOMBS, 1, 2},   {ITEM_BOMB, STAT_BOMBS, 8, 8},
        {ITEM_FIRE, STAT_FIRE, 2, 3},    {ITEM_SPEED, STAT_SPEED, 7, 8},
        {ITEM_KICK, STAT_KICK, 0, 1},    {ITEM_REMOTE, STAT_REMOTE, 0, 1},
        {ITEM_HEART, STAT_HEARTS, 1, 2}, {ITEM_PASS_BOMB, STAT_PASS_BOMB, 0, 1},
    };
    for (const TakeCase& c : cases) {
        set_player_stat(c.before, 1, c.stat);
        create_item(c.kind, 2, 3);
        run_frames(1);
        EXPECT_EQ(get_player_stat(1, c.stat), c.after) << "kind " << c.kind;
        EXPECT_EQ(list_count(LIST_ITEMS), 1) << "taken items go in the next pass";
        run_frames(1);
        EXPECT_EQ(list_count(LIST_ITEMS), 0) << "kind " << c.kind;
    }
    // The capped bomb count also reaches the profile, so set_player_stat and pickups write through
    // to it.
    EXPECT_EQ(profile_get(1, STAT_BOMBS), 8);
    const int lives = profile_get(1, STAT_LIVES);
    create_item(ITEM_1UP, 2, 3);
    run_frames(1);
    EXPECT_EQ(profile_get(1, STAT_LIVES), lives + 1);
}

// Both players stand on the item's tile. A combined bomb count of 3 after two frames shows the
// item was handed out once, not to both players.
TEST_F(Items, TwoPlayersOnOneItemOneOfThemGetsIt) {
    put(player(1), 6, 5);
    put(player(2), 6, 5);
    create_item(ITEM_BOMB, 6, 5);
    run_frames(2);
    EXPECT_EQ(player(1).bombs + player(2).bombs, 3);
    EXPECT_EQ(list_count(LIST_ITEMS), 0);
}

// The item and the flame appear on the same tile. The item keeps hp 1 for ITEM_PROTECTION - 1
// frames and drops to 0 on the frame protection ends, because the flame is still burning. It is
// unlinked one pass later.
TEST_F(Items, FireSparesAFreshItemButBurnsAnOlderOne) {
    Entity* fresh = create_item(ITEM_FIRE, 6, 5);
    create_flame(6, 5, DIR_UP, FLAME_ROW_CENTRE, 0, true, KIND_FLAME);
    run_frames(ITEM_PROTECTION - 1);
    EXPECT_EQ(fresh->hp, 1) << "protected for 30 frames";
    run_frames(1);
    EXPECT_EQ(fresh->hp, 0) << "the flame still burns when the protection ends";
    run_frames(1);
    EXPECT_EQ(list_count(LIST_ITEMS), 0);
}

// Laying a bomb on the item's tile removes the item without crediting player 2, whose speed_level
// stays at 2.
TEST_F(Items, ABombOnAnItemCrushesItWhateverItsAge) {
    create_item(ITEM_SPEED, 6, 5);
    lay_bomb(6, 5, 2);
    run_frames(2);
    EXPECT_EQ(list_count(LIST_ITEMS), 0);
    EXPECT_EQ(player(2).speed_level, 2);
}

// Bomb 2, owned by player 2, sits above the block holding ITEM_KICK. The bomb with owner 4 and
// flame length 1 sits above the bare block. Both fuses are set to FUSE_LIMIT so both explode in
// the next frame. rebuild_occupancy() puts the new blocks and bombs on the grid first. Only player
// 2's score rises by 10.
TEST_F(Items, ABurntBlockLeavesItsItemAndCreditsTheFlamesOwner) {
    Entity* block = create_soft_block(6, 5);
    block->item_kind = ITEM_KICK;
    Entity* bare = create_soft_block(8, 5);
    Entity* bomb = lay_bomb(6, 4, 2);
    Entity* ownerless = lay_bomb(8, 4, 4);
    ownerless->counter = FUSE_LIMIT;
    ownerless->flame_length = 1;
    bomb->counter = FUSE_LIMIT;
    rebuild_occupancy();
    const int score = profile_get(2, STAT_SCORE);
    run_frames(1);
    EXPECT_LE(block->hp, 0);
    EXPECT_LE(bare->hp, 0);
    EXPECT_EQ(profile_get(2, STAT_SCORE), score + 10) << "one block for player 2, none for nobody";
    // Burning blocks stay listed for BLOCK_BURN_TIME frames. The item appears only when its block
    // is removed.
    run_frames(BLOCK_BURN_TIME - 1);
    EXPECT_EQ(list_count(LIST_SOFT_BLOCKS), 2) << "still burning";
    EXPECT_EQ(list_count(LIST_ITEMS), 0);
    run_frames(1);
    EXPECT_EQ(list_count(LIST_SOFT_BLOCKS), 0);
    EXPECT_EQ(items_by_kind(), (std::map<int, int>{{ITEM_KICK, 1}}));
}

// Player 1 holds 4 bombs, speed 3 and kick 1. With hp 0 and counter 0 the dying timer starts from
// zero. On removal the player drops 3 bomb items, 1 speed and 1 kick, and the profile falls back
// to 1, 2 and 0, so only stats above those values are scattered.
TEST_F(Items, ABattleDeathScattersTheGatheredPowerUps) {
    set_player_stat(4, 1, STAT_BOMBS);
    set_player_stat(3, 1, STAT_SPEED);
    set_player_stat(1, 1, STAT_KICK);
    Entity& p = player(1);
    p.hp = 0;
    p.counter = 0;
    run_frames(PLAYER_DYING_TIME - 1);
    EXPECT_NE(find_player(1), nullptr);
    run_frames(1);
    EXPECT_EQ(find_player(1), nullptr);
    EXPECT_EQ(items_by_kind(),
              (std::map<int, int>{{ITEM_BOMB, 3}, {ITEM_SPEED, 1}, {ITEM_KICK, 1}}));
    EXPECT_EQ(profile_get(1, STAT_BOMBS), 1);
    EXPECT_EQ(profile_get(1, STAT_SPEED), 2);
    EXPECT_EQ(profile_get(1, STAT_KICK), 0);
    for (const Entity* i = entity_list(LIST_ITEMS).head; i; i = i->next) {
        const Tile t = entity_tile(*i);
        // Layout code 1 marks a wall tile. No scattered item may land on one.
        EXPECT_FALSE(layout_code(t.column, t.row) == 1) << "never on a wall";
    }
}

// Every tile gets the soft-block bit except three. Only two items are scattered, and the profile's
// bombs fall from 8 to 6, so the profile loses only the items actually placed.
TEST_F(Items, ACrowdedFieldTakesFewerScatteredItems) {
    set_player_stat(8, 1, STAT_BOMBS);
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r)
            field_grids().occupancy[tile_index(c, r)] |= OCC_SOFT_BLOCK;
    for (const Tile t : {Tile{4, 5}, Tile{6, 7}, Tile{8, 9}})
        field_grids().occupancy[tile_index(t.column, t.row)] = 0;
    scatter_power_ups(1);
    EXPECT_EQ(list_count(LIST_ITEMS), 2);
    EXPECT_EQ(profile_get(1, STAT_BOMBS), 6);
}

} // namespace
