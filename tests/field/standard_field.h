// A bare arena for tests: the default layout's floor and walls, no players, blocks or bombs.
#pragma once

#include "actors/entity.h"

void build_standard_field();
// A bomb resting on a tile with a fuse counter and flame length.
Entity* put_bomb(int column, int row, int fuse, int flame_length);
void set_bits(int column, int row, unsigned bits);
