// Stage start, joining, misses, time-ups, game over and continue.
#include "actors/lists.h"
#include "actors/queries.h"
#include "app/scenes.h"
#include "field/stage_objects.h"
#include "input/input.h"
#include "modes/battle.h"
#include "modes/story.h"
#include "tests/story/story_fixture.h"
#include "ui/menu.h"

namespace {

using StoryFlow = StoryFixture;

TEST_F(StoryFlow, AStageStartsFrozenWithItsNumberThenTheClockRuns) {
    run_until_scene_runs();
    start_story(1);
    run_until_state(SCENE_STORY, STORY_STATE_START);
    ASSERT_EQ(gs().scene_state, STORY_STATE_START);
    EXPECT_TRUE(text_shown("1-1 START"));
    EXPECT_EQ(gs().clock_state, 1);
    run_while_state();
    EXPECT_EQ(gs().scene_state, SCENE_STATE_RUN);
    EXPECT_EQ(gs().clock_state, 2);
    EXPECT_NE(find_player(1), nullptr);
    EXPECT_EQ(find_player(2), nullptr);
    EXPECT_EQ(lives(1), 2);
    EXPECT_EQ(lives(2), -1);
}

TEST_F(StoryFlow, TheSecondPlayerJoinsAOnePlayerGameOnItsBombPress) {
    start_story_at(1, 1);
    // Joining is paid from player 1's lives: the press is expected to take player 1 from 2 to 1
    // while player 2 shows 0.
    press_bomb(2);
    ASSERT_NE(find_player(2), nullptr);
    EXPECT_EQ(lives(2), 0);
    EXPECT_EQ(lives(1), 1);
    // The swallowed press and later presses of a present player cost nothing.
    run_frames(20);
    // Twenty frames later player 2 is on the field, so this press must leave both counts where
    // they were.
    press_bomb(2);
    EXPECT_EQ(lives(1), 1);
    EXPECT_EQ(lives(2), 0);
}

// Player 1 has left the field, player 2 still stands; player 1 presses the bomb action.
TEST_F(StoryFlow, AnAbsentPlayerRejoinsPayingItsOwnLifeOrItsPartners) {
    // Each case gives the two players' lives before the press, whether player 1 reappears, and
    // both counts after it.
    struct Case {
        int lives1, lives2;
        bool joins;
        int after1, after2;
    };
    // Traced: with lives of its own player 1 pays itself (2 to 1); at 0 its partner pays (2 to 1);
    // at -1 the partner's last life (1 to 0) brings player 1 in at 0; with both at 0 nobody can
    // pay and nobody joins.
    const Case cases[] = {
        {2, 2, true, 1, 2},
        {0, 2, true, 0, 1},
        {-1, 1, true, 0, 0},
        {0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lives " << c.lives1 << ", " << c.lives2);
        // SetUp and TearDown are called by hand so that each case starts from a freshly reset and
        // restarted game inside the one test.
        SetUp();
        start_story_at(1, 1, 2);
        profile_set(c.lives1, 1, STAT_LIVES);
        profile_set(c.lives2, 2, STAT_LIVES);
        defeat(1);
        // A defeated player stays on the field while its defeat plays out, so this waits up to 300
        // frames for it to be removed.
        for (int i = 0; i < 300 && find_player(1); ++i) run_frames(1);
        ASSERT_EQ(find_player(1), nullptr);
        // Player 2 still stands, so the stage must keep running rather than turn into a miss.
        ASSERT_EQ(gs().scene_state, SCENE_STATE_RUN);
        press_bomb(1);
        EXPECT_EQ(find_player(1) != nullptr, c.joins);
        EXPECT_EQ(lives(1), c.after1);
        EXPECT_EQ(lives(2), c.after2);
        TearDown();
    }
}

TEST_F(StoryFlow, ABombPressThatConfirmsThePauseMenuDoesNotJoin) {
    constexpr int KEY_MENU = 50;
    start_story_at(1, 1, 2);
    defeat(1);
    for (int i = 0; i < 300 && find_player(1); ++i) run_frames(1);
    ASSERT_EQ(find_player(1), nullptr);
    // Holding the menu key for one frame opens the pause menu; KEY_MENU is a scan code given to
    // the scripted keyboard.
    hold_keys({KEY_MENU}, 1);
    run_frames(1);
    ASSERT_TRUE(menu_is_open());
    press_bomb(1); // the pause menu's first entry: go on playing
    EXPECT_FALSE(menu_is_open());
    EXPECT_EQ(find_player(1), nullptr);
    // Lives still at 2 show that the menu took the press and nothing was paid.
    EXPECT_EQ(lives(1), 2);
    // After 30 frames a fresh press is a join again and costs player 1 one life.
    run_frames(30);
    press_bomb(1);
    EXPECT_NE(find_player(1), nullptr);
    EXPECT_EQ(lives(1), 1);
}

TEST_F(StoryFlow, NobodyJoinsWhileEveryoneIsDownAndTheMissWaitsForTheDefeatToPlayOut) {
    start_story_at(1, 1);
    defeat(1);
    run_frames(1);
    // Every player is down, so player 2's press must neither bring it in nor take player 1's life.
    press_bomb(2);
    EXPECT_EQ(find_player(2), nullptr);
    EXPECT_EQ(lives(1), 2);
    // Still on the field while its defeat plays out.
    EXPECT_NE(find_player(1), nullptr);
    EXPECT_EQ(gs().scene_state, SCENE_STATE_RUN);
    const InputState* in = input_state();
    // Index 1 is player 1: the defeated player's input is cut off while it is still on the field.
    EXPECT_TRUE(in->players[1].input_disabled);
    // The run state lasts until the defeat has played out; only then does it move to the miss.
    run_while_state();
    EXPECT_EQ(find_player(1), nullptr);
    EXPECT_EQ(gs().scene_state, STORY_STATE_MISS);
    // Lives are checked one frame into the miss, where player 1 is expected to be down to 1.
    run_frames(1);
    EXPECT_EQ(lives(1), 1);
    EXPECT_EQ(lives(2), -1);
    // The same stage is built again with player 1 back on it.
    run_until_state(SCENE_STORY, SCENE_STATE_RUN);
    EXPECT_EQ(gs().scene_state, SCENE_STATE_RUN);
    EXPECT_EQ(gs().world, 1);
    EXPECT_EQ(gs().stage, 1);
    EXPECT_NE(find_player(1), nullptr);
}

// A miss and a time-up cost the same life; the time-up shows its message and waits longer.
TEST_F(StoryFlow, MissAndTimeUpCostALifeAndWaitBeforeTheFadeOut) {
    // The wait is the number of frames the fail fade lasts before the scene state changes.
    struct Case {
        bool time_up;
        const char* message;
        int wait;
    };
    const Case cases[] = {{false, nullptr, 60}, {true, "TIME OUT", 330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time_up ? "time up" : "miss");
        SetUp();
        start_story_at(1, 1, 2);
        if (c.time_up) {
            // Setting the elapsed time one frame short of the limit makes the clock run out on the
            // next frame.
            gs().clock_elapsed = gs().clock_limit - 1;
            run_while_state();
            ASSERT_EQ(gs().scene_state, STORY_STATE_TIME_UP);
        } else {
            defeat(1);
            // In a two-player game both must fall before a miss is declared.
            defeat(2);
            run_while_state();
            ASSERT_EQ(gs().scene_state, STORY_STATE_MISS);
        }
        // One frame moves either the miss or the time-up into the same fail fade.
        run_frames(1);
        ASSERT_EQ(gs().scene_state, STORY_STATE_FAIL_FADE);
        if (c.message) {
            EXPECT_TRUE(text_shown(c.message));
        }
        EXPECT_EQ(lives(1), 1);
        EXPECT_EQ(lives(2), 1);
        int waited = 0;
        // The loop counts the frame that leaves the fade as well, so a fade of 60 frames yields 61
        // and one of 330 yields 331; 1000 stops it if the state never changes.
        for (; waited < 1000 && gs().scene_state == STORY_STATE_FAIL_FADE; ++waited) run_frames(1);
        EXPECT_EQ(waited, c.wait + 1);
        TearDown();
    }
}

TEST_F(StoryFlow, WithNoLivesLeftTheGameEndsAndContinuesWhereItEnded) {
    start_story_at(3, 4);
    profile_set(0, 1, STAT_LIVES);
    // The score is given a value so that the continue can be seen resetting it to 0.
    add_score(1, 500, nullptr);
    defeat(1);
    run_until_state(SCENE_GAME_OVER, SCENE_STATE_RUN, 2000);
    ASSERT_EQ(gs().scene, SCENE_GAME_OVER);
    EXPECT_TRUE(text_shown("GAME OVER"));
    EXPECT_TRUE(text_shown("PASSWORD:5193"));
    EXPECT_EQ(gs().continue_world, 3);
    EXPECT_EQ(gs().continue_stage, 4);
    // The game over clears the current world to 0 but keeps where play ended in continue_world and
    // continue_stage.
    EXPECT_EQ(gs().world, 0);

    // Continuing restarts at 3-4 with a fresh start: 2 lives, no second player and a score of 0.
    continue_story();
    run_until_state(SCENE_STORY, SCENE_STATE_RUN);
    ASSERT_EQ(gs().scene_state, SCENE_STATE_RUN);
    EXPECT_EQ(gs().world, 3);
    EXPECT_EQ(gs().stage, 4);
    EXPECT_EQ(lives(1), 2);
    EXPECT_EQ(lives(2), -1);
    EXPECT_EQ(profile_get(1, STAT_SCORE), 0);
}

TEST_F(StoryFlow, ReachingTheOpenExitClearsTheStageAndTheNextOneStarts) {
    start_story_at(1, 1);
    // Freeing every enemy opens the exit, and any soft block on its tile is taken away.
    list_free(LIST_ENEMIES);
    const Tile exit{8, 8};
    if (Entity* block = find_entity_at(KIND_SOFT_BLOCK, exit.row, exit.column))
        list_remove(LIST_SOFT_BLOCKS, block);
    Entity* p = find_player(1);
    ASSERT_NE(p, nullptr);
    // Positions are in pixels: column to x and row to y, each times TILE_SIZE.
    p->x = exit.column * TILE_SIZE;
    p->y = exit.row * TILE_SIZE;
    run_while_state(400);
    ASSERT_EQ(gs().scene_state, STORY_STATE_CLEAR);
    EXPECT_TRUE(find_player(1)->immune);
    // The time left is read before the frame that pays the bonus.
    const int left = gs().clock_limit - gs().clock_elapsed;
    run_frames(1);
    EXPECT_TRUE(text_shown("STAGE CLEAR！"));
    // The bonus is ten points per whole second left; with 3000 frames left that is 50 seconds, so
    // 500 points.
    EXPECT_EQ(profile_get(1, STAT_SCORE), left / 60 * 10);
    run_until_state(SCENE_STORY, STORY_STATE_START);
    EXPECT_EQ(gs().stage, 2);
    EXPECT_TRUE(text_shown("1-2 START"));
    EXPECT_EQ(lives(1), 2);
}

} // namespace
