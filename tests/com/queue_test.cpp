/*
 * Tests the computer player's command queue: com_enqueue adds commands, com_dequeue hands back the
 * oldest, com_run_queue takes the next command as the current one and turns it into a direction or
 * an action press each frame, and com_clear_queue drops both. Each test starts from the ComTest
 * fixture and drives player 1's brain, either by calling the queue functions directly or by
 * running whole frames.
 */
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/com.h"
#include "field/field.h"
#include "input/input.h"
#include "tests/com/com_fixture.h"

#include <vector>

namespace {

using ComQueue = ComTest;

// Collects commands oldest first until com_dequeue returns zero, so the loop ends only because an
// empty queue gives zero.
std::vector<int> drain(int number) {
    std::vector<int> out;
    while (int c = com_dequeue(number)) out.push_back(c);
    return out;
}

TEST_F(ComQueue, KeepsTwentyCommandsOldestFirst) {
    // i % 4 cycles through four consecutive command values from CMD_WALK_UP, so i = 5 queues
    // CMD_WALK_UP + 1 and the order can be checked after draining.
    for (int i = 0; i < 21; ++i) com_enqueue(1, CMD_WALK_UP + i % 4);
    EXPECT_EQ(brain(1).queue_length, COM_QUEUE_LIMIT) << "the 21st is dropped";
    const std::vector<int> got = drain(1);
    ASSERT_EQ(got.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], CMD_WALK_UP + i % 4);
    EXPECT_EQ(com_dequeue(1), CMD_NONE) << "an empty queue gives none";
}

TEST_F(ComQueue, OnlyOneBombWaitsAtATime) {
    com_enqueue(1, CMD_BOMB);
    com_enqueue(1, CMD_WALK_LEFT);
    // The second bomb is refused while the first still waits in the queue, even with a walk
    // between them.
    com_enqueue(1, CMD_BOMB);
    EXPECT_EQ(drain(1), (std::vector<int>{CMD_BOMB, CMD_WALK_LEFT}));
    com_enqueue(1, CMD_BOMB);
    EXPECT_EQ(drain(1), std::vector<int>{CMD_BOMB}) << "queued again once the first was taken";
}

TEST_F(ComQueue, ClearingForgetsTheCommandBeingExecuted) {
    com_enqueue(1, CMD_WALK_RIGHT);
    com_enqueue(1, CMD_BOMB);
    // The walk right needs the player on a tile; the first run moves the walk from the queue into
    // brain.command and returns its direction.
    put(player(1), 6, 5);
    EXPECT_EQ(com_run_queue(1), DIR_RIGHT);
    EXPECT_EQ(brain(1).command, CMD_WALK_RIGHT);
    com_clear_queue(1);
    EXPECT_EQ(brain(1).command, CMD_NONE);
    EXPECT_EQ(brain(1).queue_length, 0);
    EXPECT_EQ(com_run_queue(1), COM_NO_ACTION);
}

TEST_F(ComQueue, OneShotCommandsPressOnceAndEnd) {
    struct Case {
        int command;
        int action;
    };
    const Case cases[] = {
        {CMD_FACE_UP, ACTION_UP},       {CMD_FACE_LEFT, ACTION_LEFT}, {CMD_FACE_DOWN, ACTION_DOWN},
        {CMD_FACE_RIGHT, ACTION_RIGHT}, {CMD_PUNCH, ACTION_PUNCH},    {CMD_BOMB, COM_NO_ACTION},
    };
    for (const Case& c : cases) {
        com_enqueue(1, c.command);
        EXPECT_EQ(com_run_queue(1), c.action) << "command " << c.command;
        EXPECT_EQ(brain(1).command, CMD_NONE) << "command " << c.command;
        EXPECT_EQ(com_run_queue(1), COM_NO_ACTION);
    }
    // Only the bomb command leaves state behind: a request allowing one press, with no presses
    // made yet.
    EXPECT_TRUE(brain(1).bomb_request) << "the bomb command asks for one press";
    EXPECT_EQ(brain(1).bomb_press_limit, 1);
    EXPECT_EQ(brain(1).bomb_presses, 0);
}

TEST_F(ComQueue, AWalkWithoutAFloorTileAheadDiscardsTheQueue) {
    put(player(1), 6, 5);
    // The floor at row 5, column 7 is the tile right of the player, so the walk has nowhere to
    // land and the bomb and the later walk are dropped too.
    list_remove(LIST_FLOORS, find_entity_at(KIND_FLOOR, 5, 7));
    com_enqueue(1, CMD_WALK_RIGHT);
    com_enqueue(1, CMD_WALK_UP);
    com_enqueue(1, CMD_BOMB);
    EXPECT_EQ(com_run_queue(1), COM_NO_ACTION);
    EXPECT_EQ(brain(1).queue_length, 0);
    EXPECT_EQ(brain(1).command, CMD_NONE);
}

// Through the real loop: the walk presses until the player stands on the next tile.
TEST_F(ComQueue, AWalkEndsOnTheNextTile) {
    put(player(1), 6, 5);
    com_enqueue(1, CMD_WALK_RIGHT);
    int frames = 0;
    // Capped at 60 frames so that a walk that never ends fails the check below instead of hanging.
    while ((brain(1).command != CMD_NONE || brain(1).queue_length > 0) && frames < 60) {
        run_frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60);
    EXPECT_EQ(entity_tile(player(1)), (Tile{7, 5}));
    // The player may stop up to one frame's movement away from the tile's exact x.
    EXPECT_LE(std::abs(player(1).x - 7 * TILE_SIZE), player(1).speed);
    EXPECT_EQ(player(1).y, 5 * TILE_SIZE);
}

TEST_F(ComQueue, AWalkIntoAWallGivesUpAfterTenFramesWithoutProgress) {
    put(player(1), 2, 3);
    com_enqueue(1, CMD_WALK_UP);
    com_enqueue(1, CMD_WALK_DOWN);
    run_frames(1);
    ASSERT_EQ(brain(1).command, CMD_WALK_UP);
    int frames = 1;
    while (brain(1).command == CMD_WALK_UP && frames < 30) {
        run_frames(1);
        ++frames;
    }
    // Counting starts at 1 for the frame that took up the walk, so 11 means ten more frames
    // without movement; the stuck count is reset and the queued walk down stays.
    EXPECT_EQ(frames, 11) << "the first frame and ten without movement";
    EXPECT_EQ(player(1).y, 3 * TILE_SIZE);
    EXPECT_EQ(brain(1).stuck_frames, 0);
    EXPECT_EQ(brain(1).queue_length, 1) << "the rest of the queue goes on";
}

} // namespace
