/*
 * Drives the real frame loop for tests: the platform layer is started off screen once per program
 * with scripted input, and each test then resets the game, clears the scripted keys, seeds the
 * random generator and starts the game. The helpers advance whole frames without drawing and count
 * them in frame.
 */
#include "tests/support/game_fixture.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"

void ensure_kit_started() {
    static bool started = false;
    if (started) return;
    kit::Options options;
    options.mode = kit::Mode::Offscreen;
    options.defer_pictures = true;
    // If init fails, started stays false, the assertion ends this call, and the next SetUp tries
    // again.
    started = kit::init(options);
    ASSERT_TRUE(started);
    kit::script_enable(true);
    set_data_dir(TARVO_DATA_DIR);
}

void GameFixture::SetUp() {
    ensure_kit_started();
    game_reset_all();
    kit::script_clear();
    // A fixed seed makes each run of a test play out the same way.
    kit::seed_random(12345);
    game_startup();
    frame = 0;
}

void GameFixture::TearDown() {
    kit::script_clear();
    game_reset_all();
}

void GameFixture::run_frames(int n) {
    for (int i = 0; i < n; ++i) {
        run_frame(FrameDraw::No);
        ++frame;
    }
}

void GameFixture::hold_keys(std::initializer_list<int> codes, int frames) {
    for (int code : codes) kit::script_set_key(code, true);
    run_frames(frames);
    for (int code : codes) kit::script_set_key(code, false);
}

void GameFixture::run_until_playing(int scene) {
    // At most 1500 frames are run; the assertion checks only the scene state, not which scene is
    // showing.
    for (int i = 0; i < 1500 &&
                    !(game_state()->scene == scene && game_state()->scene_state == SCENE_STATE_RUN);
         ++i)
        run_frames(1);
    ASSERT_EQ(game_state()->scene_state, SCENE_STATE_RUN);
}

void GameFixture::run_until_scene_runs(int limit) {
    for (int i = 0; i < limit; ++i) {
        const GameState* gs = game_state();
        // When the limit is reached without the run state, this returns without failing.
        if (gs && gs->scene_state == SCENE_STATE_RUN) return;
        run_frames(1);
    }
}
