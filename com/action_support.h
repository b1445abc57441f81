// What the state actions of every strength share.
#pragma once

#include "com/search.h"

struct ComBrain;
struct Entity;

// The planned-blast overlay with the player's tile as the start of a search.
SearchGrid search_start(const Entity& player, const Entity& brain);
// The walking direction toward a floor tile, or COM_NO_ACTION.
int walk_direction(const Entity& player, const Entity* step);
// Queues the walk toward a floor tile beside the player; false when there is none.
bool enqueue_walk(int number, const Entity& player, const Entity* step);

// A computer player and its brain entity, both or neither.
struct Mind {
    Entity* player = nullptr;
    Entity* brain = nullptr;
};
Mind mind_of(int number);
// Bombs of the player lying on the field.
int bombs_laid_by(int number);
// Whether the queue holds a bomb command not yet served.
bool bomb_queued(const ComBrain& brain);
