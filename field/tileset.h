// The tileset the field is drawn with: the current world's, or for a battle the arena's.
#pragma once

#include "kit/kit.h"

// The index into the map tile sheets for a world and battle arena (1-6).
int tileset_index(int world, int battle_stage);
const kit::SpriteSheet& field_tileset();
// The handle of one frame of the current tileset (-1 out of range).
int tileset_frame(int frame);
// The same from a tileset looked up once, for passes over many tiles.
int tileset_frame(const kit::SpriteSheet& tileset, int frame);
