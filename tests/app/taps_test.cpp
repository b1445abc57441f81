// Key and pad presses shorter than a frame, sent the way the devices send them.
#include "app/frame_loop.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <vector>

namespace {

constexpr int KEY_Z = 44, KEY_ESCAPE = 1;

struct KeyEvent {
    int code;
    bool down;
};

class Taps : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_kit_started();
        kit::script_clear();
        game_state_destroy();
        input_create();
    }
    void TearDown() override {
        // Let go of everything and let the next frame forget the presses.
        for (int code : {KEY_Z, KEY_ESCAPE}) kit::test_push_key_event(code, false);
        kit::process_messages();
        kit::script_clear();
        input_destroy();
    }
    // The input steps of one frame, after the events came in.
    static void frame() {
        kit::process_messages();
        input_poll();
        input_count();
    }
};

} // namespace

TEST_F(Taps, KeyEventsBetweenFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<KeyEvent>> frames; // the events before each frame
        std::vector<int> held;                     // the bomb action's held count after it
    };
    const Case cases[] = {
        {"tap inside one frame", {{{KEY_Z, true}, {KEY_Z, false}}, {}, {}}, {1, 0, 0}},
        {"two taps inside one frame",
         {{{KEY_Z, true}, {KEY_Z, false}, {KEY_Z, true}, {KEY_Z, false}}, {}},
         {1, 0}},
        {"held over frames", {{{KEY_Z, true}}, {}, {}, {{KEY_Z, false}}, {}}, {1, 2, 3, 0, 0}},
        {"let go and pressed again inside a frame",
         {{{KEY_Z, true}}, {{KEY_Z, false}, {KEY_Z, true}}, {}, {{KEY_Z, false}}},
         {1, 2, 3, 0}},
        {"pressed, let go in the next frame", {{{KEY_Z, true}}, {{KEY_Z, false}}, {}}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        input_create();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const KeyEvent& e : c.frames[f]) kit::test_push_key_event(e.code, e.down);
            frame();
            EXPECT_EQ(input_held(1, ACTION_BOMB), c.held[f]) << c.name << ", frame " << f + 1;
        }
    }
}

TEST_F(Taps, PadTapAndScriptTogether) {
    kit::test_press_pad_bits(2, 0x10);
    frame();
    EXPECT_EQ(input_held(2, ACTION_BOMB), 1);
    frame();
    EXPECT_EQ(input_held(2, ACTION_BOMB), 0);
    // The script still holds keys and pads off screen, beside the devices.
    kit::script_set_key(KEY_Z, true);
    kit::script_set_pad(2, 0x20);
    kit::test_press_pad_bits(2, 0x10);
    frame();
    frame();
    EXPECT_EQ(input_held(1, ACTION_BOMB), 2);
    EXPECT_EQ(input_held(2, ACTION_PUNCH), 2);
    EXPECT_EQ(input_held(2, ACTION_BOMB), 0);
}

class EscapeTap : public GameFixture {};

TEST_F(EscapeTap, EndsTheFrameLoop) {
    EXPECT_TRUE(run_frame(FrameDraw::No));
    kit::test_push_key_event(KEY_ESCAPE, true);
    kit::test_push_key_event(KEY_ESCAPE, false);
    EXPECT_FALSE(run_frame(FrameDraw::No));
    EXPECT_TRUE(run_frame(FrameDraw::No));
}
