// Loading a stage layout into the layout grid and building a stage's entities from it.
#pragma once

#include "field/field.h"

struct Entity;

void clear_occupancy();
void load_stage_layout(int world, int stage, int variant);
void stage_setup();

int layout_code(int column, int row);
// The start tile of a player: the last cell holding its start code (column by column), or
// its corner when the layout has none.
Tile player_start_tile(int number);
bool is_boss_stage(int world, int stage);

// The field's fixed pieces, fully initialised and appended to their lists.
Entity* create_floor_tile(int column, int row);
Entity* create_wall(int column, int row);
Entity* create_soft_block(int column, int row);
