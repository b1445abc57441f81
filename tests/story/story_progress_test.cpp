// Where a cleared stage leads, boss clears, the time bonus and the congratulations screen.
#include "actors/lists.h"
#include "app/scenes.h"
#include "modes/story.h"
#include "tests/story/story_fixture.h"

namespace {

using StoryProgress = StoryFixture;

// A case gives the stage cleared, where play goes next (0 for the congratulations screen) and how
// many switch charges player 1 gains.
TEST_F(StoryProgress, AClearedStageLeadsToTheNextPlace) {
    struct Case {
        int world, stage;
        int next_world, next_stage; // 0: the congratulations screen
        int charge_gain;
    };
    // Traced: a world's fifth stage leads to the next world with one charge gained; 4-5 and 5-6
    // end the game; 1-7 leads to 2-1 with one charge; 5-5 leads on to 5-6 without one.
    const Case cases[] = {
        {1, 1, 1, 2, 0},
        {1, 4, 1, 5, 0},
        {1, 5, 2, 1, 1},
        {3, 5, 4, 1, 1},
        {4, 5, 0, 0, 0},
        // The hidden stage has nothing after it: the world ends there.
        {1, 7, 2, 1, 1},
        // World 5 counts on to its sixth stage, the last one.
        {5, 5, 5, 6, 0},
        {5, 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << "-" << c.stage);
        SetUp();
        start_story_at(c.world, c.stage);
        const int charges = profile_get(1, STAT_SWITCH);
        // Setting the clear state directly skips playing the stage.
        gs().scene_state = STORY_STATE_CLEAR;
        run_until_state(SCENE_STORY, STORY_STATE_ADVANCE);
        // Running through the advance state leaves the next stage waiting in SCENE_STATE_LEAVE
        // with variant 1.
        run_while_state();
        if (c.next_world == 0) {
            EXPECT_EQ(gs().scene, SCENE_CONGRATULATIONS);
        } else {
            EXPECT_EQ(gs().scene, SCENE_STORY);
            EXPECT_EQ(gs().scene_state, SCENE_STATE_LEAVE);
            EXPECT_EQ(gs().world, c.next_world);
            EXPECT_EQ(gs().stage, c.next_stage);
            EXPECT_EQ(gs().variant, 1);
            EXPECT_EQ(profile_get(1, STAT_SWITCH), charges + c.charge_gain);
        }
        TearDown();
    }
}

TEST_F(StoryProgress, OnlyStandingPlayersCarryASwitchChargeIntoTheNextWorld) {
    start_story_at(2, 5, 2);
    Entity* p2 = find_player(2);
    ASSERT_NE(p2, nullptr);
    // Zero hp makes player 2 no longer standing at the clear.
    p2->hp = 0;
    gs().scene_state = STORY_STATE_CLEAR;
    run_until_state(SCENE_STORY, STORY_STATE_ADVANCE);
    run_while_state();
    EXPECT_EQ(gs().world, 3);
    // Both hold 3 charges here: only player 1 gains one on the way to world 3.
    EXPECT_EQ(profile_get(1, STAT_SWITCH), 4);
    EXPECT_EQ(profile_get(2, STAT_SWITCH), 3);
}

TEST_F(StoryProgress, ABossStageClearsWhenNoEnemyIsLeft) {
    start_story_at(1, 5);
    // A single enemy in the list keeps the boss stage running.
    list_append(LIST_ENEMIES, KIND_ENEMY);
    run_frames(1);
    EXPECT_EQ(gs().scene_state, SCENE_STATE_RUN);
    list_free(LIST_ENEMIES);
    run_frames(1);
    // The stage clears on the first frame after the enemy list is empty, and the player is made
    // immune.
    EXPECT_EQ(gs().scene_state, STORY_STATE_CLEAR);
    EXPECT_TRUE(find_player(1)->immune);
}

TEST_F(StoryProgress, TheRivalMustLeaveTheFieldBeforeTheLastWorldsBossStageClears) {
    start_story_at(5, 5);
    list_free(LIST_ENEMIES);
    // On 5-5 player 4 stands on the field, and while it does the clear does not come, even with no
    // enemies.
    ASSERT_NE(find_player(4), nullptr);
    run_frames(30);
    EXPECT_EQ(gs().scene_state, SCENE_STATE_RUN);
    list_remove(LIST_PLAYERS, find_player(4));
    // Removing player 4 and freeing the computer brain list lets the clear come on the next frame.
    list_free(LIST_COM_BRAINS);
    run_frames(1);
    EXPECT_EQ(gs().scene_state, STORY_STATE_CLEAR);
}

TEST_F(StoryProgress, TheTimeBonusPaysTenPointsPerWholeSecondToStandingHumans) {
    struct Case {
        int frames_left;
        int bonus;
    };
    // Frames left become whole seconds times ten: 3599 and 3540 frames give 59 seconds, so 590; 60
    // frames give 10; 59 frames and 0 frames give nothing.
    const Case cases[] = {{59 * 60 + 59, 590}, {59 * 60, 590}, {60, 10}, {59, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames_left);
        SetUp();
        start_story_at(1, 1, 2);
        find_player(2)->hp = 0;
        gs().clock_elapsed = gs().clock_limit - c.frames_left;
        add_time_bonus();
        EXPECT_EQ(profile_get(1, STAT_SCORE), c.bonus);
        EXPECT_EQ(profile_get(2, STAT_SCORE), 0);
        // The bonus also sets chain_window to 1 for the paid player and leaves it at 0 for the
        // fallen one.
        EXPECT_EQ(gs().chain_window[1], 1);
        EXPECT_EQ(gs().chain_window[2], 0);
        TearDown();
    }
}

TEST_F(StoryProgress, ClearingTheLastStageOfWorldFourShowsTheCongratulations) {
    start_story_at(4, 5);
    gs().scene_state = STORY_STATE_CLEAR;
    run_until_state(SCENE_CONGRATULATIONS, SCENE_STATE_RUN);
    ASSERT_EQ(gs().scene_state, SCENE_STATE_RUN);
    EXPECT_TRUE(text_shown("CONGRATULATION!!"));
    // The congratulations screen shows exactly one picture, of 177 by 195 pixels at y 150, and
    // clears the world to 0.
    ASSERT_EQ(gs().pictures.size(), 1u);
    const ScreenPicture& picture = gs().pictures.front();
    EXPECT_EQ(picture.width, 177);
    EXPECT_EQ(picture.height, 195);
    EXPECT_EQ(picture.y, 150);
    EXPECT_EQ(gs().world, 0);
}

} // namespace
