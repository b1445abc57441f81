/*
 * Tests how the roster turns slot modes and the current scene into player profiles, and how
 * scoring, chain windows and the miss penalty change those profiles. Each test reads and writes
 * the shared game state that the fixture provides, then checks profile stats through profile_get.
 */
#include "app/scenes.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "tests/support/game_fixture.h"

using Roster = GameFixture;

TEST_F(Roster, BattleProfilesFollowTheSlots) {
    GameState* gs = game_state();
    gs->scene = SCENE_BATTLE;
    // Slots 1, 2 and 4 are not OFF, so three profiles are expected; index 0 is OFF here in every
    // case.
    gs->settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_OFF, SLOT_MAN};
    roster_refresh(0);
    ASSERT_EQ(gs->profiles.size(), 3u);
    EXPECT_EQ(profile_get(2, STAT_KIND), SLOT_COM);
    EXPECT_EQ(profile_get(2, STAT_LIVES), 2);
    EXPECT_EQ(profile_get(1, STAT_SWITCH), 0); // no switch in battle
    // Slot 3 is OFF and has no profile, so profile_get answers -1 instead of a stat.
    EXPECT_EQ(profile_get(3, STAT_LIVES), -1);
    // Switching MAN to COM without passing OFF keeps the profile and its kind.
    profile_set(7, 1, STAT_FIRE);
    gs->scene = SCENE_BATTLE;
    gs->settings.slot_modes[1] = SLOT_COM;
    roster_refresh(0);
    EXPECT_EQ(profile_get(1, STAT_FIRE), 7);
    EXPECT_EQ(profile_get(1, STAT_KIND), SLOT_MAN);
}

// A rebuild followed by a refresh must not add a second profile for the same slot.
TEST_F(Roster, RebuildThenRefreshKeepsOneProfilePerSlot) {
    GameState* gs = game_state();
    gs->settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF};
    gs->scene = SCENE_TITLE;
    roster_refresh(0);
    ASSERT_TRUE(gs->profiles.empty());
    gs->scene = SCENE_STORY;
    roster_rebuild();
    roster_refresh(0);
    int slot1 = 0;
    for (const PlayerProfile& p : gs->profiles) slot1 += p.slot == 1;
    EXPECT_EQ(slot1, 1);
    EXPECT_EQ(gs->profiles.size(), 2u);
}

TEST_F(Roster, StoryStartGivesPlayerTwoAWaitingProfile) {
    start_story(1);
    GameState* gs = game_state();
    // Stops at the first frame in FADE_IN, or after 80 frames at most, so the checks see the
    // story's opening state.
    for (int i = 0; i < 80 && gs->scene_state != SCENE_STATE_FADE_IN; ++i) run_frames(1);
    ASSERT_EQ(gs->scene, SCENE_STORY);
    EXPECT_EQ(gs->world, 1);
    EXPECT_EQ(profile_get(1, STAT_LIVES), 2);
    EXPECT_EQ(profile_get(2, STAT_LIVES), -1);
    EXPECT_EQ(profile_get(1, STAT_SWITCH), 3);
}

TEST_F(Roster, ScoreChainAndMissPenalty) {
    GameState* gs = game_state();
    gs->scene = SCENE_BATTLE;
    roster_refresh(0);
    add_score(1, 100, nullptr);
    // No profile exists for player 9, so this score lands nowhere and player 1 keeps exactly 100.
    add_score(9, 100, nullptr); // ignored
    EXPECT_EQ(profile_get(1, STAT_SCORE), 100);
    EXPECT_EQ(gs->chain_window[1], 1);
    // Thirty decay steps bring player 1's chain window from 1 back to 0.
    for (int i = 0; i < 30; ++i) chain_decay();
    EXPECT_EQ(gs->chain_window[1], 0);
    profile_set(4, 1, STAT_SPEED);
    profile_set(1, 1, STAT_KICK);
    // The expectations trace the penalty: speed drops from 4 to 3 and kick from 1 to 0.
    apply_miss_penalty(1);
    EXPECT_EQ(profile_get(1, STAT_SPEED), 3);
    EXPECT_EQ(profile_get(1, STAT_KICK), 0);
    // A stat index with no meaning reads as -1.
    EXPECT_EQ(profile_get(1, 99), -1);
}
