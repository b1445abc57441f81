// The strengths: their table, and small positions that show what the hard player mends.
#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/paths.h"
#include "com/search.h"
#include "com/search_support.h"
#include "com/strength.h"
#include "field/field.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "tests/com/com_fixture.h"
#include "tests/field/standard_field.h"

namespace {

using ComStrengthTest = ComTest;

TEST_F(ComStrengthTest, TheTableKeepsNormalAsItWasAndSetsEachStrengthApart) {
    const ComStrengthRow& normal = com_strength_row(COM_NORMAL);
    EXPECT_EQ(normal.choose_state, &com_choose_state);
    EXPECT_EQ(normal.states, &COM_STATES);
    EXPECT_EQ(normal.watch_queue, nullptr);
    EXPECT_FALSE(normal.plans_without_pause);
    EXPECT_EQ(normal.every_frame, nullptr);
    const ComStrengthRow& easy = com_strength_row(COM_EASY);
    EXPECT_EQ(easy.choose_state, &easy_choose_state);
    EXPECT_FALSE(easy.plans_without_pause);
    EXPECT_EQ(easy.watch_queue, &easy_watch_queue);
    EXPECT_EQ((*easy.states)[COM_FLEE].act, &easy_flee);
    const ComStrengthRow& hard = com_strength_row(COM_HARD);
    EXPECT_EQ(hard.states, &HARD_STATES);
    EXPECT_TRUE(hard.plans_without_pause);
    EXPECT_NE(hard.watch_queue, nullptr);
    for (int unknown : {-1, COM_STRENGTH_COUNT, 99})
        EXPECT_EQ(&com_strength_row(unknown), &normal) << unknown;
}

TEST_F(ComStrengthTest, ABrainPlaysAtTheRulesStrengthUnlessItIsTheRivalOrAToolChose) {
    struct Case {
        const char* name;
        int slot_mode;
        int setting;
        int tool_choice;
        int expected;
    };
    const Case cases[] = {
        {"computer slot, easy rules", SLOT_COM, COM_EASY, -1, COM_EASY},
        {"computer slot, hard rules", SLOT_COM, COM_HARD, -1, COM_HARD},
        {"unknown setting", SLOT_COM, 7, -1, COM_NORMAL},
        {"a tool's choice wins", SLOT_COM, COM_EASY, COM_HARD, COM_HARD},
        {"the story rival", SLOT_RIVAL, COM_HARD, -1, COM_NORMAL},
        {"the rival ignores a tool", SLOT_RIVAL, COM_EASY, COM_EASY, COM_NORMAL},
    };
    GameState* gs = game_state();
    for (const Case& c : cases) {
        gs->settings.com_strength = c.setting;
        gs->com_strength_override[1] = c.tool_choice;
        EXPECT_EQ(com_strength_for(1, c.slot_mode), c.expected) << c.name;
    }
}

TEST_F(ComStrengthTest, TheThinkTimeIsShownAtEveryStrength) {
    for (int strength : {COM_EASY, COM_NORMAL, COM_HARD}) {
        brain(1).strength = strength;
        game_state()->debug_texts[0] = DebugText{};
        com_update_all();
        const DebugText& shown = game_state()->debug_texts[0];
        EXPECT_STREQ(shown.text, "0.000") << strength;
        EXPECT_EQ(shown.x, 474) << strength;
    }
}

// An opponent who presses nothing is shut in its corner by soft blocks: hard opens the way to
// it and bombs it, and leaves alone the blocks beside it that lead nowhere nearer.
TEST_F(ComStrengthTest, AHardPlayerDigsTowardAnOpponentShutInBySoftBlocks) {
    brain(1).strength = COM_HARD;
    put(player(1), 8, 7);
    put(player(2), 14, 13);
    add_soft_block(13, 13);
    add_soft_block(14, 12);
    const Tile aside[] = {{7, 7}, {8, 6}};
    for (const Tile t : aside) add_soft_block(t.column, t.row);
    const std::array<int, FIELD_TILES> way_on = dig_cost_to_opponents(player(1));
    const auto cost = [&](Tile t) {
        return way_on[static_cast<std::size_t>(tile_index(t.column, t.row))];
    };
    for (const Tile t : aside) EXPECT_GT(cost(t), cost({8, 7})) << t.column << "," << t.row;
    EXPECT_LT(cost({13, 13}), cost({8, 7}));
    for (int f = 0; f < 1200 && player(2).hp > 0; ++f) {
        run_frames(1);
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
    }
    EXPECT_LE(player(2).hp, 0) << "the opponent was bombed";
    for (const Tile t : aside)
        EXPECT_NE(find_entity_at(KIND_SOFT_BLOCK, t.row, t.column), nullptr)
            << t.column << "," << t.row;
}

// In the corner pocket an opponent stands in line, but any bomb would burn the whole pocket.
TEST_F(ComStrengthTest, AHardPlayerLaysNoBombWithoutAWayOut) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 3);
    put(player(2), 3, 3);
    add_soft_block(2, 4);
    add_soft_block(4, 3);
    for (int f = 0; f < 240; ++f) {
        run_frames(1);
        ASSERT_EQ(list_count(LIST_BOMBS), 0) << "frame " << f;
    }
    EXPECT_GT(player(1).hp, 0);
}

