/*
 * Builds the bare test arena and places bombs and raw occupancy bits directly, without going
 * through gameplay.
 */
#include "tests/field/standard_field.h"

#include "actors/lists.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_layouts.h"

void build_standard_field() {
    // Lists are freed before the field is reset, so no entity from an earlier test remains.
    free_all_lists();
    field_reset();
    load_stage_layout(0, 0, 0);
    for (int r = 0; r < FIELD_ROWS; ++r) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) {
            create_floor_tile(c, r);
            if (is_wall_code(layout_code(c, r))) create_wall(c, r);
        }
    }
    // Occupancy is rebuilt after the walls exist, so the grid reflects them.
    rebuild_occupancy();
}

Entity* put_bomb(int column, int row, int fuse, int flame_length) {
    Entity* b = list_append(LIST_BOMBS, KIND_BOMB);
    // Position is the tile's top-left pixel, column * TILE_SIZE.
    b->x = column * TILE_SIZE;
    b->y = row * TILE_SIZE;
    b->counter = fuse;
    b->flame_length = flame_length;
    b->motion = BOMB_RESTING;
    return b;
}

void set_bits(int column, int row, unsigned bits) {
    // The bits are ORed in, so any bits already on the tile are kept.
    field_grids().occupancy[tile_index(column, row)] |= bits;
}
