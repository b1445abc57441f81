// The game's loop in a network battle: hosting (the menus run as usual until a battle
// starts, then the battle is played with everyone who joined) or joining (waiting for the
// host's start, then playing).
#pragma once

#include <cstdint>
#include <string>

struct NetOptions {
    bool host = false;
    std::uint16_t port = 0;
    std::string join_host; // joining when not empty
    std::string lobby;     // HOST[:PORT]: hosting registers a room there
    std::string room;      // joining the lobby's room of this code
    bool relay = false;    // through the lobby's relay even where a direct path opens
    std::string record_path;
};

// Returns the exit status: 0, or 1 with a one-line message when the link fails.
int run_net_loop(const NetOptions& options, std::uint64_t seed);
