/*
 * Checks the tile-grid helpers: pixel-to-tile conversion, mask reads off the field, the flame
 * bit's link to the danger grid, and the direction and angle helpers. Most are checked through
 * tables of cases that print the failing input.
 */
#include "field/field.h"
#include "tests/field/standard_field.h"

#include <gtest/gtest.h>

namespace {

struct PixelCase {
    int x, y;
    Tile expected;
};

TEST(PixelToTile, CentreOfTheBodyDecidesAndOffFieldIsTheCorner) {
    // A tile comes from the body's centre, (x + 16) / 32. For example, (47, 48) gives centres 63
    // and 64, which is tile (1, 2). Any centre off the 17 x 15 field maps to (0, 0). That includes
    // a negative centre: (-17, 64) gives (0, 0), not (0, 2).
    const PixelCase cases[] = {
        {15, 15, {0, 0}},    {16, 16, {1, 1}},   {-20, 100, {0, 0}}, {528, 100, {0, 0}},
        {527, 100, {16, 3}}, {64, 463, {2, 14}}, {64, 464, {0, 0}},  {-16, -16, {0, 0}},
        {-17, 64, {0, 0}},   {100, -40, {0, 0}}, {47, 48, {1, 2}},   {48, 47, {2, 1}},
    };
    for (const PixelCase& c : cases) {
        const Tile t = pixel_to_tile(c.x, c.y);
        EXPECT_EQ(t, c.expected) << "(" << c.x << ", " << c.y << ") gave (" << t.column << ", "
                                 << t.row << ")";
    }
}

TEST(MaskAt, OffFieldReadsAsEveryBit) {
    build_standard_field();
    // A read off the field returns -1, with every bit set, so any mask test treats the outside as
    // blocked.
    EXPECT_EQ(mask_at(-1, 5), -1);
    EXPECT_EQ(mask_at(17, 5), -1);
    EXPECT_EQ(mask_at(5, 15), -1);
    EXPECT_EQ(mask_at(0, 0), static_cast<int>(OCC_WALL));
    EXPECT_EQ(mask_at(2, 3), 0);
    EXPECT_EQ(mask_at(3, 4), static_cast<int>(OCC_WALL));
}

TEST(TileBlocks, FlameBitMakesEveryThreatenedTileBlock) {
    build_standard_field();
    field_grids().danger[tile_index(4, 5)] = 30;
    // With OCC_FLAME in the mask, a positive danger value blocks the tile even though no flame bit
    // is set on it. The same danger does not count against a wall-only mask.
    EXPECT_TRUE(tile_blocks(4, 5, OCC_FLAME));
    EXPECT_FALSE(tile_blocks(4, 5, OCC_WALL));
    EXPECT_FALSE(tile_blocks(6, 5, OCC_FLAME));
}

struct TowardCase {
    int ax, ay, bx, by;
    int expected;
};

TEST(DirectionToward, NearIsNoneSameTileByOffsetElseByTiles) {
    const TowardCase cases[] = {
        // Within 8 px on both axes, even across a tile boundary.
        {111, 100, 117, 100, DIR_NONE},
        {100, 100, 108, 92, DIR_NONE},
        // Same tile: the larger offset decides.
        {100, 110, 100, 100, DIR_UP},
        {110, 100, 100, 100, DIR_LEFT},
        {100, 90, 100, 100, DIR_DOWN},
        {90, 100, 100, 100, DIR_RIGHT},
        // Different tiles: straight lines, then the longer axis; a tie goes vertical.
        {64, 160, 64, 96, DIR_UP},
        {64, 96, 64, 160, DIR_DOWN},
        {64, 96, 160, 96, DIR_RIGHT},
        {160, 96, 64, 96, DIR_LEFT},
        {64, 96, 128, 160, DIR_DOWN},
        {64, 160, 128, 96, DIR_UP},
        {64, 96, 192, 128, DIR_RIGHT},
        {192, 128, 64, 96, DIR_LEFT},
    };
    // In the first case, x 111 and x 117 fall in tiles 3 and 4, yet the result is DIR_NONE because
    // the gap is under 8 px. In the case from (64, 96) to (128, 160), both axes differ by 64, and
    // the tie gives DIR_DOWN.
    for (const TowardCase& c : cases)
        EXPECT_EQ(direction_toward(c.ax, c.ay, c.bx, c.by), c.expected)
            << "(" << c.ax << ", " << c.ay << ") -> (" << c.bx << ", " << c.by << ")";
}

TEST(DirectionAngle, ClockwiseScreenAnglesAndZeroForOthers) {
    EXPECT_DOUBLE_EQ(direction_angle(DIR_RIGHT), 0.0);
    // Only the order is fixed: right is 0, then down, left and up increase, which is clockwise
    // with y pointing down.
    EXPECT_GT(direction_angle(DIR_UP), direction_angle(DIR_LEFT));
    EXPECT_GT(direction_angle(DIR_LEFT), direction_angle(DIR_DOWN));
    EXPECT_DOUBLE_EQ(direction_angle(DIR_NONE), 0.0);
    // DIR_NONE and values outside the direction range both give 0.
    EXPECT_DOUBLE_EQ(direction_angle(-3), 0.0);
}

} // namespace
