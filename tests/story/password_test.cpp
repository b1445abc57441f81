// The password table, testing and decoding numbers, and the password screen.
#include "actors/lists.h"
#include "app/scenes.h"
#include "modes/password.h"
#include "modes/story.h"
#include "tests/story/story_fixture.h"

#include <cstdio>

namespace {

using Password = StoryFixture;

TEST_F(Password, NumbersAreTestedAndDecodedIntoPlaces) {
    struct Case {
        int value;
        int valid;
        int world, stage;
    };
    // The direct form reads as world * 100 + stage, so 305 is world 3, stage 5. Four-digit values
    // such as 7315 are codes for a world's first stage.
    const Case cases[] = {
        {305, 1, 3, 5},
        {101, 1, 1, 1},
        {405, 1, 4, 5},
        {107, 1, 1, 7},
        {7315, 1, 1, 1},
        {2864, 1, 2, 1},
        {5193, 1, 3, 1},
        {9426, 1, 4, 1},
        // Direct shape with a world digit of 0 or 5-9, or a stage digit of 0, 6, 8 or 9.
        {0, 0, 0, 0},
        {6, 0, 0, 0},
        {501, 0, 0, 0},
        {901, 0, 0, 0},
        {100, 0, 0, 0},
        {106, 0, 0, 0},
        {108, 0, 0, 0},
        {109, 0, 0, 0},
        // Stage 7 exists in world 1 alone.
        {207, 0, 0, 0},
        {407, 0, 0, 0},
        // Not the direct shape and no code.
        {1305, 0, 0, 0},
        {315, 0, 0, 0},
        {7316, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // password_test gives 1 for a valid entry, 0 for an invalid one, and -1 when nothing has
        // been entered.
        password_enter(c.value);
        EXPECT_EQ(password_test(), c.valid);
        if (c.valid == 1) {
            int world = 0, stage = 0;
            EXPECT_TRUE(password_decode(world, stage));
            EXPECT_EQ(world, c.world);
            EXPECT_EQ(stage, c.stage);
            // A successful decode consumes the entry, clearing both the entered flag and the
            // value.
            EXPECT_FALSE(gs().password_entered);
            EXPECT_EQ(gs().password_value, 0);
        }
    }
}

TEST_F(Password, NothingEnteredIsNeitherValidNorInvalid) {
    EXPECT_EQ(password_test(), -1);
}

TEST_F(Password, EveryWorldsCodeLeadsBackToItsFirstStage) {
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE(world);
        // A code is at least 1000, so it can never be read as the direct form.
        const int code = password_for_world(world);
        EXPECT_GE(code, 1000); // never of the direct shape
        password_enter(code);
        EXPECT_EQ(password_test(), 1);
        int w = 0, s = 0;
        EXPECT_TRUE(password_decode(w, s));
        EXPECT_EQ(w, world);
        EXPECT_EQ(s, 1);
    }
    // A world without a code shows four zeros, which are refused.
    EXPECT_EQ(password_for_world(5), 0);
    // The 0 shown for world 5 counts as an entered number, so it is refused rather than treated as
    // no entry.
    password_enter(password_for_world(5));
    EXPECT_EQ(password_test(), 0);
}

TEST_F(Password, AWrongNumberIsRefusedAndTheScreenWaitsForTheNext) {
    run_until_scene_runs();
    change_scene(SCENE_PASSWORD);
    run_until_state(SCENE_PASSWORD, SCENE_STATE_RUN);
    ASSERT_EQ(gs().scene_state, SCENE_STATE_RUN);
    EXPECT_TRUE(text_shown("パスワードを入力してください"));
    // 506 has stage digit 6, so it is refused. The scene reaches PASSWORD_STATE_WRONG after one
    // frame, and the message shows one frame later.
    password_enter(506);
    run_frames(1);
    EXPECT_EQ(gs().scene_state, PASSWORD_STATE_WRONG);
    run_frames(1);
    EXPECT_TRUE(text_shown("パスワードが違います！"));
    EXPECT_FALSE(gs().password_entered);
    // The wrong state ends within 300 frames, and the screen returns to its run state to wait for
    // another number.
    run_until_state(SCENE_PASSWORD, SCENE_STATE_RUN, 300);
    EXPECT_EQ(gs().scene_state, SCENE_STATE_RUN);
    EXPECT_EQ(gs().scene, SCENE_PASSWORD);
}

TEST_F(Password, TheCodeShownAfterAGameOverResumesThatWorldWithThreeLives) {
    start_story_at(3, 4);
    profile_set(0, 1, STAT_LIVES);
    defeat(1);
    run_until_state(SCENE_GAME_OVER, SCENE_STATE_RUN, 2000);
    ASSERT_EQ(gs().scene, SCENE_GAME_OVER);
    int code = -1;
    // sscanf leaves code unchanged for texts that do not begin with "PASSWORD:", so only the
    // matching text sets it.
    for (const ScreenText& t : gs().texts) std::sscanf(shown_text(t).c_str(), "PASSWORD:%d", &code);
    ASSERT_EQ(code, password_for_world(3));

    back_to_title();
    run_until_scene_runs(600);
    change_scene(SCENE_PASSWORD);
    run_until_state(SCENE_PASSWORD, SCENE_STATE_RUN);
    password_enter(code);
    run_frames(2);
    EXPECT_TRUE(text_shown("パスワードOK！"));
    EXPECT_EQ(gs().scene, SCENE_STORY);
    EXPECT_FALSE(gs().password_entered);
    // The message stays readable: the story's fade-out waits until it has gone.
    run_frames(200);
    EXPECT_EQ(gs().scene_state, SCENE_STATE_LEAVE);
    EXPECT_EQ(gs().fade_mode, 0);
    run_until_state(SCENE_STORY, SCENE_STATE_RUN);
    ASSERT_EQ(gs().scene_state, SCENE_STATE_RUN);
    // A world code resumes at stage 1 with three lives for player 1 alone. Player 2 has lives of
    // -1 and no entity.
    EXPECT_EQ(gs().world, 3);
    EXPECT_EQ(gs().stage, 1);
    EXPECT_EQ(lives(1), 3);
    EXPECT_EQ(lives(2), -1);
    EXPECT_NE(find_player(1), nullptr);
    EXPECT_EQ(find_player(2), nullptr);
}

TEST_F(Password, TheDirectFormStartsABossStage) {
    run_until_scene_runs();
    change_scene(SCENE_PASSWORD);
    run_until_state(SCENE_PASSWORD, SCENE_STATE_RUN);
    // The direct form skips the world's first stage and goes straight to the 3-5 start banner,
    // with three lives as a code gives.
    password_enter(305);
    run_until_state(SCENE_STORY, STORY_STATE_START);
    ASSERT_EQ(gs().scene_state, STORY_STATE_START);
    EXPECT_TRUE(text_shown("3-5 START"));
    EXPECT_EQ(lives(1), 3);
}

} // namespace
