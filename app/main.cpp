// The game's entry point: start the platform layer, build the game and run the frame loop
// until the window is closed, Escape is pressed or the title menu's quit item is chosen.
#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/play_loop.h"
#include "kit/kit.h"
#include "net/link.h"
#include "net/net_loop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* USAGE =
    "usage: tarvo [--record FILE | --replay FILE] [--host [PORT] | --join HOST[:PORT]]\n";

bool parse_port(const std::string& text, std::uint16_t& port) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 1 || n > 65535) return false;
    port = static_cast<std::uint16_t>(n);
    return true;
}

int usage(const std::string& problem) {
    std::fprintf(stderr, "tarvo: %s\n%s", problem.c_str(), USAGE);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    PlayOptions play;
    NetOptions network_options;
    network_options.port = net::DEFAULT_PORT;
    bool network = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        const bool has_value = i + 1 < argc && argv[i + 1][0] != '-';
        if ((opt == "--record" || opt == "--replay") && has_value) {
            (opt == "--record" ? play.record_path : play.replay_path) = argv[++i];
        } else if (opt == "--host") {
            network = network_options.host = true;
            if (has_value && !parse_port(argv[++i], network_options.port))
                return usage("--host takes a port 1-65535");
        } else if (opt == "--join" && has_value) {
            network = true;
            const std::string where = argv[++i];
            const auto colon = where.rfind(':');
            network_options.join_host = where.substr(0, colon);
            if (colon != std::string::npos &&
                !parse_port(where.substr(colon + 1), network_options.port))
                return usage("--join takes HOST[:PORT]");
        } else {
            return usage("unknown option or missing value: " + opt);
        }
    }
    if (!play.record_path.empty() && !play.replay_path.empty())
        return usage("--record and --replay cannot go together");
    if (network &&
        (!play.replay_path.empty() || (network_options.host && !network_options.join_host.empty())))
        return usage("--host, --join and --replay cannot go together");
    network_options.record_path = play.record_path;

    kit::Options options;
    options.mode = kit::Mode::Window;
    if (!kit::init(options)) return -1;
    set_data_dir(find_data_dir(executable_dir()));
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const int status = network ? run_net_loop(network_options, seed) : run_play_loop(play, seed);
    kit::shutdown();
    return status;
}
