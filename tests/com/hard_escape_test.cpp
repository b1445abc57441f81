// How the hard player gets away from bombs with an opponent about: it keeps off the tiles the
// opponent could reach first and close with a bomb and out of pockets it could close, with no
// way out it waits for one the model of time sees or takes the one step at once that lives, and
// with nothing to go for it strolls without pacing to and fro.
#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/hard.h"
#include "com/paths.h"
#include "com/strength.h"
#include "field/field.h"
#include "tests/com/com_fixture.h"

#include <array>

namespace {

using HardEscapeTest = ComTest;

// Player 1 stands between two pillars at (2, 4), with one way out up through (3, 3) and one
// down through (3, 5) or on down the corridor. The opponent stands where it would be first to
// lay a bomb on one of those ways, or far away.
TEST_F(HardEscapeTest, ABombIsLaidOnlyWithAWayOutNoOpponentReachesFirst) {
    struct Case {
        const char* name;
        int fire;
        Tile opponent;
        std::array<Tile, 2> soft_blocks; // off the field for none
        // The first step expected, either of two; (-1, -1) for no way out at all.
        Tile step;
        Tile or_step;
    };
    constexpr Tile none{-1, -1};
    const Case cases[] = {
        {"opponent on the upper way", 1, {3, 3}, {none, none}, {2, 5}, {2, 5}},
        {"opponent on the lower way", 1, {3, 5}, {Tile{2, 6}, none}, {2, 3}, {2, 3}},
        {"opponent far away", 1, {12, 11}, {none, none}, {2, 3}, {2, 5}},
        {"upper way shut, opponent on the lower", 1, {3, 5}, {Tile{3, 3}, Tile{2, 6}}, none, none},
        // The corridor leads out of the blast at (2, 7), which the opponent reaches a step
        // and more before the player.
        {"upper way shut, opponent past the lower",
         2,
         {2, 8},
         {Tile{3, 3}, Tile{3, 5}},
         none,
         none},
        {"upper way shut, opponent farther down",
         2,
         {2, 11},
         {Tile{3, 3}, Tile{3, 5}},
         {2, 5},
         {2, 5}},
    };
    for (const Case& c : cases) {
        SetUp();
        brain(1).strength = COM_HARD;
        player(1).fire = c.fire;
        put(player(1), 2, 4);
        put(player(2), c.opponent.column, c.opponent.row);
        for (const Tile t : c.soft_blocks)
            if (on_field(t.column, t.row)) add_soft_block(t.column, t.row);
        const Tile step = tile_of(bomb_escape_step(player(1)));
        const bool expected = step == c.step || step == c.or_step;
        EXPECT_TRUE(expected) << c.name << ": " << step.column << "," << step.row;
        TearDown();
    }
}

// Fleeing its own bomb, the nearest way out leads past the opponent's tile and a step longer
// one down the corridor. The flight, planned again every frame, keeps to the way the opponent
// cannot close; only with no such way does it take the nearest.
TEST_F(HardEscapeTest, AFlightKeepsToTheWayAroundTheOpponent) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 4);
    put(player(2), 3, 3);
    add_soft_block(3, 5);
    add_bomb(2, 4, 0, 2, 1);
    EXPECT_EQ(tile_of(nearest_safe_step(player(1), {})), (Tile{2, 3})) << "the nearest way";
    EXPECT_EQ(tile_of(hard_flight_step(player(1))), (Tile{2, 5}));
    add_soft_block(2, 7);
    add_soft_block(3, 7);
    EXPECT_EQ(tile_of(hard_flight_step(player(1))), (Tile{2, 3})) << "no way around";
}

// Player 1 at (2, 4) with a bomb of range 1: the nearest safe tile, (3, 5), lies between its
// blast and another bomb's, a pocket to stand in until both have gone off; (3, 3), as near,
// has calm ground beside it. Both the way out planned with the bomb and the flight once it is
// laid go up to the room; with that room shut, they take the pocket.
TEST_F(HardEscapeTest, AWayOutEndsWhereThereIsRoomToGoOn) {
    for (const bool room : {true, false}) {
        SetUp();
        brain(1).strength = COM_HARD;
        player(1).fire = 1;
        put(player(1), 2, 4);
        add_soft_block(2, 6);
        add_bomb(4, 7, 0, 2, 2);
        if (!room) add_soft_block(4, 3);
        const Tile expected = room ? Tile{2, 3} : Tile{2, 5};
        EXPECT_EQ(tile_of(nearest_safe_step(player(1), {1})), (Tile{2, 5})) << "the nearest way";
        EXPECT_EQ(tile_of(bomb_escape_step(player(1))), expected) << "room " << room;
        add_bomb(2, 4, 0, 1, 1);
        EXPECT_EQ(tile_of(hard_flight_step(player(1))), expected) << "room " << room;
        TearDown();
    }
}

