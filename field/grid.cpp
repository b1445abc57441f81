/*
 * Owns the single FieldGrids instance and answers the tile and direction queries built on it.
 * Direction lookups go through one table, and any value outside 0 to 3 reads the zero row.
 * Occupancy is rebuilt bit by bit from the entity lists, with the danger map computed between the
 * flame bit and the switch-flame bit.
 */
#include "field/field.h"

#include "actors/entity.h"
#include "actors/lists.h"

#include <cmath>
#include <numbers>

namespace {

FieldGrids g_grids;

struct DirectionRow {
    int dx;
    int dy;
    double angle;
};

// Rows follow the Direction order, and angles are clockwise screen angles, so up is 3 pi / 2.
constexpr DirectionRow DIRECTIONS[] = {
    {0, -1, 3 * std::numbers::pi / 2},
    {-1, 0, std::numbers::pi},
    {0, 1, std::numbers::pi / 2},
    {1, 0, 0.0},
    {0, 0, 0.0},
};

const DirectionRow& direction_row(int dir) {
    // Any other value, negative ones included, reads the DIR_NONE row: zero offsets and angle 0.
    return DIRECTIONS[dir >= DIR_UP && dir <= DIR_RIGHT ? dir : DIR_NONE];
}

bool is_flame(const Entity& e) {
    return e.kind == KIND_FLAME;
}
bool is_switch_flame(const Entity& e) {
    return e.kind == KIND_SWITCH_FLAME;
}
bool is_grounded_bomb(const Entity& e) {
    return e.motion != BOMB_FLYING;
}
bool is_flying_bomb(const Entity& e) {
    return e.motion == BOMB_FLYING;
}

} // namespace

FieldGrids& field_grids() {
    return g_grids;
}

void field_reset() {
    g_grids = FieldGrids{};
}

Tile entity_tile(const Entity& e) {
    return pixel_to_tile(e.x, e.y);
}

int dir_dx(int dir) {
    return direction_row(dir).dx;
}
int dir_dy(int dir) {
    return direction_row(dir).dy;
}
double direction_angle(int dir) {
    // Right is excluded, but its table angle is also 0.0, so the result is the same.
    return dir >= DIR_UP && dir <= DIR_DOWN ? direction_row(dir).angle : 0.0;
}

std::int32_t mask_at(int column, int row) {
    // -1 has every bit set, so any non-zero mask treats an off-field tile as blocked.
    if (!on_field(column, row)) return -1;
    return static_cast<std::int32_t>(g_grids.occupancy[tile_index(column, row)]);
}

int danger_at(int column, int row) {
    if (!on_field(column, row)) return 0;
    return g_grids.danger[tile_index(column, row)];
}

bool tile_blocks(int column, int row, int mask) {
    if (mask_at(column, row) & mask) return true;
    // A mask holding OCC_FLAME also refuses any tile with positive danger, which is how a chase
    // avoiding danger keeps out of blast lines.
    return (mask & OCC_FLAME) && danger_at(column, row) > 0;
}

void clear_occupancy() {
    g_grids.occupancy.fill(0);
}

void mark_occupancy(std::uint32_t bit, int list, bool (*qualifies)(const Entity&)) {
    // The bit is cleared everywhere first, so marks left by entities that moved or were removed
    // disappear.
    for (std::uint32_t& word : g_grids.occupancy) word &= ~bit;
    for (const Entity* e = entity_list(list).head; e; e = e->next) {
        if (e->removed || (qualifies && !qualifies(*e))) continue;
        const Tile t = entity_tile(*e);
        // entity_tile returns (0, 0) for an entity off the field, so such an entity marks tile (0,
        // 0).
        g_grids.occupancy[tile_index(t.column, t.row)] |= bit;
    }
}

void mark_occupancy(std::uint32_t bit, int list) {
    mark_occupancy(bit, list, nullptr);
}

void rebuild_occupancy() {
    mark_occupancy(OCC_WALL, LIST_WALLS);
    mark_occupancy(OCC_ENEMY, LIST_ENEMIES);
    mark_occupancy(OCC_SOFT_BLOCK, LIST_SOFT_BLOCKS);
    // One bomb list feeds two bits: grounded bombs block movers, while flying ones get their own
    // bit.
    mark_occupancy(OCC_BOMB, LIST_BOMBS, is_grounded_bomb);
    mark_occupancy(OCC_FLYING_BOMB, LIST_BOMBS, is_flying_bomb);
    mark_occupancy(OCC_FLAME, LIST_FLAMES, is_flame);
    // The danger map runs after walls, soft blocks, bombs and flames are marked, because the blast
    // lines and fire tiles read those bits.
    build_danger_map();
    mark_occupancy(OCC_SWITCH_FLAME, LIST_FLAMES, is_switch_flame);
    mark_occupancy(OCC_ITEM, LIST_ITEMS);
    mark_occupancy(OCC_PLAYER, LIST_PLAYERS);
}
