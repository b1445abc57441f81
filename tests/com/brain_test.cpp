/*
 * Tests the computer player's brain: how a queued bomb command is pressed or dropped, how a
 * threatened player finishes its queue before fleeing, the debug texts it writes, the rival's
 * timed switch press, the mood timer, and how com_choose_state picks a state from threat, distance
 * and chance. Each test starts from the ComTest arena and changes the field only through the
 * fixture's helpers, so the grids stay rebuilt. It then calls com_update_all or com_choose_state
 * directly, or runs whole frames.
 */
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/com.h"
#include "field/field.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "tests/com/com_fixture.h"

#include <string>
#include <vector>

namespace {

using ComBrainTest = ComTest;

// Reads one debug text slot of the game state; the tests read slot 0 as the think time and slot 1
// as the computer player's label.
const DebugText& debug_slot(int index) {
    return game_state()->debug_texts[static_cast<std::size_t>(index)];
}

// Player 1 stands on open ground at (6, 5) with no bomb about, so one update both latches the bomb
// action and clears the request.
TEST_F(ComBrainTest, ABombRequestPressesOnceWhenABombCanBeLaid) {
    put(player(1), 6, 5);
    com_enqueue(1, CMD_BOMB);
    com_update_all();
    EXPECT_TRUE(latched(1, ACTION_BOMB));
    EXPECT_FALSE(brain(1).bomb_request) << "one press serves the request";
    run_frames(1);
    ASSERT_EQ(list_count(LIST_BOMBS), 1) << "the press lays the bomb in the next frame";
    EXPECT_EQ(entity_tile(*entity_list(LIST_BOMBS).head), (Tile{6, 5}));
}

// Each case makes the request impossible to serve: a bomb already lies on player 1's tile, or a
// capacity of 1 is used up by a bomb at (10, 9).
TEST_F(ComBrainTest, ABombRequestThatCannotBeServedIsDropped) {
    struct Case {
        const char* name;
        bool bomb_on_tile;
        int capacity;
    };
    const Case cases[] = {
        {"a bomb already lies on the tile", true, 2},
        {"every bomb is out", false, 1},
    };
    for (const Case& c : cases) {
        // Each case starts with no bombs and ends with an emptied queue, so one case's bomb or
        // command cannot carry into the next.
        list_free(LIST_BOMBS);
        put(player(1), 6, 5);
        player(1).bombs = c.capacity;
        if (c.bomb_on_tile)
            add_bomb(6, 5, 10, 2, 1);
        else
            add_bomb(10, 9, 10, 2, 1);
        // Cleared before the update, so only this case's update can set the bomb action.
        clear_latches();
        com_enqueue(1, CMD_BOMB);
        com_update_all();
        EXPECT_FALSE(latched(1, ACTION_BOMB)) << c.name;
        EXPECT_FALSE(brain(1).bomb_request) << c.name;
        com_clear_queue(1);
    }
}

// The bomb at (6, 3) with fuse 0 and range 2 reaches down column 6 to player 1's tile. The queued
// walk right and then left is still played out first and brings the player back to (6, 5).
TEST_F(ComBrainTest, AThreatenedPlayerFinishesItsQueueBeforeFleeing) {
    put(player(1), 6, 5);
    com_enqueue(1, CMD_WALK_RIGHT);
    com_enqueue(1, CMD_WALK_LEFT);
    run_frames(1);
    add_bomb(6, 3, 0, 2);
    int frames = 0;
    // Runs until both the current command and the queue are empty; the 120-frame cap turns a brain
    // that never settles into a failure instead of an endless loop.
    while ((brain(1).command != CMD_NONE || brain(1).queue_length > 0) && frames < 120) {
        run_frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 120);
    EXPECT_EQ(entity_tile(player(1)), (Tile{6, 5})) << "both walks were made";
    EXPECT_EQ(brain(1).state, COM_FLEE) << "the state is chosen every frame";
    EXPECT_GT(danger_at(6, 5), 0);
    // With the queue empty the flight begins: one step off the bomb's column.
    run_frames(1);
    EXPECT_EQ(brain(1).command, CMD_NONE);
    ASSERT_EQ(brain(1).queue_length, 1);
    // Up leads toward the bomb at (6, 3), so the one queued step may only be left, right or down.
    const int walk = brain(1).queue[0];
    EXPECT_TRUE(walk == CMD_WALK_LEFT || walk == CMD_WALK_RIGHT || walk == CMD_WALK_DOWN) << walk;
}

// Slot 0 gets the think time at (474, 430) on every update; slot 1 stays empty until debug_flags
// is set, then holds the label at (120, 40).
TEST_F(ComBrainTest, DebugLabelOnlyWithTheOverlayThinkTimeAlways) {
    put(player(1), 6, 5);
    com_update_all();
    EXPECT_STREQ(debug_slot(1).text, "");
    EXPECT_STREQ(debug_slot(0).text, "0.000");
    EXPECT_EQ(debug_slot(0).x, 474);
    EXPECT_EQ(debug_slot(0).y, 430);

    game_state()->debug_flags = 1;
    com_update_all();
    EXPECT_STREQ(debug_slot(1).text, "遠") << "player 2 is far away";
    EXPECT_EQ(debug_slot(1).x, 120);
    EXPECT_EQ(debug_slot(1).y, 40);

    // With every brain freed, slot 0 is first emptied by hand, so the check shows that
    // com_update_all wrote it again.
    list_free(LIST_COM_BRAINS);
    game_state()->debug_texts[0].text[0] = '\0';
    com_update_all();
    EXPECT_STREQ(debug_slot(0).text, "0.000") << "written without computer players too";
}

TEST_F(ComBrainTest, OnlyTheRivalWorksTheSwitchEvery900To1200Frames) {
    put(player(1), 6, 5);
    Entity& rival = player(1);
    rival.slot_mode = SLOT_RIVAL;
    std::vector<int> presses;
    // Each frame starts with the latches and the queue cleared, so a latched switch action can
    // only come from that frame's update.
    for (int frame = 0; frame < 6000; ++frame) {
        clear_latches();
        com_clear_queue(1);
        com_update_all();
        if (latched(1, ACTION_TARVO)) presses.push_back(frame);
    }
    // With the first press at 900 or later and gaps of at least 900, 6000 frames hold at most six
    // presses; requiring four checks that presses keep coming. The bound of 1202 leaves two frames
    // of slack over 1200.
    ASSERT_GE(presses.size(), 4u);
    EXPECT_GE(presses[0], 900);
    for (std::size_t i = 1; i < presses.size(); ++i) {
        EXPECT_GE(presses[i] - presses[i - 1], 900);
        EXPECT_LE(presses[i] - presses[i - 1], 1202);
    }
    // Back in a plain computer slot, the same player never presses the switch over 2500 frames,
    // longer than the widest gap.
    rival.slot_mode = SLOT_COM;
    for (int frame = 0; frame < 2500; ++frame) {
        clear_latches();
        com_clear_queue(1);
        com_update_all();
        ASSERT_FALSE(latched(1, ACTION_TARVO)) << "frame " << frame;
    }
}

// The period is first drawn within 120 to 240; at speed level 4 each new period is expected to be
// 4 × 7 = 28 frames shorter, 93 to 213 counted frames.
TEST_F(ComBrainTest, MoodIsDrawnAgainWithinItsPeriod) {
    ComBrain& b = brain(1);
    EXPECT_GE(b.mood_period, 120);
    EXPECT_LE(b.mood_period, 240);
    player(1).speed_level = 4;
    std::vector<int> periods;
    for (int frame = 0; frame < 3000; ++frame) {
        const int before = b.mood_timer;
        com_clear_queue(1);
        com_update_all();
        // A timer of 0 after an update means a new period was drawn; the value before it plus one
        // is the length of the period that just ended.
        if (b.mood_timer == 0) periods.push_back(before + 1);
    }
    ASSERT_GE(periods.size(), 10u);
    // Starting from the second period skips the first, which began before the speed level was set.
    for (std::size_t i = 1; i < periods.size(); ++i) {
        EXPECT_GE(periods[i], 120 - 28 + 1) << "period less 7 per speed level";
        EXPECT_LE(periods[i], 240 - 28 + 1);
    }
}

TEST_F(ComBrainTest, ChoosesByThreatDistanceAndDice) {
    struct Case {
        const char* name;
        Tile opponent;
        bool threatened;
        int expected;
    };
    const Case cases[] = {
        {"opponent far away", {14, 13}, false, COM_FAR},
        {"opponent within five tiles", {10, 9}, false, COM_NEAR},
        {"opponent beside", {7, 5}, false, COM_NEAR},
        {"own tile threatened", {14, 13}, true, COM_FLEE},
    };
    // Player 1 stays at (6, 5) while player 2 moves; the threatened case keeps player 2 far away,
    // so only the bomb at (6, 3) can account for the flee state.
    for (const Case& c : cases) {
        list_free(LIST_BOMBS);
        put(player(1), 6, 5);
        put(player(2), c.opponent.column, c.opponent.row);
        if (c.threatened) add_bomb(6, 3, 0, 2);
        // No soft blocks: the block state never comes up, whatever the dice.
        for (int i = 0; i < 50; ++i) EXPECT_EQ(com_choose_state(1), c.expected) << c.name;
    }
    list_free(LIST_COM_BRAINS);
    EXPECT_EQ(com_choose_state(1), COM_NONE) << "no brain, no decision";
}

TEST_F(ComBrainTest, WithoutSoftBlocksAReachableItemIsFetchedThreeTimesInTen) {
    put(player(1), 6, 5);
    add_item(8, 5);
    int item = 0;
    constexpr int TRIES = 2000;
    // With an item two tiles away on open ground, each call yields fetching or the far state; of
    // 2000 tries, between 500 and 700 must fetch, about three in ten.
    for (int i = 0; i < TRIES; ++i) {
        const int state = com_choose_state(1);
        ASSERT_TRUE(state == COM_ITEM || state == COM_FAR) << state;
        if (state == COM_ITEM) ++item;
    }
    EXPECT_GT(item, TRIES * 25 / 100);
    EXPECT_LT(item, TRIES * 35 / 100);
}

TEST_F(ComBrainTest, AnUnreachableItemIsNotFetched) {
    // Soft blocks at (3, 3) and (2, 4) close in player 1 at (2, 3), so the item at (8, 5) cannot
    // be reached and the item state never comes up in 500 tries.
    put(player(1), 2, 3);
    add_soft_block(3, 3);
    add_soft_block(2, 4);
    add_item(8, 5);
    for (int i = 0; i < 500; ++i) ASSERT_NE(com_choose_state(1), COM_ITEM);
}

} // namespace
