/*
 * Builds the stage table at compile time. Each record starts from a standard arena of walls.
 * Rectangles of cells are then painted over it in the order given, so a later rectangle overwrites
 * an earlier one. Item and enemy pairs fill slots in order, and unused slots keep the end markers
 * that stop the readers in stage.cpp.
 */
#include "field/stage_layouts.h"

#include "field/stage.h"

#include <initializer_list>

namespace {

// A rectangle of cells given one code: columns c0..c1, rows r0..r1.
struct Cells {
    int c0;
    int r0;
    int c1;
    int r1;
    // Written to every cell of the rectangle; odd codes below 70 also make walls.
    int code;
};
constexpr Cells cell(int c, int r, int code) {
    return {c, r, c, r, code};
}
constexpr Cells run(int c0, int r0, int c1, int r1, int code) {
    return {c0, r0, c1, r1, code};
}
// Odd and below the start base, so is_wall_code treats it as a wall.
constexpr int WALL = 1;
constexpr int UP = CODE_CONVEYOR + DIR_UP;
constexpr int LEFT = CODE_CONVEYOR + DIR_LEFT;
constexpr int DOWN = CODE_CONVEYOR + DIR_DOWN;
constexpr int RIGHT = CODE_CONVEYOR + DIR_RIGHT;
// The lowest exit code; place_stage_objects accepts 90-99.
constexpr int EXIT = CODE_EXIT_LOW;

// Walls around the arena (rows 0-2 and 14, columns 0-1 and 15-16) and a pillar on every odd
// column 3-13 of every even row 4-12.
constexpr std::uint8_t standard_code(int c, int r) {
    // For example, (3,4) is a pillar (odd column, even row), while (4,4) and (3,5) are open.
    if (r <= 2 || r == 14 || c <= 1 || c >= 15) return WALL;
    if (c % 2 == 1 && c >= 3 && c <= 13 && r % 2 == 0 && r >= 4 && r <= 12) return WALL;
    return 0;
}

// Each list may hold at most LAYOUT_PAIRS pairs.
constexpr StageLayout stage(int world, int number, int variant,
                            std::initializer_list<CountPair> items,
                            std::initializer_list<CountPair> enemies,
                            std::initializer_list<Cells> cells) {
    StageLayout s;
    s.world = world;
    s.stage = number;
    s.variant = variant;
    // Every slot is first set to its end marker, so a list shorter than LAYOUT_PAIRS stops where
    // the given pairs end.
    for (auto& p : s.items) p = {ITEM_LIST_END, 0};
    for (auto& p : s.enemies) p = {ENEMY_LIST_END, 0};
    std::size_t i = 0;
    for (const CountPair& p : items) s.items[i++] = p;
    i = 0;
    for (const CountPair& p : enemies) s.enemies[i++] = p;
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c)
            s.layout[static_cast<std::size_t>(r * FIELD_COLUMNS + c)] = standard_code(c, r);
    // Applied in order; run(6, 5, 9, 5, RIGHT) writes the right-pointing conveyor code into
    // columns 6-9 of row 5.
    for (const Cells& k : cells)
        for (int r = k.r0; r <= k.r1; ++r)
            for (int c = k.c0; c <= k.c1; ++c)
                s.layout[static_cast<std::size_t>(r * FIELD_COLUMNS + c)] =
                    static_cast<std::uint8_t>(k.code);
    return s;
}

// A boss stage: the boss stands at (8, 5), players 1 and 2 below it.
constexpr StageLayout boss_stage(int world, int number, int boss) {
    // Code 10 has tens digit 1, which picks pair 0; that pair's count of 0 makes it a fixed spawn
    // of the boss kind at (8, 5). Codes 71 and 72 set the starts of players 1 and 2.
    return stage(world, number, 1, {}, {{boss, 0}},
                 {cell(8, 5, 10), cell(6, 11, 71), cell(10, 11, 72)});
}

} // namespace

