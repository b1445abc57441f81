// The built-in stage layouts: one record per story stage and the battle arena.
#pragma once

#include "field/field.h"

#include <array>
#include <cstdint>

struct CountPair {
    int kind = 0;
    int count = 0;
};

constexpr int LAYOUT_PAIRS = 10;
constexpr int ITEM_LIST_END = 0;
constexpr int ENEMY_LIST_END = 47;
constexpr int LAYOUT_TABLE_END = 99;

// Layout codes of the cells.
constexpr int CODE_START = 70;     // 71-74: start tile of player 1-4
constexpr int CODE_CONVEYOR = 80;  // 80-83: conveyor pointing in direction code - 80
constexpr int CODE_EXIT_LOW = 90;  // 90-99: the exit
constexpr int CODE_ENEMY_LOW = 10; // 10 and up: tens digit k carries enemy pair k - 1

struct StageLayout {
    int world = 0;
    int stage = 0;
    int variant = 0;
    std::array<CountPair, LAYOUT_PAIRS> items{};
    std::array<CountPair, LAYOUT_PAIRS> enemies{};
    std::array<std::uint8_t, FIELD_TILES> layout{}; // row by row, row 0 first
};

// 29 records followed by the end record (world 99).
extern const std::array<StageLayout, 30> STAGE_LAYOUTS;

// The record last loaded into the layout grid (the default record at start-up).
const StageLayout& current_stage_layout();
int current_layout_index();
// Restores a saved moment of play's layout row.
void set_current_layout_index(int index);
constexpr bool is_wall_code(int code) {
    return code < CODE_START && code % 2 == 1;
}
