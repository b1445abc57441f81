// The field: 17 x 15 tiles of 32 pixels, the per-tile grids (layout codes, occupancy mask,
// danger map) and the geometric queries every mover shares.
#pragma once

#include <array>
#include <cstdint>

struct Entity;

constexpr int FIELD_COLUMNS = 17;
constexpr int FIELD_ROWS = 15;
constexpr int FIELD_TILES = FIELD_COLUMNS * FIELD_ROWS;
constexpr int TILE_SIZE = 32;

enum Direction { DIR_UP = 0, DIR_LEFT = 1, DIR_DOWN = 2, DIR_RIGHT = 3, DIR_NONE = 4 };

enum OccupancyBit : std::uint32_t {
    OCC_WALL = 1,
    OCC_SOFT_BLOCK = 2,
    OCC_FLAME = 4,
    OCC_PLAYER = 8,
    OCC_ENEMY = 16,
    OCC_ITEM = 32,
    OCC_BOMB = 64,
    OCC_FLYING_BOMB = 128,
    OCC_SWITCH_FLAME = 512,
};

// What a walking bomb bumps into: walls, soft blocks, players and other bombs.
constexpr int BOMB_MOVE_MASK = OCC_WALL | OCC_SOFT_BLOCK | OCC_PLAYER | OCC_BOMB;

// Danger values: the sudden-death line and fire burning now.
constexpr int DANGER_SPIRAL = 120;
constexpr int DANGER_FIRE = 900;

struct Tile {
    int column = 0;
    int row = 0;
    bool operator==(const Tile&) const = default;
};

// The three grids, column-major: the element of tile (c, r) is at c * 15 + r.
struct FieldGrids {
    std::array<std::uint8_t, FIELD_TILES> layout{};
    std::array<std::uint32_t, FIELD_TILES> occupancy{};
    std::array<std::int32_t, FIELD_TILES> danger{};
};

FieldGrids& field_grids();
// Back to the start-up state: every grid zero.
void field_reset();

constexpr int tile_index(int column, int row) {
    return column * FIELD_ROWS + row;
}
constexpr bool on_field(int column, int row) {
    return column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS;
}

// The tile holding the centre of a 32 x 32 body at (x, y); (0, 0) when that is off the field.
// Defined here, for every search and pass asks it of many entities each frame.
constexpr Tile pixel_to_tile(int x, int y) {
    // The centre of the body decides; a centre left of or above the screen is off the field
    // just as one past its right or bottom edge is.
    const int cx = x + TILE_SIZE / 2;
    const int cy = y + TILE_SIZE / 2;
    if (cx < 0 || cy < 0) return {};
    const int column = cx / TILE_SIZE;
    const int row = cy / TILE_SIZE;
    if (!on_field(column, row)) return {};
    return {column, row};
}
Tile entity_tile(const Entity& e);
int dir_dx(int dir);
int dir_dy(int dir);
// Screen angle (clockwise) of a direction, for rotating sprites.
double direction_angle(int dir);

// The occupancy word of a tile, or -1 (every bit, so it reads as a wall) off the field.
std::int32_t mask_at(int column, int row);
// The danger value of a tile, 0 off the field.
int danger_at(int column, int row);
bool tile_blocks(int column, int row, int mask);

void clear_occupancy();
// Clears one bit everywhere and sets it again from the entities of one list that qualify.
void mark_occupancy(std::uint32_t bit, int list, bool (*qualifies)(const Entity&));
void mark_occupancy(std::uint32_t bit, int list);
// The per-frame rebuild of every bit, with the danger map built in its place in the order.
void rebuild_occupancy();
void build_danger_map();

enum class MoveKind { Blocked, Straight, Corrected };
struct MoveResult {
    MoveKind kind = MoveKind::Blocked;
    int x = 0; // the corrected position when kind is Corrected
    int y = 0;
};
// Tries to move a 32 x 32 body by step pixels; mask lists the bits that block this mover.
MoveResult try_move(int kind, int x, int y, int dir, int step, int mask);
struct StepResult {
    bool moved = false;
    int x = 0;
    int y = 0;
};
// One pixel in dir with the mask of the entity's kind (conveyors use it).
StepResult try_step(const Entity& e, int dir);
int direction_toward(int ax, int ay, int bx, int by);
// The floor tile of the nearest tile without danger reachable from (column, row), or none.
Entity* find_safe_tile(int column, int row, int mask);