// An opponent who presses nothing stands in line: hard bombs it and runs out of its own
// blast, in the open and from a corridor where every tile beside it lies in the blast.
TEST_F(ComStrengthTest, AHardPlayerBombsAStillOpponentAndOutrunsItsOwnBlast) {
    struct Case {
        const char* name;
        Tile own;
        Tile opponent;
    };
    const Case cases[] = {
        {"open crossing", {6, 5}, {8, 5}},
        {"corridor", {2, 5}, {2, 7}},
    };
    for (const Case& c : cases) {
        SetUp();
        brain(1).strength = COM_HARD;
        put(player(1), c.own.column, c.own.row);
        put(player(2), c.opponent.column, c.opponent.row);
        bool laid = false;
        for (int f = 0; f < 400 && find_player(2) && player(2).hp > 0; ++f) {
            run_frames(1);
            for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
                laid = laid || b->bomb_owner == 1;
            ASSERT_NE(find_player(1), nullptr) << c.name;
            ASSERT_GT(player(1).hp, 0) << c.name << " frame " << f;
        }
        EXPECT_TRUE(laid) << c.name;
        EXPECT_TRUE(!find_player(2) || player(2).hp <= 0) << c.name;
        run_frames(120);
        ASSERT_NE(find_player(1), nullptr) << c.name;
        EXPECT_GT(player(1).hp, 0) << c.name;
        TearDown();
    }
}

// Fetching an item four tiles away, hard keeps walking from tile to tile.
TEST_F(ComStrengthTest, AHardPlayerWalksWithoutStoppingAtEachTile) {
    brain(1).strength = COM_HARD;
    put(player(1), 6, 5);
    add_item(10, 5);
    int moved = 0;
    int still = 0;
    int last_x = player(1).x;
    for (int f = 0; f < 200 && list_count(LIST_ITEMS) > 0; ++f) {
        run_frames(1);
        if (player(1).x != last_x)
            ++moved;
        else if (moved > 0)
            ++still;
        last_x = player(1).x;
    }
    EXPECT_EQ(list_count(LIST_ITEMS), 0) << "the item was fetched";
    EXPECT_GT(moved, 0);
    EXPECT_EQ(still, 0);
}

// Fleeing its own bomb, hard finds its way cut by a bomb another player lays after the plan:
// it turns to another way at once instead of walking into the closed one.
TEST_F(ComStrengthTest, AHardPlayerFleesAnotherWayWhenABombClosesItsWayOut) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 5);
    player(1).fire = 1;
    add_bomb(2, 5, 0, 1, 1);
    run_frames(1);
    ASSERT_NE(brain(1).walk_target, nullptr) << "hard flees its bomb";
    const Tile own{2, 5};
    const Tile step = entity_tile(*brain(1).walk_target);
    const Tile beyond{2 * step.column - own.column, 2 * step.row - own.row};
    add_bomb(beyond.column, beyond.row, 0, 2, 2);
    for (int f = 0; f < 260; ++f) {
        run_frames(1);
        ASSERT_NE(find_player(1), nullptr) << "frame " << f;
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
        if (list_count(LIST_BOMBS) == 0 && list_count(LIST_FLAMES) == 0) break;
    }
    EXPECT_EQ(list_count(LIST_BOMBS), 0) << "both bombs went off";
}

// Waiting out its own fuse in a pocket, hard crosses the blast line while it has time to
// spare and goes for an item instead of standing still.
TEST_F(ComStrengthTest, AHardPlayerKeepsMovingDuringItsOwnFuse) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 3);
    add_soft_block(3, 3);
    add_bomb(2, 7, 10, 3, 1);
    add_item(4, 5);
    int first_move = -1;
    for (int f = 0; f < 240; ++f) {
        run_frames(1);
        ASSERT_NE(find_player(1), nullptr) << "frame " << f;
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
        if (first_move < 0 && player(1).y != 3 * TILE_SIZE) first_move = f;
    }
    EXPECT_GE(first_move, 0);
    EXPECT_LT(first_move, 10) << "hard left the pocket at once";
    EXPECT_EQ(list_count(LIST_ITEMS), 0) << "the item was fetched";
}

// A bomb has just gone off beside a bomb with a full fuse, whose fuse the fire changes only
// after the computer players think, so the danger map still shows it calm; a third bomb's arm
// threatens the player's tile, and every way out leads into one of the blasts. Stepping onto
// the tile the map shows calmest walks into the chain; waiting until its flames are gone lives.
TEST_F(ComStrengthTest, AHardPlayerWaitsOutAChainItCannotOutrun) {
    brain(1).strength = COM_HARD;
    put(player(1), 8, 8);
    put(player(2), 14, 3);
    for (const Tile t : {Tile{7, 9}, Tile{9, 9}, Tile{7, 11}, Tile{9, 11}})
        add_soft_block(t.column, t.row);
    add_bomb(4, 7, FUSE_LIMIT, 2, 2);
    add_bomb(6, 7, 0, 3, 2);
    add_bomb(8, 12, 90, 4, 2);
    for (int f = 0; f < 200; ++f) {
        run_frames(1);
        ASSERT_NE(find_player(1), nullptr) << "frame " << f;
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
    }
    EXPECT_EQ(list_count(LIST_BOMBS), 0) << "every bomb went off";
}

