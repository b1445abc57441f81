// The computer players' pass of a frame, four players of one strength in a battle on the
// usual arena, frames run without drawing. Each iteration is one frame; its time is the
// pass alone, as the pass measures it, so the mean is the think time per frame. The worst
// pass is given in wall time and in the thread's CPU time, which preemption on a busy
// machine does not stretch.
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "bench/bench_support.h"
#include "com/com.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "net/rollback.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

void start_four_player_battle(int strength, unsigned round) {
    fresh_game();
    kit::seed_random(round);
    GameSettings s;
    s.win_count = 1;
    s.com_strength = strength;
    s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_COM, SLOT_COM, SLOT_COM};
    copy_settings_in(s);
    start_battle("stage_1");
}

void BM_ComPass(benchmark::State& state) {
    const int strength = static_cast<int>(state.range(0));
    unsigned round = 1;
    start_four_player_battle(strength, round);
    std::int64_t worst = 0;
    std::int64_t worst_cpu = 0;
    int passes = com_last_think().passes;
    for (auto _ : state) {
        // A round that has ended starts again with the next seed.
        while (game_state()->scene != SCENE_BATTLE) start_four_player_battle(strength, ++round);
        run_frame(FrameDraw::No);
        const ThinkSample think = com_last_think();
        const bool new_pass = think.passes != passes;
        const std::int64_t ns = new_pass ? think.nanoseconds : 0;
        passes = think.passes;
        worst = std::max(worst, ns);
        if (new_pass) worst_cpu = std::max(worst_cpu, think.cpu_nanoseconds);
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
    state.counters["worst_ms"] = static_cast<double>(worst) / 1e6;
    state.counters["worst_cpu_ms"] = static_cast<double>(worst_cpu) / 1e6;
    state.counters["rounds"] = round;
}
BENCHMARK(BM_ComPass)
    ->ArgName("strength")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(100000)
    ->Unit(benchmark::kMicrosecond);

// The largest sum of any run of consecutive values of the given length.
std::int64_t largest_run_sum(const std::vector<std::int64_t>& values, std::size_t run) {
    std::int64_t sum = 0;
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i >= run) sum -= values[i - run];
        largest = std::max(largest, sum);
    }
    return largest;
}

// The worst pass without the machine's noise. The frames are seeded, so every replay of them
// gives each pass the same work; a pass's cost is the least CPU time it took in any replay,
// and the worst of those is the think time the player's code itself needs at most. The raw
// worst of all replays is given beside it, and the dearest run of consecutive passes that a
// rollback of the longest window plays again.
void BM_ComPassReplayed(benchmark::State& state) {
    const int strength = static_cast<int>(state.range(0));
    constexpr int FRAMES = 100000;
    constexpr int REPLAYS = 5;
    std::vector<std::int64_t> least(FRAMES, INT64_MAX);
    std::int64_t raw_worst = 0;
    std::int64_t spent = 0;
    for (auto _ : state) {
        spent = 0;
        for (int replay = 0; replay < REPLAYS; ++replay) {
            unsigned round = 1;
            start_four_player_battle(strength, round);
            int passes = com_last_think().passes;
            for (std::size_t f = 0; f < least.size(); ++f) {
                while (game_state()->scene != SCENE_BATTLE)
                    start_four_player_battle(strength, ++round);
                run_frame(FrameDraw::No);
                const ThinkSample think = com_last_think();
                const std::int64_t cpu = think.passes != passes ? think.cpu_nanoseconds : 0;
                passes = think.passes;
                least[f] = std::min(least[f], cpu);
                raw_worst = std::max(raw_worst, cpu);
                spent += cpu;
            }
        }
        state.SetIterationTime(static_cast<double>(spent) / 1e9);
    }
    state.counters["worst_cpu_ms"] =
        static_cast<double>(*std::max_element(least.begin(), least.end())) / 1e6;
    state.counters["raw_worst_cpu_ms"] = static_cast<double>(raw_worst) / 1e6;
    state.counters["mean_cpu_us"] = static_cast<double>(spent) / 1e3 / (FRAMES * REPLAYS);
    const auto window = static_cast<std::size_t>(RollbackConfig{}.max_prediction);
    state.counters["worst_rollback_cpu_ms"] =
        static_cast<double>(largest_run_sum(least, window)) / 1e6;
}
BENCHMARK(BM_ComPassReplayed)
    ->ArgName("strength")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
