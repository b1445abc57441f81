// Whole frames of the real frame loop, headless: update, drawing off screen and overlays.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"

#include <benchmark/benchmark.h>

namespace {

void start_kit() {
    static bool started = false;
    if (started) return;
    kit::Options options;
    options.mode = kit::Mode::Offscreen;
    started = kit::init(options);
    kit::script_enable(true);
    set_data_dir(TARVO_DATA_DIR);
}

void fresh_game() {
    start_kit();
    game_reset_all();
    kit::script_clear();
    kit::seed_random(2026);
    game_startup();
}

void run_until_running() {
    for (int i = 0; i < 600 && game_state()->scene_state != SCENE_STATE_RUN; ++i)
        run_frame(FrameDraw::Yes);
}

void BM_TitleFrame(benchmark::State& state) {
    fresh_game();
    run_until_running();
    for (auto _ : state) benchmark::DoNotOptimize(run_frame(FrameDraw::Yes));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// A two-player battle round on the arena, both players walking and laying bombs.
void BM_BattleFrame(benchmark::State& state) {
    fresh_game();
    GameSettings s;
    s.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF};
    copy_settings_in(s);
    start_battle("stage_1");
    run_until_running();
    int frame = 0;
    for (auto _ : state) {
        // Player 1 walks back and forth and lays a bomb now and then; player 2 likewise.
        const bool right = (frame / 60) % 2 == 0;
        kit::script_clear();
        kit::script_set_key(right ? 205 : 203, true);
        if (frame % 90 == 0) kit::script_set_key(44, true);
        kit::script_set_pad(2, (right ? 0x2 : 0x4) | (frame % 90 == 45 ? 0x10 : 0));
        benchmark::DoNotOptimize(run_frame(FrameDraw::Yes));
        ++frame;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
