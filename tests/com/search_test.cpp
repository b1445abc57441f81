#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/search.h"
#include "field/field.h"
#include "tests/com/com_fixture.h"
#include "tests/field/standard_field.h"

#include <set>
#include <vector>

namespace {

using ComSearch = ComTest;

std::vector<int> queued(const ComBrain& b) {
    return {b.queue.begin(), b.queue.begin() + b.queue_length};
}

TEST_F(ComSearch, StepTimeFollowsTheSpeedLevel) {
    const int expected[] = {32, 32, 16, 16, 10, 10, 8, 8};
    for (int level = 0; level < 8; ++level) {
        player(1).speed_level = level;
        EXPECT_EQ(step_time(player(1)), expected[level]) << "speed level " << level;
    }
}

// Threatened in a bomb's column with the tile above in the blast too, the player's only way
// out is down, and it walks there before the bomb goes off.
TEST_F(ComSearch, AThreatenedPlayerWalksOntoTheFreeTileOutsideTheBlast) {
    put(player(1), 6, 5);
    add_soft_block(5, 5);
    add_soft_block(7, 5);
    add_bomb(6, 3, 100, 2);
    EXPECT_EQ(tile_of(find_escape(1, 0, 0)), (Tile{6, 6}));
    EXPECT_EQ(com_act_flee(1), DIR_DOWN);
    int frames = 0;
    while (entity_tile(player(1)) != Tile{6, 6} && frames < 40) {
        run_frames(1);
        ++frames;
        ASSERT_NE(entity_tile(player(1)), (Tile{6, 4})) << "never toward the bomb";
    }
    EXPECT_LT(frames, 40);
}

// From (4, 5), threatened by a bomb to the left, up leads into a corridor and right into
// open ground once the pillars beside (5, 5) are gone; with the pillars both are corridors
// and the mood's parity picks.
TEST_F(ComSearch, EscapePrefersACorridorToOpenGround) {
    struct Case {
        bool open_ground;
        int mood;
        Tile expected;
    };
    const Case cases[] = {
        {false, 0, {5, 5}}, // an even mood takes the last of equal candidates
        {false, 1, {4, 4}}, // an odd mood the first
        {true, 0, {4, 4}},
        {true, 1, {4, 4}},
    };
    for (const Case& c : cases) {
        clear_field();
        put(player(1), 4, 5);
        add_soft_block(4, 6);
        add_bomb(2, 5, 100, 2);
        if (c.open_ground) {
            remove_wall(5, 4);
            remove_wall(5, 6);
        }
        brain(1).mood = c.mood;
        EXPECT_EQ(tile_of(find_escape(1, 0, 0)), c.expected)
            << "open ground " << c.open_ground << ", mood " << c.mood;
    }
}

// At speed level 0 a threatened tile is crossed as the first step only up to danger 83 and
// as the second only up to 19: the corridor along row 3 is the only way out of the corner.
TEST_F(ComSearch, EscapeCrossesThreatenedTilesOnlyInTime) {
    struct Case {
        int first;
        int second;
        bool found;
    };
    const Case cases[] = {
        {83, 0, true},
        {84, 0, false},
        {1, 19, true},
        {1, 20, false},
    };
    for (const Case& c : cases) {
        put(player(1), 2, 3);
        player(1).speed_level = 0;
        list_free(LIST_SOFT_BLOCKS);
        add_soft_block(2, 4);
        set_danger(3, 3, c.first);
        set_danger(4, 3, c.second);
        const Tile expected = c.found ? Tile{3, 3} : Tile{-1, -1};
        EXPECT_EQ(tile_of(find_escape(1, 0, 0)), expected) << c.first << ", " << c.second;
    }
}

// Cornered behind a bomb: a kicker plans its way through the bomb's tile, a puncher too and
// queues a turn toward the bomb and a punch.
TEST_F(ComSearch, KickersAndPunchersEscapeThroughABomb) {
    struct Case {
        int kick;
        int punch;
        Tile expected;
        std::vector<int> queue;
    };
    const std::vector<Case> cases = {
        {0, 0, {-1, -1}, {}},
        {1, 0, {3, 3}, {}},
        {0, 1, {3, 3}, {CMD_FACE_RIGHT, CMD_PUNCH}},
        {1, 1, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        clear_field();
        put(player(1), 2, 3);
        player(1).kick = c.kick;
        player(1).punch = c.punch;
        add_soft_block(2, 4);
        add_bomb(3, 3, 10, 1);
        EXPECT_EQ(tile_of(find_escape(1, 0, 0)), c.expected) << c.kick << c.punch;
        EXPECT_EQ(queued(brain(1)), c.queue) << c.kick << c.punch;
    }
}

// The punch is aimed from the player's own tile at the bomb beside it, also when the search
// reaches that bomb from another cell.
TEST_F(ComSearch, APunchIsAimedFromThePlayersTile) {
    put(player(1), 4, 4);
    player(1).punch = 1;
    add_soft_block(6, 5);
    add_bomb(4, 5, 10, 1);
    SearchGrid grid{};
    grid[tile_index(4, 4)] = 1;
    grid[tile_index(5, 5)] = SEARCH_HERE;
    const SearchResult r = search_escape(1, grid, SearchResult{});
    EXPECT_EQ(tile_of(r.first_step), (Tile{4, 5}));
    EXPECT_EQ(r.punch_dir, DIR_DOWN) << "the bomb lies below the player, left of the cell";
}

TEST_F(ComSearch, BombWouldHitOnlyInReachAndWithAWayOut) {
    struct Case {
        const char* name;
        Tile own;
        Tile target;
        int fire;
        bool player_target;
        int nudge; // pixels off the tile's grid point on both axes
        bool own_bomb;
        bool boxed_in;
        bool expected;
    };
    const Case cases[] = {
        {"block two tiles right", {6, 5}, {8, 5}, 2, false, 0, false, false, true},
        {"block out of reach", {6, 5}, {8, 5}, 1, false, 0, false, false, false},
        {"block behind a pillar", {5, 3}, {5, 5}, 2, false, 0, false, false, false},
        {"opponent in the column", {6, 5}, {6, 7}, 2, true, 0, false, false, true},
        {"eight pixels off", {6, 5}, {8, 5}, 2, false, 8, false, false, true},
        {"nine pixels off", {6, 5}, {8, 5}, 2, false, 9, false, false, false},
        {"own bomb on the tile", {6, 5}, {8, 5}, 2, false, 0, true, false, false},
        {"no way out", {2, 3}, {3, 3}, 2, false, 0, false, true, false},
    };
    for (const Case& c : cases) {
        clear_field();
        Entity& p = player(1);
        p.fire = c.fire;
        put(p, c.own.column, c.own.row);
        const Entity* target = nullptr;
        if (c.player_target) {
            put(player(2), c.target.column, c.target.row);
            target = &player(2);
        } else {
            target = add_soft_block(c.target.column, c.target.row);
        }
        if (c.boxed_in) add_soft_block(2, 4);
        if (c.own_bomb) add_bomb(c.own.column, c.own.row, 0, c.fire, 1);
        p.x += c.nudge;
        p.y += c.nudge;
        rebuild();
        EXPECT_EQ(bomb_would_hit(1, target, 0), c.expected) << c.name;
    }
    clear_field();
    put(player(1), 6, 5);
    EXPECT_FALSE(bomb_would_hit(1, add_item(8, 5), 0)) << "only blocks and players are targets";
}

TEST_F(ComSearch, AKickNeedsThreeFreeCalmTiles) {
    struct Case {
        const char* name;
        Tile block;
        Tile danger_tile;
        int danger;
        bool stop_request;
        bool expected;
    };
    const Case cases[] = {
        {"all clear", {-1, -1}, {-1, -1}, 0, false, true},
        {"asked to stop", {-1, -1}, {-1, -1}, 0, true, false},
        {"block on the third tile", {7, 3}, {-1, -1}, 0, false, false},
        {"first tile at 111", {-1, -1}, {5, 3}, 111, false, true},
        {"first tile at 112", {-1, -1}, {5, 3}, 112, false, false},
        {"second tile at 103", {-1, -1}, {6, 3}, 103, false, true},
        {"second tile at 104", {-1, -1}, {6, 3}, 104, false, false},
        {"third tile at 95", {-1, -1}, {7, 3}, 95, false, true},
        {"third tile at 96", {-1, -1}, {7, 3}, 96, false, false},
    };
    for (const Case& c : cases) {
        list_free(LIST_BOMBS);
        list_free(LIST_SOFT_BLOCKS);
        Entity* bomb = add_bomb(4, 3, 0, 1);
        bomb->stop_request = c.stop_request;
        if (c.block.column >= 0) add_soft_block(c.block.column, c.block.row);
        set_danger(5, 3, 0);
        if (c.danger_tile.column >= 0)
            set_danger(c.danger_tile.column, c.danger_tile.row, c.danger);
        EXPECT_EQ(can_kick_bomb(DIR_RIGHT, 4, 3), c.expected) << c.name;
    }
    EXPECT_FALSE(can_kick_bomb(DIR_RIGHT, 6, 5)) << "no bomb there";
    list_free(LIST_BOMBS);
    add_bomb(12, 3, 0, 1);
    EXPECT_FALSE(can_kick_bomb(DIR_RIGHT, 12, 3)) << "the wall comes within three tiles";
}

TEST_F(ComSearch, APunchAvoidsOnlyALandingInFierceFire) {
    add_bomb(4, 3, 0, 1);
    EXPECT_TRUE(can_punch_bomb(DIR_RIGHT, 4, 3));
    set_bits(7, 3, OCC_FLAME);
    set_danger(7, 3, 120);
    EXPECT_TRUE(can_punch_bomb(DIR_RIGHT, 4, 3)) << "the sudden-death line is not fire";
    set_danger(7, 3, 900);
    EXPECT_FALSE(can_punch_bomb(DIR_RIGHT, 4, 3));
    EXPECT_TRUE(can_punch_bomb(DIR_LEFT, 4, 3)) << "landing off the field";
}

TEST_F(ComSearch, ASoftBlockBesideIsBombedWithoutMoving) {
    put(player(1), 6, 5);
    add_soft_block(7, 5);
    const SearchGrid start = [] {
        SearchGrid g{};
        g[tile_index(6, 5)] = SEARCH_HERE;
        return g;
    }();
    const SearchResult r = search_block(1, start, SearchResult{});
    EXPECT_EQ(tile_of(r.first_step), (Tile{6, 5}));
    EXPECT_EQ(r.target, find_entity_at(KIND_SOFT_BLOCK, 5, 7));
    com_act_blocks(1);
    EXPECT_EQ(queued(brain(1)), std::vector<int>{CMD_BOMB});
}

TEST_F(ComSearch, AFartherSoftBlockIsWalkedTo) {
    put(player(1), 6, 5);
    player(1).fire = 1;
    add_soft_block(8, 5);
    com_act_blocks(1);
    EXPECT_EQ(queued(brain(1)), std::vector<int>{CMD_WALK_RIGHT});
}

// The item at (4, 3) lies two tiles right of the corner (2, 3).
TEST_F(ComSearch, TheItemSearchKeepsOutOfThreatsAndThePlannedBlast) {
    struct Case {
        const char* name;
        bool threatened;
        bool planned;
        Tile expected;
    };
    const Case cases[] = {
        {"straight there", false, false, {3, 3}},
        {"around a threatened tile", true, false, {2, 4}},
        {"nowhere out of its own planned blast", false, true, {-1, -1}},
    };
    for (const Case& c : cases) {
        clear_field();
        put(player(1), 2, 3);
        player(1).fire = 1;
        add_item(4, 3);
        if (c.threatened) set_danger(3, 3, 40);
        brain(1).bomb_request = c.planned;
        SearchGrid start = planned_blast_overlay(*find_com_brain(1));
        start[tile_index(2, 3)] = SEARCH_HERE;
        EXPECT_EQ(tile_of(search_item(1, start, 0).first_step), c.expected) << c.name;
    }
}

TEST_F(ComSearch, ItemsNearbyLieWithinFiveTiles) {
    put(player(1), 6, 5);
    Entity* item = add_item(11, 10);
    EXPECT_TRUE(item_nearby(1));
    put(*item, 12, 10);
    EXPECT_FALSE(item_nearby(1));
    put(player(1), 12, 10);
    put(*item, 14, 13);
    EXPECT_TRUE(item_nearby(1)) << "near the edge the square reaches the last column and row";
}

TEST_F(ComSearch, TheWaypointSidestepsWhatBlocksTheWay) {
    struct Case {
        const char* name;
        std::vector<Tile> blocks;
        Tile expected;
    };
    const std::vector<Case> cases = {
        {"straight at the target", {}, {7, 5}},
        {"on the way the player faces", {{7, 5}}, {6, 6}},
        {"to a side", {{7, 5}, {6, 6}}, {6, 4}},
        {"nowhere", {{7, 5}, {6, 6}, {6, 4}}, {-1, -1}},
    };
    for (const Case& c : cases) {
        clear_field();
        put(player(1), 6, 5);
        player(1).dir = DIR_DOWN;
        put(player(2), 10, 5);
        for (Tile b : c.blocks) add_soft_block(b.column, b.row);
        EXPECT_EQ(tile_of(next_waypoint(player(1), player(2))), c.expected) << c.name;
    }
}

TEST_F(ComSearch, NearAnOpponentInReachTheBombIsQueued) {
    put(player(1), 6, 5);
    put(player(2), 8, 5);
    com_act_near(1);
    EXPECT_EQ(queued(brain(1)), std::vector<int>{CMD_BOMB});
    // Out of reach it heads for the opponent's tile; as every way there costs the same as
    // staying put and going later, an even mood waits and an odd one takes the first way.
    player(1).fire = 1;
    for (int mood : {0, 1}) {
        com_clear_queue(1);
        brain(1).mood = mood;
        com_act_near(1);
        if (mood % 2 == 0) {
            EXPECT_EQ(brain(1).queue_length, 0);
        } else {
            ASSERT_EQ(brain(1).queue_length, 1);
            EXPECT_GE(brain(1).queue[0], CMD_WALK_UP);
            EXPECT_LE(brain(1).queue[0], CMD_WALK_RIGHT);
        }
    }
}

TEST_F(ComSearch, TheRandomStepAvoidsThreatsAndThePlannedBlast) {
    put(player(1), 6, 5);
    add_bomb(6, 3, 100, 2);
    std::set<int> steps;
    for (int i = 0; i < 60; ++i) {
        com_clear_queue(1);
        com_random_step(1);
        ASSERT_EQ(brain(1).queue_length, 1);
        steps.insert(brain(1).queue[0]);
    }
    EXPECT_EQ(steps, (std::set<int>{CMD_WALK_LEFT, CMD_WALK_DOWN, CMD_WALK_RIGHT}));
    com_clear_queue(1);
    brain(1).bomb_request = true;
    com_random_step(1);
    EXPECT_EQ(brain(1).queue_length, 0) << "every neighbour lies in its own planned blast";
}

// A player off the field counts as standing on tile (0, 0), whose neighbours lie off the
// field: every search comes back empty without looking outside its grid.
TEST_F(ComSearch, FromTheFieldsCornerTheSearchesFindNothing) {
    put(player(1), 0, 0);
    player(1).x = -40;
    SearchGrid start{};
    start[tile_index(0, 0)] = SEARCH_HERE;
    EXPECT_EQ(find_escape(1, 0, 0), nullptr);
    EXPECT_EQ(find_escape(1, 2, 0), nullptr);
    EXPECT_EQ(search_escape(1, start, SearchResult{}).first_step, nullptr);
    EXPECT_EQ(search_attack(1, start, SearchResult{}).first_step, nullptr);
    EXPECT_EQ(search_block(1, start, SearchResult{}).first_step, nullptr);
    EXPECT_EQ(search_item(1, start, 0).first_step, nullptr);
    EXPECT_EQ(next_waypoint(player(1), player(2)), nullptr);
}

} // namespace
