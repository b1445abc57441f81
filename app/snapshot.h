// A saved moment of play: everything the following frames depend on (entity lists, game
// state, input counts and latch, menus, field grids, timed events, the random source), so
// that restoring it and playing the same input again gives the same frames.
#pragma once

#include "actors/lists.h"
#include "app/events.h"
#include "field/field.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "ui/menu.h"

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

struct PlaySnapshot {
    std::array<std::vector<Entity>, LIST_COUNT> lists;
    // Per record of the ComBrain list: the place of its walk target in the floor list, -1 none.
    std::vector<int> walk_targets;
    std::optional<GameState> game;
    std::optional<InputState> input;
    MenuMoment menus;
    FieldGrids grids;
    int layout = 0;
    std::list<TimedEvent> events;
    std::uint64_t random = 0;
};

// Copies the play state into out (reusing its storage).
void save_play(PlaySnapshot& out);
// Puts the saved state back; the players' key bindings stay as they are now, since they
// belong to this machine's devices, not to the play.
void restore_play(const PlaySnapshot& in);
