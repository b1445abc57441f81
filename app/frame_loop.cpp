/*
 * Runs the game one frame at a time: game_startup loads the assets and creates the state, and each
 * run_frame opens the frame (window messages, clearing the screen, the quit prompt's key, the rate
 * meter), then either only draws while the quit prompt holds play or updates and draws the whole
 * frame, and finally presents and sleeps to keep 60 frames a second. The rate meter in g_rate is
 * both the shown rate and the pacing clock. game_reset_all tears down everything game_startup
 * made, so a later start begins as a new process would.
 */
#include "app/frame_loop.h"

#include "actors/world.h"
#include "app/assets.h"
#include "app/debug.h"
#include "app/events.h"
#include "app/options.h"
#include "app/quit_prompt.h"
#include "app/scenes.h"
#include "enemies/enemies.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_layouts.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/hud.h"
#include "ui/menu.h"
#include "ui/texts.h"

#include <memory>

namespace {

std::unique_ptr<FrameRate> g_rate;
bool g_last_held = false;
bool g_replay_mark = false;

// The mark in the bottom-left corner while a replay plays.
void draw_replay_mark() {
    if (!g_replay_mark) return;
    const char* text = tr(T_REPLAY);
    draw_status_band(456);
    kit::fill_circle(12, 467, 5, kit::rgb(255, 64, 64));
    kit::draw_default_string(22, 458, text, kit::rgb(255, 255, 255));
}

} // namespace

FrameRate frame_rate_step(FrameRate meter, int now) {
    // The first call of a window takes now as its start.
    if (meter.frames == 0) meter.window_start = now;
    if (meter.frames == 60) {
        // Measured over the last 60 frames: 1000 ms for 60 frames gives 16.67 ms per frame and 60
        // frames a second.
        const double per_frame = (now - meter.window_start) / 60.0;
        meter.fps = per_frame > 0 ? static_cast<float>(1000.0 / per_frame) : 0.0f;
        meter.window_start = now;
        meter.frames = 0;
    }
    ++meter.frames;
    return meter;
}

int pacing_delay(const FrameRate& meter, int now) {
    // The time left until frame n of the window is due at n*1000/60 ms after its start: 30 frames,
    // a start at 1000 and now at 1480 give 500 + 1000 - 1480 = 20 ms to wait.
    return meter.frames * 1000 / 60 + meter.window_start - now;
}

const FrameRate& frame_rate() {
    static const FrameRate none{};
    return g_rate ? *g_rate : none;
}

void game_startup() {
    load_images();
    load_sounds();
    g_rate = std::make_unique<FrameRate>();
    input_create();
    game_state_create();
    clear_occupancy();
    const GameState* gs = game_state();
    load_stage_layout(gs ? gs->world : 0, gs ? gs->stage : 0, gs ? gs->variant : 0);
    stage_setup();
    menu_create();
}

void game_reset_all() {
    free_all_lists();
    // The field keeps the last stage's grids otherwise, and a game begun afresh (a replay,
    // a network match) must start from the same state as one in a new process.
    field_reset();
    set_current_layout_index(0);
    reset_bullets();
    clear_events();
    menu_destroy();
    quit_prompt_reset();
    game_state_destroy();
    input_destroy();
    // Without the meter frame_rate returns zeros and frame_show no longer waits.
    g_rate.reset();
}

bool frame_open(FrameDraw draw) {
    if (kit::process_messages() != 0) return false;
    if (draw == FrameDraw::Yes && kit::clear_screen() != 0) return false;
    std::array<std::uint8_t, 256> keys{};
    // A failed keyboard read counts as no escape.
    const bool escape = kit::read_keyboard(keys) == 0 && keys[1];
    if (!quit_prompt_escape(escape)) return false;
    if (g_rate) *g_rate = frame_rate_step(*g_rate, kit::now_ms());
    return true;
}

bool frame_update(const InputWords& words) {
    // The texts of the frame before were shown (or skipped) by now.
    clear_debug_texts();
    input_apply(words);
    advance_events();
    input_count();
    const int result = scene_step();
    const bool menu_open = menu_update(result);
    // The menu sees the result before the quit check, and the world does not move while the menu
    // is open or the scene asks for a freeze.
    if (result & RESULT_QUIT) return false;
    if (!menu_open && !(result & RESULT_FREEZE)) world_update();
    settle_fade();
    return true;
}

void frame_draw() {
    world_draw();
    if (menu_is_open()) menu_draw();
    draw_pictures();
    draw_hud();
    draw_texts();
    draw_popups();
    draw_clock();
    draw_debug_texts();
    draw_fade();
    const int size = kit::default_font_size();
    // The overlay is drawn at size 15 and the previous size comes back at the end.
    kit::set_default_font_size(15);
    if (option(OPTION_SHOW_TIMES)) {
        char rate[32];
        format_text(rate, sizeof rate, "%.1f", g_rate ? static_cast<double>(g_rate->fps) : 0.0);
        kit::draw_default_string(494, 455, rate, kit::rgb(0, 255, 0));
    }
    draw_replay_mark();
    draw_quit_prompt();
    kit::set_default_font_size(size);
}

bool frame_held(FrameDraw draw, const InputWords& words) {
    // A held frame is drawn and paced but never updated, and its words are not applied.
    g_last_held = quit_prompt_holds(words[1]);
    if (!g_last_held) return false;
    if (draw == FrameDraw::Yes) frame_draw();
    frame_show(draw);
    return true;
}

bool frame_was_held() {
    return g_last_held;
}

void set_replay_mark(bool on) {
    g_replay_mark = on;
}

void frame_show(FrameDraw draw) {
    if (draw == FrameDraw::Yes) kit::present();
    if (g_rate) {
        const int delay = pacing_delay(*g_rate, kit::now_ms());
        if (delay > 0) kit::delay_ms(delay);
    }
}

namespace {

bool play_and_show(FrameDraw draw, const InputWords& words) {
    if (frame_held(draw, words)) return true;
    if (!frame_update(words)) return false;
    if (draw == FrameDraw::Yes) frame_draw();
    frame_show(draw);
    return true;
}

} // namespace

bool run_frame(FrameDraw draw) {
    return frame_open(draw) && play_and_show(draw, input_read_devices());
}

// Plays the given words in place of the devices' input.
bool run_frame(FrameDraw draw, const InputWords& words) {
    return frame_open(draw) && play_and_show(draw, words);
}
