// Starts a game from a table row and plays frames of seeded pseudo-random input without
// drawing, as the rollback and the replays do.
#pragma once

#include "app/game_start.h"
#include "input/input.h"

#include <cstdint>
#include <string>

struct PlayCase {
    const char* name;
    int kind;  // START_BATTLE, or START_TITLE followed by a story stage
    int world; // story only
    int stage;
    const char* slots; // battle only: four letters of M(AN), C(OM), O(FF)
    int time_limit;    // battle only; 0 = the default
    int warm;          // frames played before the moment under test
    bool quiet;        // nobody presses anything before the moment under test
};

void begin_case(const PlayCase& c, std::uint64_t seed);
// Players 1 and 2's words for a frame: walks, bombs, kicks, and now and then the pause menu
// for a moment; the same frame and stream give the same words.
InputWords scripted_words(int frame, std::uint64_t stream);
