// Drawing only reads the game: a long run dumped with every frame drawn and with only a few
// drawn must give the same dumps and the same pictures of those few, byte for byte.
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"
#include "tools/sim/sim_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int KEY_Z = 44;
constexpr int KEY_X = 45;
constexpr int KEY_M = 50;
constexpr int KEY_F1 = 59;
constexpr int WALK_KEYS[] = {205, 208, 203, 200}; // right, down, left, up
constexpr int STORY_FRAMES = 1200;
constexpr int BATTLE_FRAMES = 1800;
constexpr int DUMP_EVERY = 10;
// Pictures at the fades, the story stage, the pause menu and the battle with its debug view.
constexpr int SHOT_EVERY = 150;

struct RunRecord {
    std::vector<std::string> dumps;
    std::vector<std::string> pictures; // PNG files of the shot frames
    std::vector<int> scenes_running;   // the scene of each dump taken in a scene's run state
    int next_random = -1;              // the generator's next number once the run is over
};

// Player 1 walks a square, lays a bomb every 50 frames and opens and closes the pause menu.
void story_keys(int t) {
    kit::script_set_key(WALK_KEYS[(t / 40) % 4], true);
    if (t % 50 == 0) kit::script_set_key(KEY_Z, true);
    if (t == 600 || t == 640) kit::script_set_key(KEY_M, true);
    if (t == 700) kit::script_set_key(KEY_X, true);
}

std::string picture_of_this_frame() {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tarvo-drawing-" + std::to_string(::getpid()) + ".png");
    if (!kit::save_screenshot(file.string())) return {};
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    return bytes;
}

// A battle of four computer players with a short clock, so the closing spiral falls too.
void start_com_battle() {
    GameSettings s;
    s.time_limit = 3900;
    s.sudden_death = true;
    s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_COM, SLOT_COM, SLOT_COM};
    copy_settings_in(s);
    start_battle("stage_1");
}

// The title, a story game chosen with the bomb key on its first entry, then the battle.
// Every frame is drawn, or only the shot frames, as the simulator does.
RunRecord scripted_run(bool draw_all) {
    ensure_kit_started();
    game_reset_all();
    kit::script_clear();
    kit::seed_random(777);
    game_startup();
    RunRecord run;
    int story_start = 0;
    const int last = 4000;
    for (int frame = 1; frame <= last; ++frame) {
        const GameState& gs = *game_state();
        kit::script_clear();
        if (gs.scene == SCENE_TITLE && frame % 2 == 0) kit::script_set_key(KEY_Z, true);
        if (gs.scene == SCENE_STORY && story_start == 0) story_start = frame;
        if (story_start > 0 && frame - story_start < STORY_FRAMES) story_keys(frame - story_start);
        if (story_start > 0 && frame - story_start == STORY_FRAMES) start_com_battle();
        if (story_start > 0 && frame - story_start == STORY_FRAMES + 10)
            kit::script_set_key(KEY_F1, true);
        if (story_start > 0 && frame - story_start > STORY_FRAMES + BATTLE_FRAMES) break;
        const bool shot = frame % SHOT_EVERY == 0;
        run_frame(draw_all || shot ? FrameDraw::Yes : FrameDraw::No);
        if (shot) run.pictures.push_back(picture_of_this_frame());
        if (frame % DUMP_EVERY != 0) continue;
        run.dumps.push_back(dump_frame(frame));
        if (gs.scene_state == SCENE_STATE_RUN) run.scenes_running.push_back(gs.scene);
    }
    run.next_random = kit::random(1 << 30);
    kit::script_clear();
    game_reset_all();
    return run;
}

bool ran(const RunRecord& run, int scene) {
    int n = 0;
    for (int s : run.scenes_running) n += s == scene;
    return n > 50; // several hundred frames of it
}

} // namespace

TEST(Drawing, RunsDrawnOrNotDumpAndShootTheSame) {
    const RunRecord drawn = scripted_run(true);
    const RunRecord undrawn = scripted_run(false);
    ASSERT_TRUE(ran(drawn, SCENE_STORY));
    ASSERT_TRUE(ran(drawn, SCENE_BATTLE));
    ASSERT_EQ(drawn.dumps.size(), undrawn.dumps.size());
    for (std::size_t i = 0; i < drawn.dumps.size(); ++i)
        ASSERT_EQ(drawn.dumps[i], undrawn.dumps[i]) << "dump " << i;
    EXPECT_EQ(drawn.next_random, undrawn.next_random);
    ASSERT_EQ(drawn.pictures.size(), undrawn.pictures.size());
    for (std::size_t i = 0; i < drawn.pictures.size(); ++i) {
        EXPECT_FALSE(drawn.pictures[i].empty());
        EXPECT_TRUE(drawn.pictures[i] == undrawn.pictures[i])
            << "picture of frame " << (i + 1) * SHOT_EVERY;
    }
}
