/*
 * Board checks that the computer players' actions rely on: whether a blast reaches a target, how
 * long a step takes, the overlay of a bomb about to be laid, items nearby, open sides, and whether
 * a bomb can be kicked or punched. They read the field's occupancy mask and danger values and
 * never change the field. bomb_would_hit chains the alignment, line and cross tests and ends with
 * an escape search.
 */
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/search_support.h"

#include <algorithm>
#include <cstdlib>

namespace {

// In pixels: alignment fails only when the player is off by more than this on both axes.
constexpr int ALIGN_TOLERANCE = 8;
constexpr int KICK_ROOM = 3;
// A kicked bomb needs calm tiles ahead: danger below these values on the first three.
constexpr std::array<int, KICK_ROOM> KICK_CALM{112, 104, 96};
// Only the landing tile this many tiles away is checked.
constexpr int PUNCH_DISTANCE = 3;
// Half-width in tiles of the square that item_nearby scans.
constexpr int NEAR_ITEMS = 5;

// A cheap pre-test: same row or column, at most length apart, ignoring whatever lies between.
bool in_line_within(Tile a, Tile b, int length) {
    return (a.row == b.row && std::abs(a.column - b.column) <= length) ||
           (a.column == b.column && std::abs(a.row - b.row) <= length);
}

// Whether a blast reaching the tile would hit the target there; sets stop when the arm ends.
bool blast_hits(const Entity& target, Tile t, bool& stop) {
    const std::int32_t mask = mask_at(t.column, t.row);
    if (mask & (OCC_WALL | OCC_BOMB)) {
        stop = true;
        return false;
    }
    // A soft block ends the arm, and it counts as a hit only if it is the target itself.
    if (mask & OCC_SOFT_BLOCK) {
        stop = true;
        return find_entity_at(KIND_SOFT_BLOCK, t.row, t.column) == &target;
    }
    // Players do not stop the arm, so it goes on past a player who is not the target.
    if ((mask & OCC_PLAYER) && target.kind == KIND_PLAYER) {
        const PlayersOnTile on = players_on_tile(t.column, t.row);
        return std::find(on.players.begin(), on.players.begin() + on.count, &target) !=
               on.players.begin() + on.count;
    }
    return false;
}

} // namespace

bool cross_reaches(const Entity& target, Tile from, int length) {
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        Tile t = from;
        // The origin is tested on every arm, plus length tiles beyond it; with fire 2 that is the
        // origin and two tiles each way.
        for (int i = 0; i <= length; ++i, t = neighbour(t, dir)) {
            bool stop = false;
            if (blast_hits(target, t, stop)) return true;
            if (stop) break;
        }
    }
    return false;
}

int step_time(const Entity& player) {
    // Integer division: levels 0-1 give 32, levels 2-3 give 16, levels 4-5 give 10 and levels 6-7
    // give 8.
    return 32 / (player.speed_level / 2 + 1);
}

SearchGrid blast_overlay(const Entity& brain, bool bomb_coming) {
    SearchGrid grid{};
    const Entity* player = find_player(brain.number);
    // Without a coming bomb or without a player, the overlay stays all zero.
    if (!bomb_coming || !player) return grid;
    const Tile t = entity_tile(*player);
    // Current danger plus SEARCH_PLANNED keeps planned cells at or above that value, which the
    // searches treat as passable and tell apart from their own walk marks.
    const int value = danger_at(t.column, t.row) + SEARCH_PLANNED;
    grid_cell(grid, t) = value;
    mark_blast_cross(grid, t, player->fire, value);
    return grid;
}

SearchGrid planned_blast_overlay(const Entity& brain) {
    return blast_overlay(brain, brain.brain.bomb_request);
}

bool item_nearby(int number) {
    const Entity* player = find_player(number);
    if (!player) return false;
    const Tile t = entity_tile(*player);
    // From column 12 or row 10 on, the scan runs to the last column or row; elsewhere it reaches
    // five tiles beyond the player.
    const int last_column = t.column >= 12 ? FIELD_COLUMNS - 1 : t.column + NEAR_ITEMS;
    const int last_row = t.row >= 10 ? FIELD_ROWS - 1 : t.row + NEAR_ITEMS;
    for (int c = std::max(0, t.column - NEAR_ITEMS); c <= last_column; ++c)
        for (int r = std::max(0, t.row - NEAR_ITEMS); r <= last_row; ++r)
            if (mask_at(c, r) & OCC_ITEM) return true;
    return false;
}

bool three_sides_open(int dir, int column, int row, int mask) {
    // With DIR_UP (0) the sides are 3, 0 and 1: right, ahead and left. The tile behind is never
    // checked.
    for (int side : {dir + 3, dir, dir + 1}) {
        const Tile t = neighbour({column, row}, side % 4);
        if (mask_at(t.column, t.row) & mask) return false;
    }
    return true;
}

bool can_kick_bomb(int dir, int column, int row) {
    const Entity* bomb = find_entity_at(KIND_BOMB, row, column);
    // A bomb that has been asked to stop counts as not kickable.
    if (!bomb || bomb->stop_request) return false;
    Tile t{column, row};
    // Each of the three tiles ahead must be on the field, hold nothing that stops a moving bomb,
    // and be calmer than its limit, which falls with distance.
    for (int calm : KICK_CALM) {
        t = neighbour(t, dir);
        if (!on_field(t.column, t.row)) return false;
        if (mask_at(t.column, t.row) & BOMB_MOVE_MASK) return false;
        if (danger_at(t.column, t.row) >= calm) return false;
    }
    return true;
}

bool can_punch_bomb(int dir, int column, int row) {
    const int c = column + dir_dx(dir) * PUNCH_DISTANCE;
    const int r = row + dir_dy(dir) * PUNCH_DISTANCE;
    // Only an on-field landing tile that holds flame with danger above DANGER_SPIRAL forbids the
    // punch; a landing off the field is allowed.
    return !(on_field(c, r) && (mask_at(c, r) & OCC_FLAME) && danger_at(c, r) > DANGER_SPIRAL);
}

bool bomb_would_hit(int number, const Entity* target, int delay) {
    const Entity* player = find_player(number);
    if (!player || !target || (target->kind != KIND_SOFT_BLOCK && target->kind != KIND_PLAYER))
        return false;
    const Tile t = entity_tile(*player);
    // Being within tolerance on one axis is enough.
    if (std::abs(player->x - t.column * TILE_SIZE) > ALIGN_TOLERANCE &&
        std::abs(player->y - t.row * TILE_SIZE) > ALIGN_TOLERANCE)
        return false;
    if (!in_line_within(t, entity_tile(*target), player->fire)) return false;
    if (!cross_reaches(*target, t, player->fire)) return false;
    // The escape must lead off the tile the bomb would lie on.
    const Entity* way_out = find_escape(number, player->fire, delay);
    return way_out && entity_tile(*way_out) != t;
}
