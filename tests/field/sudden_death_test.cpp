/*
 * Runs the sudden-death controller by hand and checks the order and count of the blocks it drops,
 * the line it reports, and the HURRY UP texts. run_spiral creates the controller with a 300-frame
 * start delay. It spots a drop through a new tail on the stage-object list and marks each dropped
 * tile as wall. Once the start delay has passed, it turns the frame into a step, one every 15
 * frames.
 */
#include "actors/lists.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_layouts.h"
#include "field/stage_objects.h"
#include "field/sudden_death.h"
#include "modes/game_state.h"
#include "tests/field/standard_field.h"
#include "tests/support/game_fixture.h"

#include <vector>

namespace {

// The step number and the tile of one dropped block.
struct Drop {
    int step;
    Tile tile;
};

class Spiral : public GameFixture {
  protected:
    // Runs the controller alone over the standard arena and records every block it drops;
    // each block counts as a wall at once (it lands long before the spiral comes back).
    std::vector<Drop> run_spiral(bool enabled, int frames) {
        game_state()->settings.sudden_death = enabled;
        build_standard_field();
        Entity* controller = create_stage_object(SOBJ_SUDDEN_DEATH, 300);
        std::vector<Drop> drops;
        for (int frame = 1; frame <= frames; ++frame) {
            // A drop shows up as a new tail on the stage-object list after the call.
            const Entity* before = entity_list(LIST_STAGE_OBJECTS).tail;
            update_spiral(*controller);
            const Entity* after = entity_list(LIST_STAGE_OBJECTS).tail;
            if (after == before) continue;
            // For example, frame 315 gives (315 - 300) / 15 = step 1.
            drops.push_back({(frame - 300) / 15, entity_tile(*after)});
            set_bits(drops.back().tile.column, drops.back().tile.row, OCC_WALL);
        }
        return drops;
    }
};

TEST_F(Spiral, FillsEveryFreeTileEndingInTheCentre) {
    const std::vector<Drop> drops = run_spiral(true, 6000);
    // The spiral drops 113 blocks in all. The last one falls on the centre at step 142, around
    // frame 300 + 142 * 15 = 2430.
    ASSERT_EQ(drops.size(), 113u);
    EXPECT_EQ(drops.front().tile, (Tile{2, 3}));
    EXPECT_EQ(drops.front().step, 1) << "the first block at counter 315";
    EXPECT_EQ(drops[12].tile, (Tile{14, 3})) << "along row 3 first";
    EXPECT_EQ(drops[13].tile, (Tile{14, 4})) << "then down column 14";
    EXPECT_EQ(drops.back().tile, (Tile{8, 8}));
    EXPECT_EQ(drops.back().step, 142);
    for (const Drop& d : drops)
        EXPECT_FALSE(is_wall_code(layout_code(d.tile.column, d.tile.row)))
            << "pillars get no block";
    EXPECT_EQ(sudden_death_line(), Tile{}) << "past the edge the spiral is done";
}

TEST_F(Spiral, DisabledStopsAtFourFiveLeavingTheCentreOpen) {
    const std::vector<Drop> drops = run_spiral(false, 6000);
    ASSERT_EQ(drops.size(), 62u);
    // With sudden_death off, the drops stop at step 80 after 62 blocks, and the centre stays open.
    EXPECT_EQ(drops.back().step, 80);
    EXPECT_EQ(drops.back().tile, (Tile{3, 5}));
    EXPECT_EQ(sudden_death_line(), Tile{}) << "a stopped spiral marks no line";
}

TEST_F(Spiral, ReportsItsLineOnlyWhileDropping) {
    game_state()->settings.sudden_death = true;
    build_standard_field();
    Entity* controller = create_stage_object(SOBJ_SUDDEN_DEATH, 300);
    for (int i = 0; i < 300; ++i) update_spiral(*controller);
    EXPECT_EQ(sudden_death_line(), Tile{}) << "not before the start delay";
    update_spiral(*controller);
    // After 301 calls the line is reported as a row: Tile{0, 3} stands for row 3. Tile{} means no
    // line.
    EXPECT_EQ(sudden_death_line(), (Tile{0, 3}));
    for (int i = 0; i < 15 * 13; ++i) update_spiral(*controller);
    // After 195 more calls, 13 steps, the line is reported as a column: Tile{14, 0} stands for
    // column 14.
    EXPECT_EQ(sudden_death_line(), (Tile{14, 0})) << "going down column 14";
}

TEST_F(Spiral, HurryUpTextsMeetInTheMiddle) {
    run_frames(1);
    const std::size_t before = game_state()->texts.size();
    start_sudden_death();
    // start_sudden_death adds two texts and a controller at the tail of the stage-object list. One
    // text starts at x 0, and the other starts right of the shared target x, so they slide toward
    // each other.
    ASSERT_EQ(game_state()->texts.size(), before + 2);
    const ScreenText& from_left =
        *std::next(game_state()->texts.begin(), static_cast<long>(before));
    const ScreenText& from_right = game_state()->texts.back();
    EXPECT_EQ(shown_text(from_left), "HURRY UP!");
    EXPECT_EQ(from_left.x, 0);
    EXPECT_EQ(from_left.target_x, from_right.target_x);
    EXPECT_GT(from_right.x, from_right.target_x);
    EXPECT_EQ(from_left.lifetime, 300);
    EXPECT_EQ(entity_list(LIST_STAGE_OBJECTS).tail->sobj_type, SOBJ_SUDDEN_DEATH);
}

} // namespace