// With nothing to go for, hard strolls; once it has stepped straight back twice in a row it
// steps elsewhere, or rests where the only free tile is the one it came from.
TEST_F(HardEscapeTest, AStrollTurnsElsewhereOrRestsAfterPacing) {
    struct Case {
        const char* name;
        int turn_backs;
        bool side_open; // (2, 4) free as well as the tile it came from, (3, 3)
        bool steps_back_allowed;
        bool rests;
    };
    const Case cases[] = {
        {"fresh, in a pocket", 0, false, true, false},
        {"paced, in a pocket", 2, false, false, true},
        {"paced, with another way", 2, true, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        brain(1).strength = COM_HARD;
        put(player(1), 2, 3);
        put(player(2), 12, 11);
        if (!c.side_open) add_soft_block(2, 4);
        brain(1).tile_now = tile_index(2, 3);
        brain(1).tile_before = tile_index(3, 3);
        brain(1).turn_backs = c.turn_backs;
        hard_stroll(1);
        const bool back = brain(1).queue_length > 0 && brain(1).queue[0] == CMD_WALK_RIGHT;
        EXPECT_TRUE(!back || c.steps_back_allowed) << c.name;
        EXPECT_EQ(brain(1).rest_frames > 0, c.rests) << c.name;
        EXPECT_EQ(brain(1).queue_length > 0, !c.rests) << c.name;
        TearDown();
    }
}

// Going for a goal whose first step turns straight back after pacing to and fro, hard lets
// that kind of goal rest instead of taking the step; fresh, it takes it.
TEST_F(HardEscapeTest, AGoalThatWouldTurnBackAfterPacingRests) {
    for (const int turn_backs : {0, 2}) {
        SetUp();
        brain(1).strength = COM_HARD;
        put(player(1), 2, 3);
        put(player(2), 12, 11);
        add_item(5, 3);
        brain(1).goal_state = COM_ITEM;
        brain(1).goal_tile = tile_index(5, 3);
        brain(1).tile_now = tile_index(2, 3);
        brain(1).tile_before = tile_index(3, 3);
        brain(1).turn_backs = turn_backs;
        hard_go_for_goal(1);
        const bool paced = turn_backs > 0;
        EXPECT_EQ(brain(1).queue_length > 0, !paced) << turn_backs << " turns back";
        EXPECT_EQ(brain(1).goal_rest[COM_ITEM] > 0, paced) << turn_backs << " turns back";
        TearDown();
    }
}

// Two kinds of goal that both turn straight back after pacing: each rests on its own, so the
// player cannot go on taking them in turns, and it holds its ground until they rest no more;
// then it goes for the item again.
TEST_F(HardEscapeTest, TwoGoalsThatWouldTurnBackBothRestAndThePlayerHolds) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 3);
    add_item(5, 3);
    brain(1).tile_now = tile_index(2, 3);
    brain(1).tile_before = tile_index(3, 3);
    brain(1).turn_backs = 2;
    const auto go_for = [&](int kind, Tile goal) {
        brain(1).goal_state = kind;
        brain(1).goal_tile = tile_index(goal.column, goal.row);
        hard_go_for_goal(1);
    };
    go_for(COM_ITEM, {5, 3});
    EXPECT_EQ(brain(1).rest_frames, 0) << "one kind turning back only rests that kind";
    go_for(COM_BLOCKS, {4, 3});
    EXPECT_EQ(brain(1).queue_length, 0);
    EXPECT_GT(brain(1).rest_frames, 0);
    EXPECT_NE(hard_pick_goal(player(1), *find_com_brain(1)), COM_ITEM);
    for (int frame = 0; frame < 60; ++frame) hard_every_frame(1);
    EXPECT_EQ(brain(1).turn_backs, 0);
    EXPECT_EQ(hard_pick_goal(player(1), *find_com_brain(1)), COM_ITEM);
    hard_go_for_goal(1);
    ASSERT_EQ(brain(1).queue_length, 1);
    EXPECT_EQ(brain(1).queue[0], CMD_WALK_RIGHT);
}

// Goals that go on pulling both ways every frame draw the hold out, but a field where nothing
// changes (a last opponent who never moves) cannot keep the player standing for good.
TEST_F(HardEscapeTest, AHoldBetweenGoalsThatKeepPullingEnds) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 3);
    brain(1).tile_now = tile_index(2, 3);
    brain(1).tile_before = tile_index(3, 3);
    brain(1).turn_backs = 2;
    int held = 0;
    for (; held < 2000 && brain(1).turn_backs > 0; ++held) {
        for (const int kind : {COM_ITEM, COM_BLOCKS}) {
            brain(1).goal_state = kind;
            brain(1).goal_tile = tile_index(5, 3);
            hard_go_for_goal(1);
        }
        hard_every_frame(1);
    }
    EXPECT_EQ(brain(1).queue_length, 0);
    EXPECT_GT(held, 60) << "drawn out while the goals keep pulling";
    EXPECT_LE(held, 480);
}