// A bomb the fire has reached goes off within a few frames whatever its own fuse says: hard
// counts its blast as about to burn, and another bomb's blast by its fuse.
TEST_F(ComStrengthTest, ABombInFireCountsAsGoingOffAtOnce) {
    add_bomb(6, 5, 10, 2, 2);
    add_bomb(10, 9, 10, 1, 2);
    set_bits(6, 5, OCC_FLAME);
    const std::array<int, FIELD_TILES> left = frames_left(player(1));
    struct Case {
        const char* name;
        Tile tile;
        int left;
    };
    const Case cases[] = {
        {"the bomb in fire", {6, 5}, 5},
        {"the end of its arm", {8, 5}, 5},
        {"up its arm", {6, 3}, 5},
        {"a bomb by its fuse", {10, 9}, BURN_TIME - 11},
        {"that bomb's arm", {10, 10}, BURN_TIME - 11},
        {"calm ground", {2, 3}, BURN_TIME},
    };
    for (const Case& c : cases)
        EXPECT_EQ(left[static_cast<std::size_t>(tile_index(c.tile.column, c.tile.row))], c.left)
            << c.name;
}

// The frames left read the model of time as well: an opponent's remote bomb may go off now,
// though its fuse never runs; the owner's own remote bomb waits for its press, and the danger
// map's count stands.
TEST_F(ComStrengthTest, AnOpponentsRemoteBombCountsAsGoingOffNow) {
    player(2).remote = 1;
    add_bomb(6, 5, 10, 2, 2);
    const std::size_t arm = static_cast<std::size_t>(tile_index(8, 5));
    EXPECT_EQ(frames_left(player(1))[arm], 1) << "another's remote bomb";
    EXPECT_EQ(frames_left_at(player(1), {8, 5}), 1) << "one tile alone, the same";
    EXPECT_EQ(frames_left(player(2))[arm], BURN_TIME - 11) << "its owner's view";
    EXPECT_EQ(frames_left(player(1))[static_cast<std::size_t>(tile_index(2, 3))], BURN_TIME)
        << "calm ground";
}

// A kicked bomb's blast waits where its slide stops, which the danger map does not show yet:
// hard counts the ground there as threatened all the same, and calm ground stays calm.
TEST_F(ComStrengthTest, GroundASlidingBombWillBurnIsThreatened) {
    clear_field();
    put(player(1), 2, 13);
    put(player(2), 14, 13);
    add_soft_block(11, 7);
    Entity* bomb = add_bomb(2, 7, 60, 2, 2);
    bomb->motion = BOMB_SLIDING;
    bomb->slide_dir = DIR_RIGHT;
    rebuild();
    ASSERT_EQ(danger_at(10, 9), 0) << "the danger map sees the bomb where it is now";
    const auto threatened = [&](Tile t) { return frames_left_at(player(1), t) < BURN_TIME; };
    EXPECT_TRUE(threatened({10, 9})) << "beside where the slide stops";
    EXPECT_TRUE(threatened({2, 9})) << "beside where it lies now";
    EXPECT_FALSE(threatened({6, 13})) << "out of both";
}

// With the remote, hard sets off its bomb once clear of every blast, but not while a bomb of
// its own is about to be laid, whose blast the danger map does not show yet.
TEST_F(ComStrengthTest, AHardPlayerHoldsItsRemoteWhileItsNextBombIsComing) {
    brain(1).strength = COM_HARD;
    player(1).remote = 1;
    put(player(1), 2, 3);
    add_bomb(10, 9, 0, 1, 1);
    for (const bool coming : {true, false}) {
        brain(1).bomb_request = coming;
        brain(1).remote_wait = 0;
        clear_latches();
        hard_every_frame(1);
        EXPECT_EQ(latched(1, ACTION_REMOTE), !coming) << coming;
    }
}

// The way out a bomb on a spot would leave, were the player there: how many steps it takes,
// or none in a sealed corner pocket where an opponent stands beside it.
TEST_F(ComStrengthTest, TheWayOutOfABombOnASpotIsCountedBeforeWalkingThere) {
    struct Case {
        const char* name;
        Tile spot;
        int fire;
        int steps;
    };
    const Case cases[] = {
        {"open crossing, short flame", {6, 5}, 1, 2},
        {"open crossing, longer flame", {6, 5}, 2, 3},
        {"sealed corner", {2, 3}, 2, -1},
    };
    put(player(2), 3, 3);
    add_soft_block(2, 4);
    add_soft_block(4, 3);
    for (const Case& c : cases) {
        player(1).fire = c.fire;
        EXPECT_EQ(bomb_escape_length(player(1), c.spot), c.steps) << c.name;
    }
}

} // namespace
