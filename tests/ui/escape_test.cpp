// Escape: a question during play, at once elsewhere, and a cancel during key capture.
#include "app/frame_loop.h"
#include "app/quit_prompt.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "tests/ui/menu_fixture.h"

#include <vector>

namespace {

// Scan code of Escape as given to the scripted keyboard.
constexpr int KEY_ESCAPE = 1;

class Escape : public MenuFixture {
  protected:
    // One press of a key: down for a frame, up for the next; false once the game has ended.
    bool tap(int code) {
        kit::script_set_key(code, true);
        const bool down = run_frame(FrameDraw::No);
        kit::script_set_key(code, false);
        // The release frame runs even if the press frame ended the game; tap is true only if both
        // frames went on.
        return run_frame(FrameDraw::No) && down;
    }
    // Story mode is started for one player; battle mode with slot 1 human and slot 2 computer.
    // Either way this waits for the run state.
    void reach_play(int scene) {
        reach_title();
        if (scene == SCENE_STORY) {
            start_story(1);
        } else {
            GameSettings s;
            s.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_OFF, SLOT_OFF};
            copy_settings_in(s);
            start_battle("stage_1");
        }
        run_until_playing(scene);
    }
};

} // namespace

TEST_F(Escape, DuringPlayItAsksAndOnlyYesQuits) {
    struct Case {
        const char* name;
        std::vector<int> answer; // the keys pressed once the question is up
        bool quits;
    };
    // Only moving to yes, by right or down, and then OK quits; OK on the first choice, cancel, a
    // second Escape, or going back to no all close the question and play goes on.
    const Case cases[] = {
        {"OK on the first choice, no", {KEY_OK}, false},
        {"cancel", {KEY_CANCEL}, false},
        {"Escape again", {KEY_ESCAPE}, false},
        {"right to yes, OK", {KEY_RIGHT, KEY_OK}, true},
        {"down to yes, OK", {KEY_DOWN, KEY_OK}, true},
        {"to yes and back, OK", {KEY_RIGHT, KEY_LEFT, KEY_OK}, false},
        {"to yes, cancel", {KEY_RIGHT, KEY_CANCEL}, false},
    };
    // Every case is played in both scenes, each from a fresh game.
    for (const int scene : {SCENE_STORY, SCENE_BATTLE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << ": " << c.name);
            SetUp();
            reach_play(scene);
            ASSERT_TRUE(tap(KEY_ESCAPE)) << "Escape alone never ends play";
            EXPECT_TRUE(quit_prompt_open());
            // The game stands still while it asks.
            const int elapsed = game_state()->clock_elapsed;
            run_frames(20);
            EXPECT_EQ(game_state()->clock_elapsed, elapsed);
            bool going = true;
            // Every key is still tapped after a frame has ended the game, and going stays false
            // from then on.
            for (int key : c.answer) going = tap(key) && going;
            // One more frame lets the last answer take effect before the result is checked.
            going = run_frame(FrameDraw::No) && going;
            EXPECT_EQ(going, !c.quits);
            EXPECT_FALSE(quit_prompt_open());
            if (!c.quits) {
                run_frames(10);
                EXPECT_GT(game_state()->clock_elapsed, elapsed) << "play goes on";
                EXPECT_EQ(game_state()->scene, scene);
            }
            TearDown();
        }
    }
}

TEST_F(Escape, OutsidePlayItQuitsAtOnce) {
    reach_title();
    for (const int menu : {MENU_TITLE, MENU_BATTLE_RULES, MENU_KEY_CONFIG, MENU_OPTIONS}) {
        SCOPED_TRACE(menu);
        // In every one of these menus Escape ends the game on its first frame, with no question
        // asked.
        menu_open(menu);
        EXPECT_FALSE(tap(KEY_ESCAPE));
        // Resetting the quit prompt lets the next menu be tried in the same run.
        quit_prompt_reset();
    }
}

TEST_F(Escape, DuringKeyCaptureItCancelsAndLeavesTheBindingsAsTheyWere) {
    reach_title();
    // The bindings are copied before capture so the cancel can be compared against them.
    const InputState before = *input_state();
    input_begin_capture(1);
    run_frames(70); // the capture's blank after it begins
    // Escape is never taken as a binding: it cancels.
    ASSERT_TRUE(tap(KEY_LEFT));
    run_frames(20);
    // Left was taken for the first action, so the capture has moved on to index 1.
    ASSERT_EQ(input_capture_index(), 1) << "the first action was bound to Left";
    // After the cancel every binding, including the one just set to Left, must match the copy
    // taken before the capture.
    ASSERT_TRUE(tap(KEY_ESCAPE)) << "the game goes on";
    EXPECT_EQ(input_capture_state(), 0);
    for (int a = 0; a < ACTION_COUNT; ++a) {
        const KeyBinding& was = before.players[1].bindings[static_cast<std::size_t>(a)];
        const KeyBinding& now = input_state()->players[1].bindings[static_cast<std::size_t>(a)];
        EXPECT_EQ(now.device, was.device) << a;
        EXPECT_EQ(now.code, was.code) << a;
    }
    // Escape held as a capture waits is not bound either.
    input_begin_capture(1);
    run_frames(70);
    // Escape is held down here rather than tapped.
    kit::script_set_key(KEY_ESCAPE, true);
    run_frame(FrameDraw::No);
    EXPECT_EQ(input_capture_state(), 0) << "its press cancelled";
    run_frames(5);
    kit::script_set_key(KEY_ESCAPE, false);
    // Once Escape is released, the up binding must still be code 200, so the held key was not
    // taken as a binding on later frames.
    EXPECT_EQ(input_state()->players[1].bindings[ACTION_UP].code, 200);
}
