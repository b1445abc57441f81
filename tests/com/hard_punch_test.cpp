// The hard player's punch: a bomb beside it thrown where its blast leaves an opponent no way
// out, and never where the player itself would be caught.
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/hard.h"
#include "com/paths.h"
#include "com/strength.h"
#include "field/field.h"
#include "tests/com/com_fixture.h"

namespace {

using HardPunchTest = ComTest;

// Player 1 stands at (2, 3) in the top corridor with a bomb beside it at (3, 3); punched to
// the right it comes down on (6, 3). The opponent stands at (7, 3), two steps from leaving a
// blast along the corridor, or shut in there by a soft block at (8, 3).
TEST_F(HardPunchTest, ABombIsPunchedOnlyWhereItCatchesAnOpponentAndNotThePlayer) {
    struct Case {
        const char* name;
        bool punch;
        int counter; // the bomb's fuse so far
        int flame;   // its flame length
        Tile opponent;
        bool opponent_shut_in;
        bool player_shut_in; // a soft block at (2, 4), the player's own way aside
        bool punches;
    };
    const Case cases[] = {
        {"short fuse, opponent caught", true, 170, 2, {7, 3}, false, false, true},
        {"no punch", false, 170, 2, {7, 3}, false, false, false},
        {"long fuse, the opponent walks out", true, 0, 2, {7, 3}, false, false, false},
        {"long fuse, the opponent shut in", true, 0, 2, {7, 3}, true, false, true},
        {"opponent outside the blast", true, 170, 2, {12, 11}, false, false, false},
        {"the blast reaches back to the player, shut in", true, 140, 5, {7, 3}, true, true, false},
        {"the blast reaches back, the player steps aside", true, 140, 5, {7, 3}, true, false, true},
        {"the blast reaches back too soon to step aside", true, 170, 5, {7, 3}, true, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        brain(1).strength = COM_HARD;
        player(1).punch = c.punch;
        put(player(1), 2, 3);
        put(player(2), c.opponent.column, c.opponent.row);
        if (c.opponent_shut_in) add_soft_block(8, 3);
        if (c.player_shut_in) add_soft_block(2, 4);
        add_bomb(3, 3, c.counter, c.flame, 2);
        EXPECT_EQ(punch_kill_direction(player(1)), c.punches ? DIR_RIGHT : -1) << c.name;
        TearDown();
    }
}

// Taken as a goal with its own tile about to burn, the punch is played out: the bomb flies over the
// corridor, comes down on (6, 3) and goes off before the opponent is out of its blast.
TEST_F(HardPunchTest, APunchedBombComesDownWhereForeseenAndCatchesTheOpponent) {
    brain(1).strength = COM_HARD;
    player(1).punch = 1;
    put(player(1), 2, 3);
    put(player(2), 7, 3);
    add_bomb(3, 3, 170, 2, 2);
    EXPECT_EQ(hard_choose_state(1), COM_NEAR) << "with its own tile about to burn";
    hard_go_for_goal(1);
    ASSERT_EQ(brain(1).queue_length, 2);
    EXPECT_EQ(brain(1).queue[0], CMD_FACE_RIGHT);
    EXPECT_EQ(brain(1).queue[1], CMD_PUNCH);
    bool landed = false;
    for (int f = 0; f < 40 && player(2).hp > 0; ++f) {
        run_frames(1);
        for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
            landed = landed || (b->motion == BOMB_RESTING && entity_tile(*b) == Tile{6, 3});
    }
    EXPECT_TRUE(landed);
    EXPECT_LE(player(2).hp, 0) << "the opponent, a human pressing nothing, is caught";
    EXPECT_GT(player(1).hp, 0);
}

} // namespace
