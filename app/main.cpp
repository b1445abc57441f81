// The game's entry point: start the platform layer, build the game and run the frame loop
// until the window is closed, Escape is pressed or the title menu's quit item is chosen.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "kit/kit.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace {

std::string executable_dir(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
    return std::filesystem::absolute(argv0, ec).parent_path().string();
}

} // namespace

int main(int, char** argv) {
    kit::Options options;
    options.mode = kit::Mode::Window;
    if (!kit::init(options)) return -1;
    kit::seed_random(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    set_data_dir(find_data_dir(executable_dir(argv[0])));
    game_startup();
    while (run_frame()) {}
    kit::shutdown();
    return 0;
}
