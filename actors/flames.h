// Explosions, flames and burning soft blocks.
#pragma once

struct Entity;

// Rows of the fire sheet; every piece points up and is turned for other directions.
enum FlameRow {
    FLAME_ROW_END = 0,
    FLAME_ROW_MIDDLE = 1,
    FLAME_ROW_CENTRE = 2,
    FLAME_ROW_HIDDEN = 3,
};
constexpr int FLAME_LIFETIME = 40;
constexpr int BLOCK_BURN_TIME = 40;

// The cross of flames of a bomb (or of an enemy that explodes like one): its tile, owner,
// flame length and pierce decide the shape.
void explode(const Entity& source);
Entity* create_flame(int column, int row, int flame_dir, int sprite_row, int owner, bool visible,
                     int kind);
void update_flames();
void update_soft_blocks();
void blocks_meet_fire();
void draw_flames();
