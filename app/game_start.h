// How a recorded or network game begins: from the title as the program starts, or straight
// into a battle with settings chosen elsewhere (the host's menus, a replay file).
#pragma once

#include "modes/game_state.h"

#include <cstdint>

enum StartKind { START_TITLE = 0, START_BATTLE = 1, START_KIND_COUNT = 2 };

struct GameStart {
    int kind = START_TITLE;
    std::uint64_t seed = 1;
    GameSettings settings; // battles: rules, slots, arena; wins are zeroed
};

// Builds every long-lived record afresh from the seed and, for a battle, the settings, as
// the menus would. The players' key bindings are kept: they belong to this machine.
void begin_game(const GameStart& start);
