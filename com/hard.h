// The hard computer player: how it picks a goal and its state actions.
#pragma once

#include "com/timeline.h"
#include "field/field.h"

struct Entity;

// A hard player bombs only when its way out would hold with the bomb going off this many
// frames early.
constexpr int HARD_ESCAPE_MARGIN = 25;
// A hard player crosses threatened ground only while it is off each tile this many frames
// before the tile burns.
constexpr int HARD_CROSS_MARGIN = 40;
// An opponent this close could close a dead end with a bomb of its own.
constexpr int DEAD_END_CLEARANCE = 5;
// In a duel the margins shrink to these: with one opponent left, a flight around it is safe
// enough, and a round only ends when someone takes a chance.
constexpr int DUEL_ESCAPE_MARGIN = 12;
constexpr int DUEL_CROSS_MARGIN = 24;
// Whether no more than two players still stand.
bool duel_on();
int hard_escape_margin();
int hard_cross_margin();

// A bomb squeezes an opponent within this many steps when the model of time leaves it, even
// running at once, at most SQUEEZE_LEFT tiles to live on, while the player, keeping
// SQUEEZE_MARGIN frames off each blast, keeps at least SQUEEZE_KEEP.
constexpr int SQUEEZE_NEAR = 6;
constexpr int SQUEEZE_LEFT = 2;
constexpr int SQUEEZE_KEEP = 16;
constexpr int SQUEEZE_MARGIN = 12;
// Whether a bomb laid on the player's tile now would squeeze an opponent so.
bool hard_bomb_squeezes(const Entity& player);

// A trap of two bombs: one laid here now and one from a tile at most TRAP_STEPS away, walked
// to at once, which together squeeze an opponent as above where one does not. The walk keeps
// TRAP_WALK_MARGIN frames off each tile before it burns; from the second spot, the player
// keeps at least TRAP_KEEP tiles, TRAP_MARGIN frames off each blast, even when every nearby
// opponent lays a bomb where it stands at once.
constexpr int TRAP_STEPS = 3;
constexpr int TRAP_WALK_MARGIN = 12;
constexpr int TRAP_KEEP = 40;
constexpr int TRAP_MARGIN = 20;
// Frames between reaching a tile and the bomb lying there.
constexpr int TRAP_LAG = 4;
// The tile index of the second bomb's spot of such a trap, -1 for none.
int hard_trap_spot(const Entity& player);

// Whether a step toward a goal or on a stroll keeps the player's ground: it leaves as many
// tiles as standing does, up to WALK_KEEP, WALK_MARGIN frames off each blast, even when every
// opponent within SQUEEZE_NEAR steps lays a bomb where it stands at once.
constexpr int WALK_KEEP = 16;
constexpr int WALK_MARGIN = 12;
// That worst case and the ground standing keeps in it, made once for all the steps a player
// weighs (nothing to make with no opponent near).
struct StepGuard {
    bool near = false;
    Timeline worst;
    int stay = 0;
};
StepGuard hard_step_guard(const Entity& player);
bool hard_step_holds(const Entity& player, const StepGuard& guard, Tile to);
bool hard_step_holds(const Entity& player, Tile to);

// Picks the goal for the next plan and returns its state: a nearby item, a spot to bomb an
// opponent from, the way toward the nearest opponent, a spot to open a soft block from.
int hard_pick_goal(const Entity& player, Entity& brain);

void hard_go_for_goal(int number);
void hard_far(int number);
// Walks to the tile to wait on, or strolls when there is none.
void hard_wait(int number);
// With nothing to go for: a random step to a calm free tile beside the player; after a few
// steps straight back in a row it turns elsewhere, or rests a while where it cannot, so it
// does not pace to and fro between two tiles.
void hard_stroll(int number);
void hard_flee(int number);

// A fleeing player's move: the first step of the way out to a safe tile while there is one;
// else, chosen on the model of time among standing and the four steps, the one that keeps the
// most ground (up to plenty) when each nearby opponent with a bomb at hand lays it where it
// stands, then as things stand, then with no frames kept off the blasts, then, with its own
// tile burning within a step, as a step taken at once (the body over the tile beside from half
// a step on), then the one nearest calm ground. Each is judged over the time of a step; a step
// must do better than standing.
struct FlightMove {
    // The floor tile to step onto; none to stand.
    Entity* step = nullptr;
    // Whether the move keeps ground with frames to spare off the blasts.
    bool lives = false;
    // Whether the walk to the tile given does as well as the move chosen.
    bool keeps_walk = true;
};
FlightMove hard_flight_move(const Entity& player, Tile walking_to = {-1, -1});
