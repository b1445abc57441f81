// The hard computer player: how it picks a goal and its state actions.
#pragma once

struct Entity;

// A hard player bombs only when its way out would hold with the bomb going off this many
// frames early.
constexpr int HARD_ESCAPE_MARGIN = 25;
// A hard player crosses threatened ground only while it is off each tile this many frames
// before the tile burns.
constexpr int HARD_CROSS_MARGIN = 40;
// An opponent this close could close a dead end with a bomb of its own.
constexpr int DEAD_END_CLEARANCE = 5;

// Picks the goal for the next plan and returns its state: a nearby item, a spot to bomb an
// opponent from, the way toward the nearest opponent, a spot to open a soft block from.
int hard_pick_goal(const Entity& player, Entity& brain);

void hard_go_for_goal(int number);
void hard_far(int number);
// Walks to the tile to wait on, or steps at random when there is none.
void hard_wait(int number);
void hard_flee(int number);
