#include "actors/entity.h"
#include "actors/flames.h"
#include "actors/players.h"
#include "field/field.h"

#include <cstdlib>

namespace {

constexpr int REACH = 4;

struct Piece {
    int row;
    int dir;
};

// Tiles off the field read as walls.
bool wall_at(int column, int row) {
    return mask_at(column, row) & OCC_WALL;
}

// The corners of the 9 x 9 square are cut off, three tiles at each.
bool in_blast(int k, int j) {
    const int ak = std::abs(k);
    const int aj = std::abs(j);
    return !((ak == REACH && aj >= 3) || (ak >= 3 && aj == REACH));
}

// The piece that makes the blast look like one shaped fire: end pieces on the rim, middle
// pieces in corridors, centre pieces everywhere else.
Piece blast_piece(int c, int r, int k, int j) {
    if (j == -REACH) return {FLAME_ROW_END, DIR_UP};
    if (k == -REACH) return {FLAME_ROW_END, DIR_LEFT};
    if (j == REACH) return {FLAME_ROW_END, DIR_DOWN};
    if (k == REACH) return {FLAME_ROW_END, DIR_RIGHT};
    const int side = k < 0 ? DIR_LEFT : DIR_RIGHT;
    if (std::abs(k) == 3 && j == -3)
        return wall_at(c + k, r - 4) && wall_at(c + k, r - 2) ? Piece{FLAME_ROW_END, side}
                                                              : Piece{FLAME_ROW_END, DIR_UP};
    if (std::abs(k) == 3 && j == 3)
        return wall_at(c + k, r + 2) && wall_at(c + k, r + 4) ? Piece{FLAME_ROW_END, side}
                                                              : Piece{FLAME_ROW_END, DIR_DOWN};
    const int x = c + k;
    const int y = r + j;
    if (wall_at(x - 1, y) && wall_at(x + 1, y)) return {FLAME_ROW_MIDDLE, DIR_UP};
    if (wall_at(x, y - 1) && wall_at(x, y + 1)) return {FLAME_ROW_MIDDLE, DIR_LEFT};
    return {FLAME_ROW_CENTRE, DIR_UP};
}

} // namespace

void lay_switch_blast(const Entity& player) {
    const Tile t = entity_tile(player);
    for (int k = -REACH; k <= REACH; ++k) {
        for (int j = -REACH; j <= REACH; ++j) {
            const int c = t.column + k;
            const int r = t.row + j;
            if (!in_blast(k, j) || !on_field(c, r)) continue;
            const Piece piece = blast_piece(t.column, t.row, k, j);
            const bool covered = mask_at(c, r) & (OCC_WALL | OCC_SOFT_BLOCK);
            create_flame(c, r, piece.dir, piece.row, player.number, !covered, KIND_SWITCH_FLAME);
        }
    }
}
