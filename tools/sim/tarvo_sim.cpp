// The headless simulator: runs the real game without a window, as fast as it can, with
// scripted input and a fixed seed, and prints what happened as JSON lines.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/game_start.h"
#include "app/quit_prompt.h"
#include "app/replay.h"
#include "app/scenes.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "tools/sim/sim_args.h"
#include "tools/sim/sim_dump.h"
#include "tools/sim/sim_net.h"
#include "ui/language.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo-sim: %s\n", message.c_str());
    return 2;
}

void apply_script(const std::vector<ScriptLine>& held) {
    kit::script_clear();
    for (const ScriptLine& s : held) {
        if (!s.text.empty())
            kit::script_type_text(s.text);
        else if (s.pad)
            kit::script_set_pad(s.pad_number, kit::joypad_state(s.pad_number) | s.value);
        else
            kit::script_set_key(s.value, true);
    }
}

// Sets a game up the way the menus would: a battle with the given slots, a story game
// placed at a world and stage, or the congratulations screen that ends a story. Returns
// how the game began, for a recording.
GameStart start_game(const SimArgs& args) {
    GameStart start;
    start.seed = args.seed;
    if (args.start == "battle") {
        start.kind = START_BATTLE;
        for (std::size_t i = 0; i < args.slots.size(); ++i)
            start.settings.slot_modes[i + 1] = slot_kind(args.slots[i]);
    }
    begin_game(start);
    GameState* gs = game_state();
    if (gs && args.start == "ending") {
        change_scene(SCENE_CONGRATULATIONS);
    } else if (gs && args.start == "story") {
        start_story(1);
        gs->world = args.start_world;
        gs->stage = args.start_stage;
    }
    return start;
}

} // namespace

int main(int argc, char** argv) {
    SimArgs args;
    std::string error;
    if (!parse_sim_args(argc, argv, args, error)) return fail(error);
    if (args.discover) return list_network_games();
    std::vector<ScriptLine> lines;
    if (!args.input_path.empty() && !read_script_file(args.input_path, lines, error))
        return fail(error);
    ScriptCursor script(std::move(lines));
    Replay replay;
    if (!args.replay_path.empty() && !load_replay(args.replay_path, replay, error))
        return fail(error);
    // Whatever is to be written is checked before the run, not found unwritable at its end.
    if (!args.record_path.empty() && !check_replay_path(args.record_path, error))
        return fail(error);
    for (const Shot& shot : args.shots)
        if (std::string why; !kit::check_writable(shot.path, why))
            return fail("cannot write " + shot.path + ": " + why);

    kit::Options options;
    options.mode = kit::Mode::Offscreen;
    options.defer_pictures = true;
    if (!kit::init(options)) return fail("cannot start the platform layer");
    kit::script_enable(true);
    set_data_dir(find_data_dir(executable_dir()));
    set_language(args.language == "en" ? LANG_EN : LANG_JA);
    if (network_battle(args)) {
        game_startup();
        const int status = run_network_sim(args, [&script](int tick) {
            apply_script(script.held_at(tick));
            return input_read_devices()[1];
        });
        kit::shutdown();
        return status;
    }
    if (!args.replay_path.empty()) {
        begin_game(replay.start);
    } else {
        replay.start = start_game(args);
    }
    const bool replaying = !args.replay_path.empty();
    quit_prompt_enable(!replaying);
    set_replay_mark(replaying);
    const int frames =
        replaying && !args.frames_given ? static_cast<int>(replay.frames.size()) : args.frames;

    // One frame: its input, its update, its dump and its picture as asked; false when the game
    // or a picture that cannot be written ends the run (with the exit status in status).
    int status = 0;
    auto play_frame = [&](int frame) {
        InputWords words{};
        if (replaying) {
            if (frame > static_cast<int>(replay.frames.size())) return false;
            words = replay.frames[static_cast<std::size_t>(frame - 1)];
        } else {
            apply_script(script.held_at(frame));
            words = input_read_devices();
            replay.frames.push_back(words);
        }
        // Only a frame that is shot is drawn; the game advances the same either way.
        const bool shot_here = std::any_of(args.shots.begin(), args.shots.end(),
                                           [frame](const Shot& s) { return s.frame == frame; });
        const bool go_on = run_frame(shot_here ? FrameDraw::Yes : FrameDraw::No, words);
        // A frame held by Escape's question did not play: a replay must not see its input.
        if (!replaying && frame_was_held()) replay.frames.pop_back();
        const bool dump =
            std::find(args.dump_at.begin(), args.dump_at.end(), frame) != args.dump_at.end() ||
            (args.dump_every > 0 && frame % args.dump_every == 0);
        if (dump) std::cout << dump_frame(frame) << '\n';
        for (const Shot& shot : args.shots) {
            if (shot.frame == frame && !kit::save_screenshot(shot.path)) {
                status = fail("cannot write " + shot.path);
                return false;
            }
        }
        return go_on;
    };
    if (args.net_menus) {
        const int net_status = run_network_menus_sim(args, play_frame, [&script](int tick) {
            apply_script(script.held_at(tick));
            return input_read_devices()[1];
        });
        std::cout.flush();
        kit::shutdown();
        return status ? status : net_status;
    }
    for (int frame = 1; frame <= frames;)
        if (!play_frame(frame++)) break;
    if (status) {
        kit::shutdown();
        return status;
    }
    if (!args.record_path.empty() && !save_replay(args.record_path, replay, error)) {
        kit::shutdown();
        return fail(error);
    }
    std::cout.flush();
    kit::shutdown();
    return 0;
}
