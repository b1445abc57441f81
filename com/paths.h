// Breadth-first walks over the field for the hard computer player: where to stand when no
// way out is safe, and the way to the nearest opponent through soft blocks it must open.
#pragma once

#include "field/field.h"

#include <array>

struct Entity;

// The first step toward the least dangerous tile the player can reach (no danger best, then
// the latest to burn, then the nearest); none when its own tile is as good.
Entity* least_danger_step(const Entity& player);

// The first step of the shortest way to a tile out of all danger, crossing threatened tiles
// only while they have at least margin frames left before they burn; with range > 0 as if a
// bomb of that reach were laid on the player's tile now. None when there is no such way.
Entity* nearest_safe_step(const Entity& player, int range, int margin);

struct DigStep {
    bool found = false;
    Tile next{};
    bool soft_block = false; // the next tile must be opened with a bomb first
};
// The next tile on the cheapest way to the nearest opponent, where a soft block costs the
// wait for a bomb; threatened tiles are not entered.
DigStep dig_toward_opponent(const Entity& player);

// Tiles reached from a start, nearest first, each with its depth (-1 unreached) and the tile
// it was reached from.
struct TileReach {
    Tile start{};
    std::array<int, FIELD_TILES> depth{};
    std::array<int, FIELD_TILES> from{};
    std::array<int, FIELD_TILES> order{};
    int count = 0;
};
// Every tile the player can walk to over calm ground: no danger, nothing of its own planned
// blast.
void calm_reach(const Entity& player, const Entity& brain, TileReach& out);
// The floor tile of the first step toward a reached tile; none for the start or an unreached tile.
Entity* first_step_toward(const TileReach& reach, Tile goal);
