// Whole frames of the real frame loop, headless: update, drawing off screen and overlays,
// and the same frames without drawing, as the simulator and the tests run them.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "bench/bench_support.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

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

// A battle of four computer players on the arena, started again whenever a match is over.
void start_com_battle() {
    fresh_game();
    GameSettings s;
    s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_COM, SLOT_COM, SLOT_COM};
    copy_settings_in(s);
    start_battle("stage_1");
    run_until_running();
}

void keep_battling(benchmark::State& state) {
    if (game_state()->scene == SCENE_BATTLE) return;
    state.PauseTiming();
    start_com_battle();
    state.ResumeTiming();
}

void com_battle(benchmark::State& state, FrameDraw draw) {
    start_com_battle();
    for (auto _ : state) {
        keep_battling(state);
        benchmark::DoNotOptimize(run_frame(draw));
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ComBattleUndrawn(benchmark::State& state) {
    com_battle(state, FrameDraw::No);
}
BENCHMARK(BM_ComBattleUndrawn)->Unit(benchmark::kMicrosecond);

void BM_ComBattleDrawn(benchmark::State& state) {
    com_battle(state, FrameDraw::Yes);
}
BENCHMARK(BM_ComBattleDrawn)->Unit(benchmark::kMicrosecond);

// The processor time this thread has spent, in microseconds: a frame's own cost, whatever
// else the machine runs.
double thread_micros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

// The game's whole frame, update and draw, timed one frame at a time: the median frame and
// the worst one of the run, in processor time and in wall time.
void BM_ComBattleFrameSpread(benchmark::State& state) {
    start_com_battle();
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        keep_battling(state);
        const double cpu_start = thread_micros();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(run_frame(FrameDraw::Yes));
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
        cpu.push_back(thread_micros() - cpu_start);
        wall.push_back(spent.count() * 1e6);
    }
    if (cpu.empty()) return;
    state.counters["median_cpu_us"] = median(cpu);
    state.counters["worst_cpu_us"] = *std::max_element(cpu.begin(), cpu.end());
    state.counters["median_wall_us"] = median(wall);
    state.counters["worst_wall_us"] = *std::max_element(wall.begin(), wall.end());
}
BENCHMARK(BM_ComBattleFrameSpread)
    ->UseManualTime()
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
