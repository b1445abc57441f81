#include "actors/damage.h"
#include "actors/lists.h"
#include "app/events.h"
#include "app/scenes.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <string>

namespace {

class BattleFlow : public GameFixture {
  protected:
    void start_match(int win_count,
                     PerPlayer slots = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF}) {
        GameSettings s;
        s.win_count = win_count;
        s.slot_modes = slots;
        copy_settings_in(s);
        start_battle("stage_1");
        run_until_scene_runs(600);
        ASSERT_EQ(game_state()->scene, SCENE_BATTLE);
        ASSERT_EQ(game_state()->scene_state, SCENE_STATE_RUN);
    }
    void defeat(int number) {
        Entity* p = find_player(number);
        ASSERT_NE(p, nullptr);
        p->invuln = 0;
        hurt_player(*p, 1, KIND_FLAME);
    }
    bool text_shown(const std::string& text) {
        for (const ScreenText& t : game_state()->texts)
            if (text == shown_text(t)) return true;
        return false;
    }
    // Runs frames until the round has been decided (or a limit passes).
    void run_until_round_ends(int limit = 400) {
        for (int i = 0; i < limit && game_state()->scene_state == SCENE_STATE_RUN; ++i)
            run_frames(1);
    }
    int wins(int n) { return game_state()->settings.wins[static_cast<std::size_t>(n)]; }
};

} // namespace

TEST_F(BattleFlow, TwoFightersDownInOneFrameIsADraw) {
    start_match(2);
    defeat(1);
    defeat(2);
    run_until_round_ends();
    EXPECT_EQ(game_state()->scene_state, BATTLE_STATE_DRAW);
    run_frames(1);
    EXPECT_EQ(game_state()->scene_state, BATTLE_STATE_ROUND_FADE);
    EXPECT_TRUE(text_shown("DRAW！"));
    EXPECT_EQ(wins(1), 0);
    EXPECT_EQ(wins(2), 0);
}

TEST_F(BattleFlow, LastFighterIsImmuneAndWinsOnceTheLoserHasLeft) {
    start_match(2);
    defeat(1);
    run_frames(1);
    ASSERT_NE(find_player(2), nullptr);
    EXPECT_TRUE(find_player(2)->immune);
    // The defeated player is still playing out its defeat: no award yet.
    EXPECT_EQ(wins(2), 0);
    EXPECT_EQ(game_state()->scene_state, SCENE_STATE_RUN);
    run_until_round_ends();
    run_frames(1);
    EXPECT_EQ(wins(2), 1);
    EXPECT_EQ(wins(1), 0);
    // The next round starts from scratch with both players back.
    for (int i = 0; i < 800 && !(game_state()->scene_state == SCENE_STATE_RUN); ++i) run_frames(1);
    EXPECT_EQ(game_state()->scene, SCENE_BATTLE);
    EXPECT_NE(find_player(1), nullptr);
    EXPECT_FALSE(find_player(2)->immune);
}

TEST_F(BattleFlow, WinCountOneEndsTheMatchOnTheResultScreen) {
    start_match(1);
    defeat(2);
    for (int i = 0; i < 1200 && game_state()->scene != SCENE_BATTLE_RESULT; ++i) run_frames(1);
    ASSERT_EQ(game_state()->scene, SCENE_BATTLE_RESULT);
    run_until_scene_runs();
    EXPECT_TRUE(text_shown("1P WIN！"));
    EXPECT_EQ(wins(1), 1);
}

TEST_F(BattleFlow, TimeOutIsADrawThatNeverEndsTheMatch) {
    start_match(1);
    GameState* gs = game_state();
    gs->clock_elapsed = gs->clock_limit - 1;
    run_frames(2); // the last frame of the clock, then the time-up
    EXPECT_EQ(gs->scene_state, STORY_STATE_TIME_UP);
    run_frames(1);
    EXPECT_TRUE(text_shown("TIME OUT"));
    for (int i = 0; i < 800 && gs->scene_state != SCENE_STATE_RUN; ++i) run_frames(1);
    EXPECT_EQ(gs->scene, SCENE_BATTLE);
    EXPECT_EQ(wins(1) + wins(2), 0);
}

TEST_F(BattleFlow, HurryUpStartsWithOneMinuteLeft) {
    GameSettings s;
    s.time_limit = 7200;
    copy_settings_in(s);
    start_battle("stage_1");
    run_until_scene_runs(600);
    ASSERT_EQ(pending_events(), 1);
    for (int i = 0; i < 4000 && !text_shown("HURRY UP!"); ++i) run_frames(1);
    ASSERT_TRUE(text_shown("HURRY UP!"));
    const GameState* gs = game_state();
    // The event counts from the round's intro, one frame before the clock starts running.
    EXPECT_NEAR(gs->clock_limit - gs->clock_elapsed, 3600, 2);
}

TEST_F(BattleFlow, AMatchWithoutParticipantsDoesNotStart) {
    GameSettings s;
    s.slot_modes = {SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF};
    copy_settings_in(s);
    run_until_scene_runs();
    start_battle("stage_1");
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
}
