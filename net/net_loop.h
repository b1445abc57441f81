// The game's loop in a network battle: hosting (the menus run as usual until a battle
// starts, then the battle is played with everyone who joined) or joining (waiting for the
// host's start, then playing), from the command line or from the network menus.
#pragma once

#include "net/net_finder.h"

#include <cstdint>
#include <string>

class NetFront;

struct NetOptions {
    FinderOptions find;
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

// After each frame of the game's own loop: the network menus' front, and the match they
// start played to its end, after which the game is back at its title with the network menu
// open (and why the match ended, shown there). False when the window was closed meanwhile.
bool play_from_network_menus(NetFront& front, std::uint64_t seed);
