/*
 * Handles collision and steering for 32 x 32 bodies on the tile grid. try_move probes the two
 * leading corners of the body at its stepped position. If both are free it moves straight, and if
 * both are blocked it refuses. If only one is blocked, slide_around_corner shifts the body
 * sideways toward the free lane. Bomb bits are dropped from the mask in two cases: for a bomb
 * whose corners stay in their tiles, and for a mover whose edge is not entering a bomb tile.
 * try_step applies this one pixel at a time with a mask chosen by entity kind. direction_toward
 * reduces two points to one cardinal direction.
 */
#include "actors/entity.h"
#include "field/field.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Point {
    int x;
    int y;
};

// The two leading corners of the 32 x 32 body for each direction.
constexpr Point LEADING_CORNERS[4][2] = {
    {{0, 0}, {31, 0}},
    {{0, 0}, {0, 31}},
    {{0, 31}, {31, 31}},
    {{31, 0}, {31, 31}},
};

int floor_div(int v) {
    // This floors toward minus infinity, so -1 maps to tile -1 and -33 to tile -2; negative pixels
    // land off the field instead of in tile 0.
    return v >= 0 ? v / TILE_SIZE : -((-v + TILE_SIZE - 1) / TILE_SIZE);
}
int floor_mod(int v) {
    return v - floor_div(v) * TILE_SIZE;
}
int sign(int v) {
    return (v > 0) - (v < 0);
}

Tile probe_tile(Point p) {
    return {floor_div(p.x), floor_div(p.y)};
}

bool probe_blocked(Point p, int mask) {
    const Tile t = probe_tile(p);
    return tile_blocks(t.column, t.row, mask);
}

bool probe_on_bomb(Point p) {
    const Tile t = probe_tile(p);
    return mask_at(t.column, t.row) & OCC_BOMB;
}

// The corner slide: the body shifts sideways toward the free lane instead of advancing.
MoveResult slide_around_corner(int x, int y, int dir, int step, Point free, Point blocked) {
    const int fx = floor_div(free.x) * TILE_SIZE;
    const int fy = floor_div(free.y) * TILE_SIZE;
    // X is whichever of the free tile's left edge (fx) and right edge (fx + 31) lies nearer the
    // blocked corner, and Y is chosen the same way.
    const int X = std::abs(fx - blocked.x) < std::abs(fx + 31 - blocked.x) ? fx : fx + 31;
    const int Y = std::abs(fy - blocked.y) < std::abs(fy + 31 - blocked.y) ? fy : fy + 31;
    const int dX = X - blocked.x;
    const int dY = Y - blocked.y;
    const int aX = std::abs(dX);
    const int aY = std::abs(dY);
    const int mX = std::min(aX, step);
    const int mY = std::min(aY, step);
    const bool x_in_reach = aX >= 1 && aX <= step;
    const bool y_in_reach = aY >= 1 && aY <= step;
    // A corner within step pixels in total is reached diagonally, with each axis capped at step.
    if (aX + aY <= step && (x_in_reach || y_in_reach))
        return {MoveKind::Corrected, x + sign(dX) * mX, y + sign(dY) * mY};
    const bool vertical = dir == DIR_UP || dir == DIR_DOWN;
    // Moving up at x 40 with step 2, if column 1 above is blocked and column 2 is free, then fx is
    // 64 and dX is 24, so the body slides 2 pixels right. With more than 24 pixels of overlap, the
    // move is refused.
    if (vertical && dX != 0 && aX <= 24) return {MoveKind::Corrected, x + sign(dX) * mX, y};
    if (!vertical && dY != 0 && aY <= 24) return {MoveKind::Corrected, x, y + sign(dY) * mY};
    // An empty result means Blocked.
    return {};
}

int move_mask_of(const Entity& e) {
    if (e.kind == KIND_PLAYER) {
        int mask = OCC_WALL;
        if (!e.pass_block) mask |= OCC_SOFT_BLOCK;
        if (!e.pass_bomb) mask |= OCC_BOMB;
        return mask;
    }
    if (e.kind == KIND_BOMB) return BOMB_MOVE_MASK;
    // Kinds other than players and bombs get mask 0, which nothing blocks, so try_step never stops
    // them.
    return 0;
}

} // namespace

