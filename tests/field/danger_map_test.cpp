/*
 * Checks the danger grid built from bombs, flames and the sudden-death spiral over the standard
 * arena. A threatened tile holds a timing value taken from the fuse, and 0 means safe. DANGER_FIRE
 * and DANGER_SPIRAL mark burning tiles and the spiral's current line.
 */
#include "actors/lists.h"
#include "field/field.h"
#include "field/stage_objects.h"
#include "field/sudden_death.h"
#include "tests/field/standard_field.h"

#include <gtest/gtest.h>

namespace {

int danger(int c, int r) {
    return danger_at(c, r);
}

TEST(DangerMap, BlastLinesStopAtWallsAndAfterBlocks) {
    build_standard_field();
    // Fuse 10 and flame length 3: each tile on the blast lines reads 10 + 1 = 11, up to three
    // tiles out.
    put_bomb(2, 3, 10, 3);
    rebuild_occupancy();
    set_bits(4, 3, OCC_SOFT_BLOCK);
    build_danger_map();
    EXPECT_EQ(danger(2, 3), 11);
    EXPECT_EQ(danger(2, 2), 0) << "a wall stops the line before it";
    EXPECT_EQ(danger(1, 3), 0);
    EXPECT_EQ(danger(2, 6), 11);
    EXPECT_EQ(danger(2, 7), 0) << "the line is as long as the flame";
    EXPECT_EQ(danger(3, 3), 11);
    EXPECT_EQ(danger(4, 3), 11) << "a soft block is reached";
    EXPECT_EQ(danger(5, 3), 0) << "and stops the line after it";
}

TEST(DangerMap, ALaterBombInheritsTheSoonerBombsTimingLessFive) {
    build_standard_field();
    put_bomb(4, 5, 100, 2);
    put_bomb(6, 5, 20, 1);
    rebuild_occupancy();
    // This test makes no build_danger_map call; the values are expected right after
    // rebuild_occupancy. The first bomb's lines read 101. The second bomb would read 21 on its
    // own, but its lines reach the first bomb's line, so they take 101 - 5 = 96.
    EXPECT_EQ(danger(4, 5), 101);
    EXPECT_EQ(danger(5, 5), 101);
    EXPECT_EQ(danger(6, 5), 101) << "the first line stops on the bomb";
    EXPECT_EQ(danger(7, 5), 96);
    EXPECT_EQ(danger(6, 4), 96);
    EXPECT_EQ(danger(6, 6), 96);
}

TEST(DangerMap, NoInheritanceOnceTheOwnFuseIsNearlyOut) {
    build_standard_field();
    put_bomb(4, 5, 185, 2);
    put_bomb(6, 5, 176, 1);
    rebuild_occupancy();
    // The second bomb's own value of 177 is kept instead of 186 - 5 = 181.
    EXPECT_EQ(danger(7, 5), 177) << "own value 177 is not below 175";
}

TEST(DangerMap, FireIs900AndTheSpiralLineOverwritesIt) {
    build_standard_field();
    Entity* controller = create_stage_object(SOBJ_SUDDEN_DEATH, 300);
    ASSERT_NE(controller, nullptr);
    // With the start delay of 300, the 315th call drops the first block.
    for (int i = 0; i < 315; ++i) update_spiral(*controller);
    // The first block dropped on (2, 3); the spiral now walks right along row 3.
    EXPECT_EQ(sudden_death_line(), (Tile{0, 3}));
    set_bits(5, 3, OCC_FLAME);
    set_bits(5, 5, OCC_FLAME);
    build_danger_map();
    EXPECT_EQ(danger(5, 5), DANGER_FIRE);
    EXPECT_EQ(danger(5, 3), DANGER_SPIRAL);
    EXPECT_EQ(danger(16, 3), DANGER_SPIRAL) << "the whole row, walls included";
    // The falling block's tile reads as fire even though its flame bit was never set.
    EXPECT_EQ(danger(2, 3), DANGER_FIRE) << "under the falling block";
}

} // namespace
