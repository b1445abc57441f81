/*
 * Rebuilds the danger grid on each call. The grid is zeroed, then every live bomb's blast lines
 * are marked in descending counter order. After that, flame tiles, the sudden-death line and
 * pressure blocks overwrite their tiles with fixed values. tile_blocks treats any positive value
 * as blocked for a mover whose mask holds OCC_FLAME.
 */
#include "actors/entity.h"
#include "actors/lists.h"
#include "field/field.h"
#include "field/stage_objects.h"
#include "field/sudden_death.h"

#include <algorithm>
#include <vector>

namespace {

void raise_danger(int column, int row, int value) {
    std::int32_t& d = field_grids().danger[tile_index(column, row)];
    // Keeping the larger value lets overlapping blasts keep the highest one.
    d = std::max(d, value);
}

// A bomb's blast lines with the value of its fuse; a bomb lying in the blast of one that goes
// off sooner inherits that bomb's timing, 5 less.
void mark_bomb_blast(const Entity& bomb) {
    const Tile t = entity_tile(bomb);
    int d = bomb.counter + 1;
    const int inherited = danger_at(t.column, t.row) - 5;
    // For example, a bomb with counter 40 has d 41; if its tile already holds 150, inherited is
    // 145, and since 41 is below 175, d becomes 145.
    if (inherited > d && d < 175) d = inherited;
    raise_danger(t.column, t.row, d);
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        for (int i = 1; i <= bomb.flame_length; ++i) {
            const int c = t.column + dir_dx(dir) * i;
            const int r = t.row + dir_dy(dir) * i;
            const std::int32_t mask = mask_at(c, r);
            // A wall ends the line unmarked, and a soft block or bomb is marked and then ends it.
            // Off the field mask_at gives -1, which reads as a wall, so lines stop at the edge.
            if (mask & OCC_WALL) break;
            raise_danger(c, r, d);
            if (mask & (OCC_SOFT_BLOCK | OCC_BOMB)) break;
        }
    }
}

} // namespace

void build_danger_map() {
    FieldGrids& g = field_grids();
    g.danger.fill(0);

    std::vector<const Entity*> bombs;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (!b->removed) bombs.push_back(b);
    // Higher counters are marked first, so each later bomb can inherit from blasts already laid;
    // the stable sort keeps list order among equal counters.
    std::stable_sort(bombs.begin(), bombs.end(),
                     [](const Entity* a, const Entity* b) { return a->counter > b->counter; });
    for (const Entity* b : bombs) mark_bomb_blast(*b);

    // This needs OCC_FLAME already set in occupancy, which rebuild_occupancy does before calling
    // here.
    for (int i = 0; i < FIELD_TILES; ++i)
        if (g.occupancy[static_cast<std::size_t>(i)] & OCC_FLAME)
            g.danger[static_cast<std::size_t>(i)] = DANGER_FIRE;

    const Tile line = sudden_death_line();
    // A column line takes precedence over a row line, and a line at column 0 or row 0 marks
    // nothing.
    if (line.column > 0) {
        for (int r = 0; r < FIELD_ROWS; ++r) g.danger[tile_index(line.column, r)] = DANGER_SPIRAL;
    } else if (line.row > 0) {
        for (int c = 0; c < FIELD_COLUMNS; ++c) g.danger[tile_index(c, line.row)] = DANGER_SPIRAL;
    }

    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next) {
        if (o->sobj_type != SOBJ_PRESSURE_BLOCK || o->removed) continue;
        const Tile t = entity_tile(*o);
        g.danger[tile_index(t.column, t.row)] = DANGER_FIRE;
    }
}
