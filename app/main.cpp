// The game's entry point: read the command line and the kept settings, start the platform
// layer, build the game and run the frame loop (local, from a replay or in a network battle)
// until the window is closed, Escape is pressed or the title menu's quit item is chosen.
#include "app/assets.h"
#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "app/play_loop.h"
#include "app/replay.h"
#include "app/settings.h"
#include "input/input.h"
#include "kit/kit.h"
#include "net/link.h"
#include "net/net_front.h"
#include "net/net_loop.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    CommandLine command;
    std::string error;
    if (!parse_command_line({argv + 1, argv + argc}, command, error)) {
        std::fprintf(stderr, "tarvo: %s\n%s", error.c_str(), usage_text(option_table()).c_str());
        return 2;
    }
    if (command.help || command.version) {
        std::fputs((command.help ? usage_text(option_table()) : version_text()).c_str(), stdout);
        return 0;
    }
    // Every file the user named is checked before the window opens.
    auto refuse = [](const std::string& message) {
        std::fprintf(stderr, "tarvo: %s\n", message.c_str());
        return 2;
    };
    if (std::string why; !command.data_dir.empty() && !check_data_dir(command.data_dir, why))
        return refuse("--data " + command.data_dir + ": " + why);
    PlayOptions play;
    play.record_path = command.record_path;
    if (!command.record_path.empty() && !check_replay_path(command.record_path, error))
        return refuse(error);
    if (!command.replay_path.empty() &&
        !load_replay(command.replay_path, play.replay.emplace(), error))
        return refuse(error);
    const auto settings_file = settings_path();
    const Settings settings = start_settings(settings_file, command.reset_settings);

    kit::Options options;
    options.mode = kit::Mode::Window;
    options.scale = command.scale > 0 ? command.scale : settings.scale;
    options.fullscreen = command.fullscreen.value_or(settings.fullscreen);
    if (!kit::init(options)) return 1;
    set_data_dir(command.data_dir.empty() ? find_data_dir(executable_dir()) : command.data_dir);
    // The kept bindings go into an input record before the game is built; building it
    // carries the bindings of the record it replaces over.
    input_create();
    apply_settings(settings);
    // The language: this run's --lang, else the kept choice, else the locale's.
    OptionValues chosen = settings.options;
    const int kept_language = chosen[OPTION_LANGUAGE];
    chosen[OPTION_LANGUAGE] = choose_language(
        command.language,
        kept_language >= 0 ? std::optional(static_cast<Language>(kept_language)) : std::nullopt,
        language_from_environment());
    set_options(chosen);
    keep_settings_begin(settings_file, settings);
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    int status = 0;
    // The network menus: a game hosted there listens on the network's default port.
    // A recorded game keeps to this machine: its replay could not hold a battle begun there.
    FinderOptions base;
    base.port = net::DEFAULT_PORT;
    NetFront front(base, play.record_path.empty() ? std::string{}
                                                  : "a recorded game plays no network battle "
                                                    "from the menus (--record with --host or "
                                                    "--join records one)");
    const auto after_frame = [&front, seed, replaying = play.replay.has_value()] {
        keep_settings();
        return replaying || play_from_network_menus(front, seed);
    };
    if (command.host || !command.join_host.empty() || !command.room.empty()) {
        NetOptions network;
        network.find.port =
            command.port > 0 ? static_cast<std::uint16_t>(command.port) : net::DEFAULT_PORT;
        network.find.host = command.host;
        network.find.join_host = command.join_host;
        network.find.lobby = command.lobby;
        network.find.room = command.room;
        network.find.relay = command.relay;
        network.record_path = command.record_path;
        const NetEnd end = run_net_loop(network, seed);
        status = end.status;
        // After a failed join or a lost host the game goes on at the title.
        if (end.to_title) status = run_play_loop({}, seed, after_frame);
    } else {
        status = run_play_loop(play, seed, after_frame);
    }
    kit::shutdown();
    return status;
}
