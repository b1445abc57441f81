// The simulator's input script, played frame by frame from a script of about 10 MB.
#include "tools/sim/sim_args.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 600,000 lines of short key presses and pad words, one every few frames, with a few long
// holds: about 10 MB of text.
std::vector<ScriptLine> big_script() {
    std::string text;
    for (int i = 0; i < 600000; ++i) {
        const int from = 1 + i * 3;
        text += std::to_string(from) + "-" + std::to_string(from + (i % 1000 == 0 ? 5000 : 2));
        text += i % 2 ? " key 44\n" : " pad 2 0x10\n";
    }
    std::vector<ScriptLine> lines;
    std::string error;
    parse_script(text, lines, error);
    return lines;
}

void BM_ScriptFrame(benchmark::State& state) {
    static const std::vector<ScriptLine> lines = big_script();
    ScriptCursor cursor(lines);
    int frame = 0;
    for (auto _ : state) {
        if (++frame > 1800000) {
            state.PauseTiming();
            cursor = ScriptCursor(lines);
            frame = 1;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(cursor.held_at(frame).size());
    }
}
BENCHMARK(BM_ScriptFrame);

} // namespace
