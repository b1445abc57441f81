// The game's frame loop with its input from the devices, optionally recorded to a replay
// file, or from a replay file played back in the window.
#pragma once

#include "app/replay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct PlayOptions {
    std::string record_path;      // write the game's start and every frame's input here at the end
    std::optional<Replay> replay; // play this back instead of reading the devices
};

// Builds the game from the seed (a replay brings its own) and runs frames until the loop
// ends; after_frame runs after each of them and ends the loop by returning false. Returns the
// exit status: 0, or 2 with a one-line message on stderr for a replay file that cannot be
// written.
int run_play_loop(const PlayOptions& options, std::uint64_t seed,
                  const std::function<bool()>& after_frame = {});
