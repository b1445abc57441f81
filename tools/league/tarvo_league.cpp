// tarvo-league: plays many seeded battle rounds headless between computer players of the
// strengths given per slot and prints one table of how they went.
#include "app/assets.h"
#include "kit/kit.h"
#include "tools/league/league.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Prints to standard error with the program's name and gives exit status 2, which main returns for
// every bad argument.
int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo-league: %s\n", message.c_str());
    return 2;
}

// Accepts only a whole base-10 number with nothing after it, from low to high inclusive; an empty
// string fails because end stays at text.
bool parse_count(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= low && out <= high;
}

bool arg_is(const char* value, const char* word) {
    return std::string(value) == word;
}

} // namespace

int main(int argc, char** argv) {
    LeagueOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every flag takes a value, so the loop consumes two arguments at a time.
        if (i + 1 >= argc) return fail("missing value after " + arg);
        const char* value = argv[++i];
        long n = 0;
        // A known flag whose value is out of range falls through to the bad-argument branch.
        if (arg == "--rounds" && parse_count(value, 1, 1000000, n)) {
            options.rounds = static_cast<int>(n);
        } else if (arg == "--seed" && parse_count(value, 0, 0xFFFFFFFFL, n)) {
            options.seed = static_cast<unsigned>(n);
        } else if (arg == "--second-seed" && parse_count(value, 1, 0xFFFFFFFFL, n)) {
            options.second_seed = static_cast<unsigned>(n);
        } else if (arg == "--sudden-death" && (arg_is(value, "on") || arg_is(value, "off"))) {
            options.sudden_death = arg_is(value, "on");
        } else if (arg == "--time-limit" && parse_count(value, 1, 5999, n)) {
            // Given in seconds, stored in frames at 60 a second: 180 becomes 10800.
            options.time_limit = static_cast<int>(n) * 60;
        } else if (arg == "--slots") {
            std::stringstream list(value);
            std::string name;
            std::size_t slot = 0;
            // Each comma-separated name fills the next slot; a fifth or unknown name fails, and
            // fewer than four fail after the loop.
            while (std::getline(list, name, ',')) {
                if (slot >= options.slots.size() || !parse_league_slot(name, options.slots[slot]))
                    return fail("bad slots: " + std::string(value));
                ++slot;
            }
            if (slot != options.slots.size()) return fail("--slots needs four entries");
        } else {
            return fail("bad argument: " + arg + " " + value);
        }
    }
    kit::Options kit_options;
    kit_options.mode = kit::Mode::Offscreen;
    if (!kit::init(kit_options)) return fail("cannot start the platform layer");
    kit::script_enable(true);
    // The data directory must be set before play_league, which needs the game's data.
    set_data_dir(find_data_dir(executable_dir()));
    const LeagueResult result = play_league(options);
    std::fputs(league_table(options, result).c_str(), stdout);
    kit::shutdown();
    return 0;
}
