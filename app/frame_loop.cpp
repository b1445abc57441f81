#include "app/frame_loop.h"

#include "actors/world.h"
#include "app/assets.h"
#include "app/debug.h"
#include "app/events.h"
#include "app/scenes.h"
#include "field/stage.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/hud.h"
#include "ui/menu.h"
#include "ui/texts.h"

#include <memory>

namespace {

std::unique_ptr<FrameRate> g_rate;

} // namespace

FrameRate frame_rate_step(FrameRate meter, int now) {
    if (meter.frames == 0) meter.window_start = now;
    if (meter.frames == 60) {
        const double per_frame = (now - meter.window_start) / 60.0;
        meter.fps = per_frame > 0 ? static_cast<float>(1000.0 / per_frame) : 0.0f;
        meter.window_start = now;
        meter.frames = 0;
    }
    ++meter.frames;
    return meter;
}

int pacing_delay(const FrameRate& meter, int now) {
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
    clear_events();
    menu_destroy();
    game_state_destroy();
    input_destroy();
    g_rate.reset();
}

namespace {

// Everything the frame shows, in layer order: the world, the open menu, the overlays with
// the fade last, and the measured rate on top.
void draw_frame() {
    world_draw();
    if (menu_is_open()) menu_draw();
    draw_pictures();
    draw_hud();
    draw_texts();
    draw_popups();
    draw_clock();
    draw_debug_texts();
    draw_fade();
    char rate[32];
    format_text(rate, sizeof rate, "%.1f", g_rate ? static_cast<double>(g_rate->fps) : 0.0);
    const int size = kit::default_font_size();
    kit::set_default_font_size(15);
    kit::draw_default_string(494, 455, rate, kit::rgb(0, 255, 0));
    kit::set_default_font_size(size);
    kit::present();
}

} // namespace

bool run_frame(FrameDraw draw) {
    const bool drawn = draw == FrameDraw::Yes;
    if (kit::process_messages() != 0) return false;
    if (drawn && kit::clear_screen() != 0) return false;
    input_poll();
    std::array<std::uint8_t, 256> keys{};
    if (kit::read_keyboard(keys) == 0 && keys[1]) return false;
    if (g_rate) *g_rate = frame_rate_step(*g_rate, kit::now_ms());
    advance_events();
    input_count();
    const int result = scene_step();
    const bool menu_open = menu_update(result);
    if (result & RESULT_QUIT) return false;
    if (!menu_open && !(result & RESULT_FREEZE)) world_update();
    settle_fade();
    if (drawn) draw_frame();
    clear_debug_texts();
    if (g_rate) {
        const int delay = pacing_delay(*g_rate, kit::now_ms());
        if (delay > 0) kit::delay_ms(delay);
    }
    return true;
}
