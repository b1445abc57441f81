// Breadth-first walks over the field for the hard computer player: where to stand when no
// way out is safe, and the way to the nearest opponent through soft blocks it must open.
#pragma once

#include "field/field.h"

#include <array>

struct Entity;

// Frames each tile has left before it burns (BURN_TIME for a calm tile) as the player sees it:
// the earlier of the danger map, with a bomb the fire has reached going off at once, and the
// model of time, which also knows chains, sliding bombs and an opponent's remote bombs.
std::array<int, FIELD_TILES> frames_left(const Entity& player);
// The same for one tile.
int frames_left_at(const Entity& player, Tile t);

// How a way out of danger is looked for: as if a bomb of range (> 0) were laid now on
// bomb_at (the player's tile when off the field), a tile the player cannot walk through;
// crossing threatened tiles only while they have margin frames left before they burn; ending
// in a dead end only when dead_ends allows it (a safe tile with a second way out is preferred
// anyway); with around_opponents, off every tile an opponent could walk to and lay a bomb on
// before the player is through it.
struct EscapeRules {
    int range = 0;
    int margin = 0;
    bool dead_ends = true;
    bool around_opponents = false;
    Tile bomb_at{-1, -1};
    // The frames each tile has left, when the caller has them already (else worked out).
    const std::array<int, FIELD_TILES>* left = nullptr;
    // Steps past the nearest safe tile a way may go to end beside calm ground.
    int room_slack = 0;
};
// The first step of the shortest way to a tile out of all danger under the rules; none when
// there is no such way or the player's own tile is safe.
Entity* nearest_safe_step(const Entity& player, const EscapeRules& rules);
// The steps the target would need to get out of the blast of a bomb of the range laid on the
// tile now: 0 outside it, -1 with no way out.
int escape_steps(const Entity& target, Tile bomb, int range,
                 const std::array<int, FIELD_TILES>* left = nullptr);
// Whether a step onto the tile leads on: it is calm, or it lies away from every opponent
// with a calm tile other than the player's own beside it, so a threatened tile is never a
// pocket to be caught in.
bool can_pass(const Entity& player, Tile t);
// The direction of a bomb beside the player that, punched now, would come down where its
// blast leaves an opponent no way out before it goes off, while the player itself still has
// one; -1 for none (or no punch).
int punch_kill_direction(const Entity& player);
// Whether another living player stands within this many steps (as the crow walks).
bool opponent_within(const Entity& player, int steps);
// The first step of the way out a bomb laid here now would leave, with HARD_ESCAPE_MARGIN
// frames to spare; a dead end counts only while no opponent is near enough to close it.
Entity* bomb_escape_step(const Entity& player);
// The steps of such a way out of a bomb laid on the tile, were the player there now; -1 for
// none.
int bomb_escape_length(const Entity& player, Tile t);

// The first step of the way out of danger: around the opponents where such a way exists,
// else the nearest.
Entity* hard_flight_step(const Entity& player);

struct DigStep {
    bool found = false;
    Tile next{};
    bool soft_block = false; // the next tile must be opened with a bomb first
    bool beside = false;     // the opponent stands on the next tile already
    bool clear = false;      // no soft block lies on the way
};
// The next tile on the cheapest way to the nearest opponent, where a soft block costs the
// wait for a bomb and a threatened tile the wait it may need.
DigStep dig_toward_opponent(const Entity& player);
// For each tile, the cost of the cheapest such way from it to a tile where a bomb of the
// player's would reach an opponent; -1 where no way leads.
std::array<int, FIELD_TILES> dig_cost_to_opponents(const Entity& player);
// For each tile, the cost of the cheapest way to it from the player, counted the same way.
std::array<int, FIELD_TILES> dig_cost_from(const Entity& player);

// Tiles reached from a start, nearest first, each with its depth (-1 unreached) and the tile
// it was reached from.
struct TileReach {
    Tile start{};
    std::array<int, FIELD_TILES> depth{};
    std::array<int, FIELD_TILES> from{};
    std::array<int, FIELD_TILES> order{};
    int count = 0;
};
// Every tile the player can walk to without being caught: calm ground, or threatened ground
// away from opponents that it is off again with margin frames to spare; never the blast of a
// bomb it is about to lay.
// The frames each tile has left may be given when the caller has them already.
void safe_reach(const Entity& player, const Entity& brain, int margin, TileReach& out,
                const std::array<int, FIELD_TILES>* left = nullptr);
// Every tile the player can walk to within the steps over free ground, danger or not.
void near_reach(const Entity& player, int steps, TileReach& out);
// The floor tile of the first step toward a reached tile; none for the start or an unreached tile.
Entity* first_step_toward(const TileReach& reach, Tile goal);
