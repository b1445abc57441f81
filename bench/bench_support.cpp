/*
 * Starts the off-screen platform layer once, then gives each benchmark a game that is reset, has
 * an empty input script and is started with a fixed random seed.
 */
#include "bench/bench_support.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "kit/kit.h"

namespace {

void start_kit() {
    static bool started = false;
    if (started) return;
    kit::Options options;
    options.mode = kit::Mode::Offscreen;
    // If init fails, started stays false and the next call tries again.
    started = kit::init(options);
    kit::script_enable(true);
    set_data_dir(TARVO_DATA_DIR);
}

} // namespace

void fresh_game() {
    start_kit();
    game_reset_all();
    kit::script_clear();
    kit::seed_random(2026);
    game_startup();
}
