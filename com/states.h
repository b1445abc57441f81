// The table of decision states: the debug label of each and what the brain does in it.
#pragma once

#include "com/brain.h"

#include <array>

struct ComStateRow {
    const char* label;
    // Queues the commands of the state for the player; none for ids that are not states.
    void (*act)(int number);
};

using ComStateTable = std::array<ComStateRow, COM_STATE_COUNT>;
// The states as the normal player acts on them.
extern const ComStateTable COM_STATES;
// The easy player's: the same, but for a flight chosen on the model of time.
extern const ComStateTable EASY_STATES;
// The hard player's actions for the same states.
extern const ComStateTable HARD_STATES;
