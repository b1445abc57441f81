// The game's entry point: start the platform layer, build the game and run the frame loop
// until the window is closed, Escape is pressed or the title menu's quit item is chosen.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "kit/kit.h"

#include <chrono>

int main() {
    kit::Options options;
    options.mode = kit::Mode::Window;
    if (!kit::init(options)) return -1;
    kit::seed_random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    set_data_dir(find_data_dir(executable_dir()));
    game_startup();
    while (run_frame(FrameDraw::Yes)) {}
    kit::shutdown();
    return 0;
}
