#include "actors/entity.h"
#include "field/field.h"
#include "tests/field/standard_field.h"

#include <gtest/gtest.h>

namespace {

void threaten(int c, int r, int value) {
    field_grids().danger[tile_index(c, r)] = value;
}

Tile tile_of(const Entity* floor) {
    return floor ? entity_tile(*floor) : Tile{-1, -1};
}

TEST(FindSafeTile, NearestUnthreatenedTileThroughPassableOnes) {
    build_standard_field();
    // (2, 5) and (4, 3) are both two steps away; column by column (2, 5) comes first.
    threaten(2, 3, 50);
    threaten(3, 3, 50);
    threaten(2, 4, 50);
    EXPECT_EQ(tile_of(find_safe_tile(2, 3, 0)), (Tile{2, 5}));
    set_bits(2, 5, OCC_BOMB);
    EXPECT_EQ(tile_of(find_safe_tile(2, 3, OCC_BOMB)), (Tile{4, 3})) << "the mask blocks";
}

TEST(FindSafeTile, NoneWhenWalledIn) {
    build_standard_field();
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir)
        set_bits(4 + dir_dx(dir), 5 + dir_dy(dir), OCC_WALL);
    EXPECT_EQ(find_safe_tile(4, 5, 0), nullptr);
}

TEST(FindSafeTile, TilesAboutToBurnAreNotCrossed) {
    build_standard_field();
    threaten(2, 4, 180);
    threaten(3, 3, 180);
    EXPECT_EQ(find_safe_tile(2, 3, 0), nullptr);
}

TEST(FindSafeTile, SearchFromACornerReachesTheEdgeOfItsSquareSafely) {
    build_standard_field();
    // Everything threatened but one far tile: the square grows to its full size from a
    // corner of the field, where the local grid's edge meets the field's.
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r) threaten(c, r, 10);
    threaten(10, 11, 0);
    EXPECT_EQ(tile_of(find_safe_tile(2, 3, 0)), (Tile{10, 11}));
    threaten(10, 11, 10);
    threaten(14, 13, 0);
    EXPECT_EQ(find_safe_tile(2, 3, 0), nullptr) << "beyond the 17 x 17 square";
}

} // namespace