// Player 1 at (2, 8) in the corridor of column 2, whose side ways are shut by soft blocks:
// bomb A at (2, 10) will burn the whole corridor in three seconds, and the way up to calm ground
// at (3, 3) runs through the blast of bomb B at (2, 5), going off within half a second. No way
// out is safe in time, so the flight judges the moves on the model: it does not walk into B's
// blast or toward A, waits for B's flames to go out, then runs up past them.
TEST_F(HardEscapeTest, WithNoWayOutTheFlightWaitsForAWayTheModelSees) {
    brain(1).strength = COM_HARD;
    put(player(1), 2, 8);
    put(player(2), 14, 13);
    for (const int row : {5, 7, 9, 11}) add_soft_block(3, row);
    add_bomb(2, 10, 0, 8, 2);
    add_bomb(2, 5, 160, 1, 2);
    ASSERT_EQ(hard_flight_step(player(1)), nullptr) << "no way out in time by the danger map";
    const FlightMove move = hard_flight_move(player(1));
    EXPECT_TRUE(move.lives);
    const Tile step = tile_of(move.step);
    EXPECT_TRUE(step == (Tile{-1, -1}) || step == (Tile{2, 7})) << step.column << "," << step.row;
    for (int f = 0; f < 300 && list_count(LIST_BOMBS) + list_count(LIST_FLAMES) > 0; ++f) {
        run_frames(1);
        ASSERT_NE(find_player(1), nullptr) << "frame " << f;
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
    }
    EXPECT_EQ(list_count(LIST_BOMBS), 0) << "both bombs went off";
}

// Player 1 at (2, 6) in the corridor of column 2, whose side ways are shut by soft blocks: bomb
// B at (2, 5) goes off within a step, too soon to be off the tile after a whole step but not
// after half of one, when the body is over the tile below; bomb A at (2, 10) burns the whole
// corridor later. No move keeps ground over a whole step and no way out is safe by the danger
// map, yet stepping down at once lives: the flight takes that step, waits out B's flames, and
// runs up past them before A goes off.
class HardLastChance : public ComTest, public ::testing::WithParamInterface<int> {};

TEST_P(HardLastChance, WhenOnlyAStepAtOnceLivesTheFlightTakesIt) {
    const int frames_to_blast = GetParam();
    brain(1).strength = COM_HARD;
    put(player(1), 2, 6);
    put(player(2), 14, 13);
    for (const int row : {5, 7, 9, 11}) add_soft_block(3, row);
    add_bomb(2, 10, 0, 8, 2);
    add_bomb(2, 5, FUSE_LIMIT - frames_to_blast, 1, 2);
    ASSERT_EQ(hard_flight_step(player(1)), nullptr) << "no way out in time by the danger map";
    const FlightMove move = hard_flight_move(player(1));
    EXPECT_FALSE(move.lives) << "no move keeps ground over a whole step";
    EXPECT_TRUE(tile_of(move.step) == (Tile{2, 7}));
    for (int f = 0; f < 300 && list_count(LIST_BOMBS) + list_count(LIST_FLAMES) > 0; ++f) {
        run_frames(1);
        ASSERT_NE(find_player(1), nullptr) << "frame " << f;
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
    }
    EXPECT_EQ(list_count(LIST_BOMBS), 0) << "both bombs went off";
}

// Player 1 at (2, 5) below a pocket in the corner, (2, 4) and (2, 3), shut on the right by a soft
// block. Player 2 stands at (2, 6) beside bomb Y at (2, 7), which goes off in 30 frames: a bomb
// it laid now would go off with Y and burn column 2 up to the corner. Stepping into the pocket
// leaves too little time to come back out past (2, 5); stepping right leads away from it. With
// no bomb at hand player 2 cannot close the pocket, so the step in holds. The item at (2, 3)
// does not draw player 1 in while player 2 can close it.
TEST_F(HardEscapeTest, AGoalsStepIntoAPocketAnOpponentCanCloseIsNotTaken) {
    struct Case {
        const char* name;
        int opponent_bombs;
        Tile to;
        bool holds;
    };
    const Case cases[] = {
        {"into the pocket", 1, {2, 4}, false},
        {"away from it", 1, {3, 5}, true},
        {"into it, no bomb at hand", 0, {2, 4}, true},
    };
    brain(1).strength = COM_HARD;
    put(player(1), 2, 5);
    put(player(2), 2, 6);
    player(2).fire = 3;
    add_soft_block(3, 3);
    add_bomb(2, 7, FUSE_LIMIT - 30, 1, 2);
    for (const Case& c : cases) {
        player(2).bombs = c.opponent_bombs + 1;
        rebuild();
        EXPECT_EQ(hard_step_holds(player(1), c.to), c.holds) << c.name;
    }
    // Its goals there (an item, with no bomb of its own at hand) do not draw it in while player 2
    // can close the pocket.
    player(2).bombs = 2;
    player(1).bombs = 0;
    add_item(2, 3);
    rebuild();
    for (int f = 0; f < 24; ++f) {
        run_frames(1);
        ASSERT_GE(entity_tile(player(1)).row, 5) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(FramesToTheBlast, HardLastChance, ::testing::Values(10, 12, 14));

} // namespace
