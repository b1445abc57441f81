// The simulator as one machine of a network battle: hosts or joins on the loopback, plays
// with its scripted keyboard at 60 frames per second of real time, and at the end prints
// the dump of the last frame (and writes the merged inputs as a replay when asked).
#pragma once

#include "input/input.h"
#include "tools/sim/sim_args.h"

#include <functional>

// local(tick) gives this machine's word at a tick. Returns the exit status.
int run_network_sim(const SimArgs& args, const std::function<InputWord(int tick)>& local);

// The game from its title through the network menus, at 60 frames per second of real time:
// frame(f) plays menu frame f with the script (dumps and shots as asked; false ends the run),
// and a match the menus start is played as run_network_sim plays one, args.net_menus frames
// long, local(tick) giving this machine's word. Without a match the run ends after
// args.frames menu frames. Returns the exit status.
int run_network_menus_sim(const SimArgs& args, const std::function<bool(int frame)>& frame,
                          const std::function<InputWord(int tick)>& local);

// Asks the local network for hosted games for a second and prints one line per game:
// "game ADDRESS:PORT players N/MAX build VERSION name NAME". Returns the exit status.
int list_network_games();
