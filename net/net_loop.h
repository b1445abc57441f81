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

struct NetEnd {
    int status = 0;        // 0, or 1 when the host could not listen or the record not be saved
    bool to_title = false; // the join failed or the host left: the game goes on at the title
};

// Runs the network game until the window closes or Escape. A host that cannot listen ends
// it with a one-line message (status 1); a join that fails and a host that leaves are told
// on stderr and in the window for a few seconds, and the game goes back to the title.
NetEnd run_net_loop(const NetOptions& options, std::uint64_t seed);
