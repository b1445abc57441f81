// Player 1's keys through whole frames of the game: one command per press, the keys a
// layout ignores, suspension, Cancel and the Menu key, the pause menu and quitting.
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/ui/menu_fixture.h"

using MenuInput = MenuFixture;

TEST_F(MenuInput, AHeldKeyGivesOneCommandUntilReleased) {
    reach_title();
    hold_keys({KEY_DOWN}, 1100); // past the hold counter's limit of 1000
    EXPECT_EQ(cursor(), "battle");
    run_frames(1);
    press(KEY_DOWN);
    EXPECT_EQ(cursor(), "password");
}

TEST_F(MenuInput, ASecondKeyPressedWhileTheFirstIsHeldDoesNothing) {
    reach_title();
    kit::script_set_key(KEY_DOWN, true);
    run_frames(1);
    kit::script_set_key(KEY_OK, true);
    run_frames(5);
    kit::script_set_key(KEY_DOWN, false);
    run_frames(5);
    kit::script_set_key(KEY_OK, false);
    run_frames(1);
    EXPECT_EQ(cursor(), "battle");
    EXPECT_EQ(game_state()->scene_state, SCENE_STATE_RUN);
}

TEST_F(MenuInput, LeftOrRightHeldOnAListBlocksEveryKey) {
    reach_title();
    kit::script_set_key(KEY_LEFT, true);
    kit::script_set_key(KEY_OK, true);
    run_frames(3);
    EXPECT_EQ(cursor(), "story");
    kit::script_set_key(KEY_LEFT, false);
    run_frames(1); // OK, still held, is now seen as a fresh press
    EXPECT_EQ(cursor(), "story1P");
}

TEST_F(MenuInput, ASuspendedMenuTakesNoCommandAndDoesNotOpen) {
    reach_title();
    menu_suspend();
    press(KEY_DOWN);
    EXPECT_EQ(cursor(), "story");
    menu_close_current();
    run_frames(3);
    EXPECT_FALSE(menu_is_open());
    menu_resume();
    run_frames(1);
    EXPECT_TRUE(menu_is_open()); // a screen menu shows itself
    press(KEY_DOWN);
    EXPECT_EQ(cursor(), "battle");
}

TEST_F(MenuInput, CancelLeavesASubListButNotTheTitle) {
    reach_title();
    press(KEY_CANCEL);
    press(KEY_MENU);
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
    EXPECT_EQ(game_state()->scene_state, SCENE_STATE_RUN);
    EXPECT_TRUE(menu_is_open());
    press(KEY_OK);
    EXPECT_EQ(cursor(), "story1P");
    press(KEY_CANCEL);
    EXPECT_EQ(cursor(), "story");
}

TEST_F(MenuInput, CancelOnAScreenWithoutParentReturnsToTheTitle) {
    reach_title();
    for (int i = 0; i < 3; ++i) press(KEY_DOWN);
    press(KEY_OK);
    EXPECT_EQ(game_state()->scene, SCENE_CONFIG);
    run_until_menu_shows();
    EXPECT_EQ(menu_current_id(), MENU_CONFIG);
    press(KEY_CANCEL);
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
}

TEST_F(MenuInput, TheQuitItemEndsTheFrameLoop) {
    reach_title();
    for (int i = 0; i < 4; ++i) press(KEY_DOWN);
    EXPECT_EQ(cursor(), "end");
    kit::script_set_key(KEY_OK, true);
    EXPECT_TRUE(run_frame(FrameDraw::No));  // the item asks for the end ...
    EXPECT_FALSE(run_frame(FrameDraw::No)); // ... which the next scene step hands to the loop
}

class PauseMenu : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        GameSettings s;
        copy_settings_out(s);
        s.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF};
        copy_settings_in(s);
        start_battle("stage_1");
        run_until_menu_shows();
    }
    static std::string cursor_label() {
        const Menu* pause = menu_get(MENU_PAUSE);
        return pause && pause->cursor ? menu_item_label(*pause->cursor) : "";
    }
};

TEST_F(PauseMenu, OpensOnlyWithTheMenuKey) {
    ASSERT_EQ(game_state()->scene, SCENE_BATTLE);
    EXPECT_EQ(menu_current_id(), MENU_PAUSE);
    run_frames(5);
    EXPECT_FALSE(menu_is_open());
    press(KEY_MENU);
    EXPECT_TRUE(menu_is_open());
    EXPECT_EQ(cursor_label(), "つづける");
    press(KEY_MENU);
    EXPECT_FALSE(menu_is_open());
}

// Cancel and つづける both close the pause menu, and the closing press does not reach the
// game: player 1's input is swallowed for 18 frames, and the frame that ends the blank
// still shows nothing, so the held key is seen on the 19th frame after the close.
TEST_F(PauseMenu, ClosingSwallowsTheClosingPress) {
    for (int closing_key : {KEY_CANCEL, KEY_OK}) {
        SCOPED_TRACE(closing_key);
        press(KEY_MENU);
        ASSERT_TRUE(menu_is_open());
        kit::script_set_key(closing_key, true);
        run_frames(1);
        EXPECT_FALSE(menu_is_open());
        int frames_until_seen = 0;
        while (frames_until_seen < 30 && input_held(1, ACTION_PUNCH) == 0 &&
               input_held(1, ACTION_BOMB) == 0) {
            run_frames(1);
            ++frames_until_seen;
        }
        EXPECT_EQ(frames_until_seen, 19);
        kit::script_set_key(closing_key, false);
        run_frames(1);
        EXPECT_EQ(cursor_label(), "つづける"); // ready for the next pause
    }
}

TEST_F(PauseMenu, BackToTitleFromThePause) {
    press(KEY_MENU);
    press(KEY_DOWN);
    EXPECT_EQ(cursor_label(), "タイトルにもどる");
    press(KEY_OK);
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
}
