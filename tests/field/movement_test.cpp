/*
 * Checks try_move and try_step over the standard arena. Each table case rebuilds the field, sets
 * an optional bomb bit, and compares the returned move kind and position. The cases fix how a
 * mover slides around a pillar corner, how far the slide window reaches, when a bomb's tile stops
 * a mover, and which occupancy bits stop each kind of mover.
 */
#include "actors/entity.h"
#include "field/field.h"
#include "tests/field/standard_field.h"

#include <gtest/gtest.h>

namespace {

// This is the mask a player with no pass abilities is checked against in these cases.
constexpr int PLAYER_MASK = OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB;

struct MoveCase {
    const char* what;
    int kind;
    int x, y, dir, step, mask;
    Tile bomb; // a bomb's bit on this tile; (0, 0) for none
    MoveKind expected;
    int ex, ey; // the position taken afterwards
};

// The pillar at (3, 4) covers x 96-127, y 128-159; columns 4 and rows 5 are free lanes.
const MoveCase MOVE_CASES[] = {
    {"free lane up",
     KIND_PLAYER,
     128,
     160,
     DIR_UP,
     2,
     PLAYER_MASK,
     {},
     MoveKind::Straight,
     128,
     158},
    {"wall ahead", KIND_PLAYER, 96, 160, DIR_UP, 2, PLAYER_MASK, {}, MoveKind::Blocked, 96, 160},
    {"lane 20 px right slides right",
     KIND_PLAYER,
     108,
     160,
     DIR_UP,
     2,
     PLAYER_MASK,
     {},
     MoveKind::Corrected,
     110,
     160},
    {"lane 24 px right still slides",
     KIND_PLAYER,
     104,
     160,
     DIR_UP,
     2,
     PLAYER_MASK,
     {},
     MoveKind::Corrected,
     106,
     160},
    {"lane 25 px right blocks",
     KIND_PLAYER,
     103,
     160,
     DIR_UP,
     2,
     PLAYER_MASK,
     {},
     MoveKind::Blocked,
     103,
     160},
    {"lane 20 px left slides left",
     KIND_PLAYER,
     84,
     160,
     DIR_UP,
     3,
     PLAYER_MASK,
     {},
     MoveKind::Corrected,
     81,
     160},
    {"walking left into a pillar slides down",
     KIND_PLAYER,
     128,
     150,
     DIR_LEFT,
     2,
     PLAYER_MASK,
     {},
     MoveKind::Corrected,
     128,
     152},
    {"near the lane the slide takes only what is left",
     KIND_PLAYER,
     126,
     160,
     DIR_UP,
     5,
     PLAYER_MASK,
     {},
     MoveKind::Corrected,
     128,
     160},
    {"leading edge entering a bomb's tile stops",
     KIND_PLAYER,
     128,
     160,
     DIR_DOWN,
     2,
     PLAYER_MASK,
     {4, 6},
     MoveKind::Blocked,
     128,
     160},
    {"more than half inside a bomb's tile goes on",
     KIND_PLAYER,
     128,
     178,
     DIR_DOWN,
     2,
     PLAYER_MASK,
     {4, 6},
     MoveKind::Straight,
     128,
     180},
    {"walking up off one's own bomb",
     KIND_PLAYER,
     128,
     166,
     DIR_UP,
     2,
     PLAYER_MASK,
     {4, 5},
     MoveKind::Straight,
     128,
     164},
    {"walking left off one's own bomb",
     KIND_PLAYER,
     138,
     160,
     DIR_LEFT,
     2,
     PLAYER_MASK,
     {4, 5},
     MoveKind::Straight,
     136,
     160},
    {"walking right off one's own bomb",
     KIND_PLAYER,
     122,
     160,
     DIR_RIGHT,
     2,
     PLAYER_MASK,
     {4, 5},
     MoveKind::Straight,
     124,
     160},
    {"pass-bomb ignores bombs",
     KIND_PLAYER,
     128,
     160,
     DIR_DOWN,
     2,
     OCC_WALL,
     {4, 6},
     MoveKind::Straight,
     128,
     162},
    {"a sliding bomb never blocks itself",
     KIND_BOMB,
     112,
     160,
     DIR_RIGHT,
     4,
     BOMB_MOVE_MASK,
     {4, 5},
     MoveKind::Straight,
     116,
     160},
    {"a sliding bomb stops before another bomb",
     KIND_BOMB,
     128,
     160,
     DIR_RIGHT,
     4,
     BOMB_MOVE_MASK,
     {5, 5},
     MoveKind::Blocked,
     128,
     160},
    {"a mover without a mask passes walls",
     KIND_ENEMY,
     96,
     160,
     DIR_UP,
     2,
     0,
     {},
     MoveKind::Straight,
     96,
     158},
};

TEST(TryMove, SlidesBlocksAndBombRules) {
    for (const MoveCase& c : MOVE_CASES) {
        build_standard_field();
        // A column of 0 means no bomb, so this table cannot place a bomb in column 0. The slide
        // cases show a window of at most 24 px: x 104 is 24 px from lane column 4, which starts at
        // x 128, and it slides, while x 103 is 25 px away and is blocked. A mover at y 160 heading
        // down would push its leading edge into row 6 and is stopped. At y 178, more than half the
        // body is already in row 6, so it goes on.
        if (c.bomb.column > 0) set_bits(c.bomb.column, c.bomb.row, OCC_BOMB);
        const MoveResult m = try_move(c.kind, c.x, c.y, c.dir, c.step, c.mask);
        EXPECT_EQ(m.kind, c.expected) << c.what;
        // A blocked result's position is not checked.
        if (m.kind != MoveKind::Blocked) {
            EXPECT_EQ(m.x, c.ex) << c.what;
            EXPECT_EQ(m.y, c.ey) << c.what;
        }
    }
}

TEST(TryMove, DangerBlocksWhenTheMaskHasTheFlameBit) {
    build_standard_field();
    field_grids().danger[tile_index(4, 4)] = 50;
    // Danger on the tile ahead stops the move only when the mask includes OCC_FLAME.
    EXPECT_EQ(try_move(KIND_ENEMY, 128, 160, DIR_UP, 2, OCC_FLAME).kind, MoveKind::Blocked);
    EXPECT_EQ(try_move(KIND_ENEMY, 128, 160, DIR_UP, 2, OCC_WALL).kind, MoveKind::Straight);
}

TEST(TryStep, UsesTheMaskOfTheKind) {
    build_standard_field();
    set_bits(4, 4, OCC_SOFT_BLOCK);
    Entity player;
    player.kind = KIND_PLAYER;
    player.x = 128;
    player.y = 160;
    // try_step picks the mask from the entity's kind: a soft block stops a plain player, and
    // pass_block lets the same step through, moving 1 px from y 160 to 159.
    EXPECT_FALSE(try_step(player, DIR_UP).moved);
    player.pass_block = 1;
    const StepResult s = try_step(player, DIR_UP);
    EXPECT_TRUE(s.moved);
    EXPECT_EQ(s.x, 128);
    EXPECT_EQ(s.y, 159);

    Entity bomb;
    bomb.kind = KIND_BOMB;
    bomb.x = 128;
    bomb.y = 192;
    set_bits(4, 7, OCC_PLAYER);
    // A bomb at row 6 is stopped by the player bit on row 7 ahead of it.
    EXPECT_FALSE(try_step(bomb, DIR_DOWN).moved);
}

} // namespace