MoveResult try_move(int kind, int x, int y, int dir, int step, int mask) {
    // DIR_NONE and any other value outside 0 to 3 count as blocked.
    if (dir < DIR_UP || dir > DIR_RIGHT) return {};
    const int nx = x + dir_dx(dir) * step;
    const int ny = y + dir_dy(dir) * step;
    const Point* corners = LEADING_CORNERS[dir];
    const Point p1{nx + corners[0].x, ny + corners[0].y};
    const Point p2{nx + corners[1].x, ny + corners[1].y};

    // A bomb never blocks itself while its corners stay in the tiles they were in.
    if (kind == KIND_BOMB) {
        const Point o1{x + corners[0].x, y + corners[0].y};
        const Point o2{x + corners[1].x, y + corners[1].y};
        if (probe_tile(o1) == probe_tile(p1) && probe_tile(o2) == probe_tile(p2))
            mask &= ~static_cast<int>(OCC_BOMB);
    }
    // Bombs block only the leading edge that has just entered their tile, so a mover can
    // always leave the tile of a bomb it stands on.
    if (probe_on_bomb(p1) || probe_on_bomb(p2)) {
        const bool vertical = dir == DIR_UP || dir == DIR_DOWN;
        // This is the corner's offset within its tile along the motion axis. Moving right, a
        // corner at x 67 has offset 3, which is at most 16, so it counts as entering; at offset 20
        // it is past half the tile, and the bomb bit is dropped.
        const int o1 = floor_mod(vertical ? p1.y : p1.x);
        const int o2 = floor_mod(vertical ? p2.y : p2.x);
        const bool entering =
            dir == DIR_UP || dir == DIR_LEFT ? o1 >= 16 && o2 >= 16 : o1 <= 16 && o2 <= 16;
        if (!entering) mask &= ~static_cast<int>(OCC_BOMB);
    }

    const bool b1 = probe_blocked(p1, mask);
    const bool b2 = probe_blocked(p2, mask);
    if (!b1 && !b2) return {MoveKind::Straight, nx, ny};
    if (b1 && b2) return {};
    return b1 ? slide_around_corner(x, y, dir, step, p2, p1)
              : slide_around_corner(x, y, dir, step, p1, p2);
}

StepResult try_step(const Entity& e, int dir) {
    const MoveResult m = try_move(e.kind, e.x, e.y, dir, 1, move_mask_of(e));
    switch (m.kind) {
    case MoveKind::Straight:
        // The one-pixel step gives the same position try_move reported.
        return {true, e.x + dir_dx(dir), e.y + dir_dy(dir)};
    case MoveKind::Corrected:
        return {true, m.x, m.y};
    default:
        return {};
    }
}

int direction_toward(int ax, int ay, int bx, int by) {
    // Points within 8 pixels on both axes give DIR_NONE.
    if (std::abs(ax - bx) <= 8 && std::abs(ay - by) <= 8) return DIR_NONE;
    const Tile a = pixel_to_tile(ax, ay);
    const Tile b = pixel_to_tile(bx, by);
    if (a == b) {
        // dx and dy run from b to a, so a positive dx means the target lies to the left. The
        // larger pixel gap picks the axis, and a tie gives DIR_NONE.
        const int dx = ax - bx;
        const int dy = ay - by;
        if (dy > 0 && std::abs(dy) > std::abs(dx)) return DIR_UP;
        if (dx > 0 && std::abs(dx) > std::abs(dy)) return DIR_LEFT;
        if (dy < 0 && std::abs(dy) > std::abs(dx)) return DIR_DOWN;
        if (dx < 0 && std::abs(dx) > std::abs(dy)) return DIR_RIGHT;
        return DIR_NONE;
    }
    const int DX = b.column - a.column;
    const int DY = a.row - b.row;
    // Ties prefer the vertical axis: with a at tile (3, 5) and b at (5, 3), DX and DY are both 2,
    // so the result is DIR_UP.
    const bool vertical = DX == 0 || (DY != 0 && std::abs(DY) >= std::abs(DX));
    if (vertical) return DY > 0 ? DIR_UP : DIR_DOWN;
    return DX > 0 ? DIR_RIGHT : DIR_LEFT;
}
