// Sudden death: "HURRY UP!" and a spiral of pressure blocks closing the battle arena.
#pragma once

#include "field/field.h"

struct Entity;

// The scheduled event of a battle round: the texts and the spiral's controller.
void start_sudden_death();
// The line the spiral is filling: (column, 0) while it moves up or down, (0, row) while it
// moves left or right, (0, 0) when no spiral is dropping blocks.
Tile sudden_death_line();

// The controller's behaviour (its stage-object type row).
void start_spiral(Entity& controller, int start_delay);
void update_spiral(Entity& controller);
