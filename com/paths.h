// The way to the nearest opponent through the soft blocks that must be opened on it, as a
// cost map the computer players on the model follow.
#pragma once

#include "field/field.h"

#include <array>

struct Entity;

// For each tile, the cost of the cheapest way from it to a tile where a bomb of the player's
// would reach an opponent, a soft block costing the wait for a bomb; -1 where no way leads.
std::array<int, FIELD_TILES> dig_cost_to_opponents(const Entity& player);