// Index 0 is the all-default record that is current at start-up, and the world-99 record ends the
// search in load_stage_layout. Reading one entry, stage(1, 3, ...) places kind 3 at (14,5) and
// (7,9) through code 10, kind 39 at (8,1) on a wall through code 21, and the exit at (8,8), then
// two each of kinds 0, 2 and 4 at random.
const std::array<StageLayout, 30> STAGE_LAYOUTS = {{
    stage(0, 0, 0, {}, {}, {}),
    stage(1, 7, 1, {{9, 10}, {1, 10}, {2, 15}, {3, 15}}, {{44, 0}, {42, 0}, {46, 0}, {2, 1}},
          {cell(8, 1, 11), cell(4, 4, 20), cell(4, 7, 30), cell(8, 9, 30), cell(12, 10, 30),
           cell(8, 8, EXIT), run(6, 5, 9, 5, RIGHT), run(10, 5, 10, 10, DOWN),
           run(7, 11, 10, 11, LEFT), run(6, 6, 6, 11, UP)}),
    stage(1, 1, 1, {{1, 1}, {2, 1}}, {{0, 3}}, {cell(8, 8, EXIT)}),
    stage(1, 2, 1, {{1, 2}, {2, 1}, {3, 1}}, {{0, 3}, {2, 2}}, {cell(8, 8, EXIT)}),
    stage(1, 3, 1, {{1, 1}, {2, 1}, {3, 1}}, {{3, 0}, {39, 0}, {0, 2}, {2, 2}, {4, 2}},
          {cell(8, 1, 21), cell(14, 5, 10), cell(7, 9, 10), cell(8, 8, EXIT), cell(7, 5, WALL),
           cell(9, 5, WALL), cell(7, 11, WALL), cell(9, 11, WALL)}),
    stage(1, 4, 1, {{2, 1}, {10, 1}}, {{3, 0}, {39, 0}, {0, 1}, {2, 3}, {4, 2}},
          {cell(8, 1, 21), cell(6, 7, 10), cell(10, 9, 10), cell(8, 12, EXIT), cell(5, 3, WALL),
           cell(11, 3, WALL), cell(5, 5, WALL), cell(11, 5, WALL), cell(5, 11, WALL),
           cell(11, 11, WALL), cell(5, 13, WALL), cell(11, 13, WALL)}),
    boss_stage(1, 5, 29),
    stage(2, 1, 1, {{1, 1}, {2, 1}}, {{0, 2}, {5, 3}}, {cell(8, 8, EXIT)}),
    stage(2, 2, 1, {{1, 1}, {2, 2}, {3, 2}, {8, 1}},
          {{40, 0}, {41, 0}, {42, 0}, {43, 0}, {5, 3}, {6, 3}, {8, 1}},
          {cell(3, 7, 40), cell(13, 9, 20), cell(8, 8, EXIT)}),
    stage(2, 3, 1, {{1, 2}, {5, 1}},
          {{40, 0}, {41, 0}, {42, 0}, {43, 0}, {5, 1}, {6, 3}, {8, 2}, {9, 1}},
          {cell(8, 3, 40), cell(12, 4, 30), cell(4, 12, 10), cell(8, 13, 20), cell(8, 8, EXIT)}),
    stage(2, 4, 1, {{1, 1}, {2, 1}, {9, 1}},
          {{40, 0}, {41, 0}, {42, 0}, {43, 0}, {0, 2}, {6, 2}, {8, 2}, {9, 3}},
          {cell(14, 5, 20), cell(2, 7, 40), cell(14, 9, 20), cell(2, 11, 40), cell(8, 8, EXIT),
           cell(2, 6, WALL), cell(4, 6, WALL), cell(6, 6, WALL), cell(8, 6, WALL),
           cell(10, 6, WALL), cell(6, 10, WALL), cell(8, 10, WALL), cell(10, 10, WALL),
           cell(12, 10, WALL), cell(14, 10, WALL)}),
    boss_stage(2, 5, 31),
    stage(3, 1, 1, {{1, 1}, {2, 1}, {4, 1}}, {{3, 0}, {0, 2}, {11, 2}},
          {cell(12, 5, 10), cell(8, 13, 10), cell(8, 8, EXIT), run(8, 4, 8, 7, DOWN),
           run(2, 7, 5, 7, RIGHT), run(8, 9, 8, 12, UP), run(11, 9, 14, 9, LEFT)}),
    stage(3, 2, 1, {{1, 2}, {2, 1}, {3, 1}, {7, 1}}, {{3, 0}, {0, 1}, {11, 3}, {13, 2}},
          {cell(12, 3, 10), cell(5, 13, 10), cell(8, 8, EXIT), cell(8, 6, WALL), cell(8, 10, WALL),
           run(6, 3, 6, 8, DOWN), run(7, 7, 14, 7, LEFT), run(10, 8, 10, 13, UP),
           run(2, 9, 9, 9, RIGHT)}),
    stage(3, 3, 1, {{1, 1}, {2, 2}, {3, 1}, {5, 1}}, {{3, 0}, {0, 1}, {11, 1}, {13, 2}, {14, 2}},
          {cell(2, 3, 71), cell(14, 3, 72), cell(12, 9, 10), cell(8, 12, EXIT), cell(8, 5, WALL),
           cell(4, 6, WALL), cell(12, 6, WALL), cell(4, 10, WALL), cell(8, 10, WALL),
           cell(12, 10, WALL), run(4, 5, 7, 5, RIGHT), run(9, 5, 12, 5, LEFT),
           run(6, 10, 6, 12, UP), run(10, 10, 10, 12, UP), run(5, 13, 11, 13, RIGHT)}),
    stage(3, 4, 1, {{1, 1}, {2, 1}, {10, 1}}, {{3, 0}, {11, 2}, {13, 3}, {14, 3}},
          {cell(4, 11, 10), cell(11, 5, EXIT), run(8, 4, 8, 12, WALL), cell(4, 8, WALL),
           cell(6, 8, WALL), cell(10, 8, WALL), cell(12, 8, WALL), run(6, 3, 10, 3, LEFT),
           run(2, 6, 2, 11, DOWN), run(14, 6, 14, 10, UP), run(6, 13, 10, 13, RIGHT)}),
    boss_stage(3, 5, 33),
    stage(4, 1, 1, {{1, 2}, {2, 2}, {6, 1}}, {{45, 0}, {0, 3}, {16, 2}},
          {cell(0, 0, 11), cell(8, 8, EXIT)}),
    stage(4, 2, 1, {{1, 1}, {2, 1}, {3, 2}, {5, 1}},
          {{45, 0}, {44, 0}, {20, 0}, {0, 2}, {16, 2}, {17, 2}, {19, 1}},
          {cell(0, 0, 11), cell(8, 1, 21), cell(11, 5, 30), cell(8, 8, EXIT)}),
    stage(4, 3, 1, {{1, 2}, {3, 2}, {8, 1}, {7, 1}},
          {{45, 0}, {44, 0}, {16, 2}, {22, 2}, {17, 2}, {19, 2}},
          {cell(0, 0, 11), cell(8, 1, 21), cell(8, 8, EXIT)}),
    stage(4, 4, 1, {{1, 1}, {3, 1}, {9, 1}}, {{45, 0}, {44, 0}, {20, 0}, {16, 2}, {19, 2}, {24, 2}},
          {cell(0, 0, 11), cell(8, 1, 21), cell(12, 5, 30), cell(4, 11, 30), cell(8, 8, EXIT)}),
    boss_stage(4, 5, 34),
    stage(5, 1, 1, {{1, 3}, {2, 3}, {3, 3}, {8, 1}}, {{3, 0}, {46, 0}, {0, 3}, {2, 2}, {9, 1}},
          {cell(9, 9, 10), cell(8, 5, 20), cell(8, 8, EXIT)}),
    stage(5, 2, 1, {{1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {9, 1}},
          {{3, 0}, {46, 0}, {0, 1}, {19, 2}, {25, 2}, {22, 1}, {24, 1}},
          {cell(4, 13, 10), cell(12, 4, 20), cell(8, 8, EXIT)}),
    stage(5, 3, 1, {{1, 2}, {2, 2}, {3, 2}, {7, 1}, {6, 1}},
          {{26, 0}, {46, 0}, {27, 2}, {25, 2}, {22, 2}, {24, 1}},
          {cell(11, 7, 10), cell(8, 13, 10), cell(8, 3, 20), cell(8, 9, 20), cell(8, 8, EXIT)}),
    stage(5, 4, 1, {{1, 2}, {2, 2}, {3, 1}, {10, 1}},
          {{26, 0}, {24, 0}, {46, 0}, {27, 3}, {25, 1}, {24, 1}},
          {cell(14, 4, 10), cell(10, 10, 10), cell(13, 11, 10), cell(5, 13, 10), cell(8, 3, 20),
           cell(12, 5, 30), cell(8, 7, 30), cell(8, 9, 30), cell(8, 8, EXIT)}),
    stage(5, 5, 1, {}, {}, {cell(8, 5, 74), cell(6, 11, 71), cell(10, 11, 72)}),
    stage(5, 6, 1, {}, {}, {cell(8, 5, 10), cell(6, 11, 71), cell(10, 11, 72)}),
    stage(9, 1, 1, {{1, 12}, {2, 12}, {3, 8}, {7, 2}, {8, 2}}, {}, {}),
    stage(LAYOUT_TABLE_END, 0, 0, {}, {}, {}),
}};
