/*
 * Runs 240 single frames of the battle and checks that walls and floors each cycle through exactly
 * four tileset frames, with walls shown in step.
 */
#include "actors/lists.h"
#include "actors/world.h"
#include "field/tileset.h"
#include "tests/actors/world_fixture.h"

#include <set>

namespace {

using World = WorldTest;

// The wall's counter runs over 240 frames while the sheet has four wall frames.
TEST_F(World, WallsAndFloorsCycleThroughTheirFourFrames) {
    std::set<int> wall_frames, floor_frames;
    for (int i = 0; i < 240; ++i) {
        run_frames(1);
        const Entity* wall = entity_list(LIST_WALLS).head;
        const Entity* floor = entity_list(LIST_FLOORS).head;
        // The head and tail of the wall list are compared as a sample of the whole list.
        EXPECT_EQ(wall->image, entity_list(LIST_WALLS).tail->image) << "walls animate in step";
        wall_frames.insert(wall->image);
        floor_frames.insert(floor->image);
    }
    EXPECT_EQ(wall_frames, (std::set<int>{tileset_frame(4), tileset_frame(5), tileset_frame(6),
                                          tileset_frame(7)}));
    EXPECT_EQ(floor_frames, (std::set<int>{tileset_frame(8), tileset_frame(9), tileset_frame(10),
                                           tileset_frame(11)}));
    // Without this check, a tileset_frame that returned kit::INVALID for every index could make
    // both set comparisons pass.
    EXPECT_NE(tileset_frame(4), kit::INVALID);
}

} // namespace
