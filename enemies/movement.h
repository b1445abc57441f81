// The movement routines most enemy behaviours are built from.
#pragma once

struct Entity;

// The occupancy bits that stop the enemy: walls, and soft blocks and bombs unless its type
// passes them.
int movement_mask(const Entity& enemy);
// Within speed pixels of its tile's grid point on both axes: behaviours act only there.
bool on_grid(const Entity& enemy);

struct OpenSides {
    int count = 0;
    int bits = 0; // 1 up, 2 left, 4 down, 8 right
};
// The neighbours of the enemy's tile it could walk onto, tested up, left, down, right.
OpenSides count_open_sides(const Entity& enemy);

// Keeps its direction until blocked, then turns to the nearest open one, either way round.
void walk_straight(Entity& enemy);
// As the straight walk, with a random turn at about half of the junctions it reaches.
void wander(Entity& enemy);
// Heads for the target at junctions; follows corridors between them.
void chase(Entity& enemy, const Entity* target, bool avoid_danger);
// Shows frame index of the sheet of a type, with that type's size and draw offsets.
void show_frame(Entity& enemy, int sheet_type, int index);
