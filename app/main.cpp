// The game's entry point: start the platform layer, build the game and run the frame loop
// until the window is closed, Escape is pressed or the title menu's quit item is chosen.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/play_loop.h"
#include "kit/kit.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    PlayOptions play;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        std::string* target = opt == "--record" ? &play.record_path
                              : opt == "--replay" ? &play.replay_path
                                                  : nullptr;
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr, "tarvo: unknown option %s\nusage: tarvo [--record FILE | --replay FILE]\n",
                         opt.c_str());
            return 2;
        }
        *target = argv[++i];
    }
    if (!play.record_path.empty() && !play.replay_path.empty()) {
        std::fprintf(stderr, "tarvo: --record and --replay cannot go together\n");
        return 2;
    }
    kit::Options options;
    options.mode = kit::Mode::Window;
    if (!kit::init(options)) return -1;
    set_data_dir(find_data_dir(executable_dir()));
    const int status = run_play_loop(
        play, static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    kit::shutdown();
    return status;
}
