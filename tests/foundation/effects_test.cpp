#include "app/debug.h"
#include "app/events.h"
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"
#include "ui/hud.h"
#include "ui/texts.h"

#include <vector>

TEST(Shake, TriangleWaveOfAmplitude7Period12) {
    const int expected[12] = {0, 2, 4, 7, 4, 2, 0, -2, -4, -7, -4, -2};
    for (int t = 0; t < 24; ++t) EXPECT_EQ(shake_wave(7, 12, t), expected[t % 12]) << t;
    // A period too short to have quarters stands still instead of dividing by zero.
    for (int period : {0, 1, 2, 3}) EXPECT_EQ(shake_wave(5, period, 1), 0);
}

TEST(Clock, Formatting) {
    struct Case {
        int seconds_left;
        const char* text;
    } cases[] = {{10, "0:10"}, {9, "0:09"}, {61, "1:01"}, {0, "0:00"}, {180, "3:00"}};
    for (const Case& c : cases) EXPECT_EQ(clock_text(c.seconds_left * 60, 0), c.text);
    // Part of a second left still shows the whole seconds only.
    EXPECT_EQ(clock_text(10800, 10800 - 59), "0:00");
}

TEST(FramePacing, WindowAndDelays) {
    FrameRate m{};
    m = frame_rate_step(m, 1000);
    EXPECT_EQ(m.window_start, 1000);
    EXPECT_EQ(m.frames, 1);
    EXPECT_EQ(pacing_delay(m, 1004), 12); // target 1016
    // A late frame is made up by the following ones.
    m = frame_rate_step(m, 1030);
    EXPECT_EQ(pacing_delay(m, 1030), 3); // target 1033
    EXPECT_LE(pacing_delay(m, 1040), 0);
    // The 60th frame closes the window and measures it.
    m.frames = 60;
    m = frame_rate_step(m, 2000);
    EXPECT_FLOAT_EQ(m.fps, 60.0f);
    EXPECT_EQ(m.window_start, 2000);
    EXPECT_EQ(m.frames, 1);
    EXPECT_EQ(pacing_delay(m, 2000), 16);
}

using Effects = GameFixture;

TEST_F(Effects, TimedEventWithDueNFiresOnTheNPlusFirstAdvance) {
    static int fired = 0;
    fired = 0;
    schedule_event(3, [] { ++fired; });
    for (int i = 1; i <= 3; ++i) {
        advance_events();
        EXPECT_EQ(fired, 0) << i;
    }
    advance_events();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(pending_events(), 0);
    // An action that clears the list under the walk stops the walk safely.
    schedule_event(0, [] { clear_events(); });
    schedule_event(0, [] { ++fired; });
    advance_events();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(pending_events(), 0);
}

TEST_F(Effects, TextLifetimeCountsTheFrameOfItsCreation) {
    run_until_scene_runs();
    ASSERT_NE(add_text(make_text("HELLO", -1, -1, 60, 0xFFFFFF, 0, 300)), nullptr);
    auto shown = [] {
        for (const ScreenText& t : game_state()->texts)
            if (std::string(t.text) == "HELLO") return true;
        return false;
    };
    int frames_drawn = 0;
    while (shown() && frames_drawn < 400) {
        run_frames(1); // each frame updates, then draws the texts that remain
        if (shown()) ++frames_drawn;
    }
    // The first update after its creation counts its first frame: drawn in 300 frames.
    EXPECT_EQ(frames_drawn, 300);
}

TEST_F(Effects, BlinkPeriod3ShowsFourFramesThenHidesTwo) {
    ScreenText t = make_text("HURRY", 0, 0, 20, 0xFFFFFF, -1, 300);
    t.blink_period = 3;
    ASSERT_NE(add_text(std::move(t)), nullptr);
    // What the text drawing itself shows at each age.
    kit::record_layout(true);
    std::vector<bool> visible;
    for (int age = 0; age < 12; ++age) {
        game_state()->texts.back().age = age;
        kit::clear_screen();
        draw_texts();
        const std::vector<kit::DrawnText>& drawn = kit::drawn_layout().texts;
        visible.push_back(!drawn.empty() && drawn.back().text == "HURRY");
    }
    kit::record_layout(false);
    const std::vector<bool> expected = {true, true, true, true, false, false,
                                        true, true, true, true, false, false};
    EXPECT_EQ(visible, expected);
    // A text that lives forever never ages, so it never blinks off.
    ASSERT_NE(add_text(make_text("FOREVER", 0, 0, 20, 0xFFFFFF, -1, -1)), nullptr);
    run_frames(10);
    EXPECT_EQ(game_state()->texts.back().age, 0);
}

TEST_F(Effects, SlideMoverStopsAtItsTarget) {
    ScreenText t = make_text("X", 0, 100, 20, 0xFFFFFF, -1, 300);
    t.move_direction = MOVE_RIGHT;
    t.move_speed = 2;
    t.target_x = 5;
    for (int i = 0; i < 5; ++i) slide_mover(t);
    EXPECT_EQ(t.x, 5);
    t.move_direction = MOVE_UP;
    t.target_y = 97;
    slide_mover(t);
    slide_mover(t);
    EXPECT_EQ(t.y, 97);
}

TEST_F(Effects, FadeOutThenBlackThenFadeIn) {
    GameState* gs = game_state();
    // Frame 1 starts the fade-out of the title change; record the opacities drawn.
    std::vector<int> alphas;
    for (int i = 0; i < 240; ++i) {
        run_frames(1);
        alphas.push_back(gs->fade_last_alpha);
    }
    // Fade-out: 255 / 60 per frame, reaching 255 after 60 frames, then black throughout
    // the set-up (whose reset gives a fade of length 0 that counts as complete).
    EXPECT_EQ(alphas[0], 4);
    EXPECT_EQ(alphas[29], 127);
    EXPECT_EQ(alphas[59], 255);
    for (int i = 60; i < 142; ++i) EXPECT_EQ(alphas[i], 255) << i;
    // Fade-in from frame 143: the overlay thins to 0.
    EXPECT_EQ(alphas[142], 251);
    EXPECT_EQ(alphas[201], 0);
    EXPECT_EQ(alphas[239], 0);
}

TEST_F(Effects, DebugToggleFlipsOncePerPressAndTextsLastOneFrame) {
    run_until_scene_runs();
    hold_keys({59}, 20);
    EXPECT_TRUE(debug_on());
    run_frames(1); // released
    hold_keys({59}, 1);
    EXPECT_FALSE(debug_on());
    debug_text(5, 10, 10, "line");
    debug_text(101, 10, 10, "ignored");
    EXPECT_STREQ(game_state()->debug_texts[5].text, "line");
    run_frames(1);
    EXPECT_STREQ(game_state()->debug_texts[5].text, "");
}

TEST_F(Effects, EscapeEndsTheLoopInAnyScene) {
    kit::script_set_key(1, true);
    EXPECT_FALSE(run_frame(FrameDraw::No));
    kit::script_set_key(1, false);
    EXPECT_TRUE(run_frame(FrameDraw::No));
}
