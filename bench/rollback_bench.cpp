// A rollback as a late input causes it: put back the moment 8 (or 16, the longest the
// prediction window allows) frames ago and play those frames again without drawing, in a
// four-player battle with three computer players.
#include "app/assets.h"
#include "app/checksum.h"
#include "app/frame_loop.h"
#include "app/game_start.h"
#include "app/snapshot.h"
#include "kit/kit.h"
#include "net/rollback.h"

#include <benchmark/benchmark.h>

namespace {

InputWords walking(int frame) {
    InputWords words{};
    words[1] =
        static_cast<InputWord>(1u << (frame / 30 % 4) | (frame % 90 == 0 ? 1u << ACTION_BOMB : 0u));
    return words;
}

void begin_battle() {
    kit::Options options;
    options.mode = kit::Mode::Offscreen;
    static const bool started = kit::init(options);
    benchmark::DoNotOptimize(started);
    set_data_dir(TARVO_DATA_DIR);
    GameStart start;
    start.kind = START_BATTLE;
    start.seed = 2026;
    start.settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_COM, SLOT_COM};
    begin_game(start);
}

// Puts back the moment `frames` frames ago and plays them again, as a late input does.
void roll_back(benchmark::State& state, int frames) {
    begin_battle();
    int frame = 0;
    for (; frame < 400; ++frame) frame_update(walking(frame));
    PlaySnapshot saved;
    save_play(saved);
    for (auto _ : state) {
        restore_play(saved);
        for (int f = 0; f < frames; ++f) frame_update(walking(frame + f));
    }
}

void BM_Rollback8(benchmark::State& state) {
    roll_back(state, 8);
}
BENCHMARK(BM_Rollback8)->Unit(benchmark::kMillisecond);

// The longest rollback the prediction window allows.
void BM_Rollback16(benchmark::State& state) {
    roll_back(state, RollbackConfig{}.max_prediction);
}
BENCHMARK(BM_Rollback16)->Unit(benchmark::kMillisecond);

// What every played frame adds under a session: saving the moment.
void BM_SaveMoment(benchmark::State& state) {
    begin_battle();
    for (int frame = 0; frame < 400; ++frame) frame_update(walking(frame));
    PlaySnapshot saved;
    for (auto _ : state) save_play(saved);
}
BENCHMARK(BM_SaveMoment)->Unit(benchmark::kMicrosecond);

void BM_Checksum(benchmark::State& state) {
    begin_battle();
    for (int frame = 0; frame < 400; ++frame) frame_update(walking(frame));
    for (auto _ : state) benchmark::DoNotOptimize(play_checksum());
}
BENCHMARK(BM_Checksum)->Unit(benchmark::kMicrosecond);

} // namespace
