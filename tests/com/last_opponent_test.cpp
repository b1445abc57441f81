// A hard player against a last opponent shut in behind soft blocks: it spends its bombs on
// the way there only, and waits by its dig while a bomb of its own opens the way.
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/paths.h"
#include "com/strength.h"
#include "field/field.h"
#include "tests/com/com_fixture.h"

namespace {

// The opponent stands in the far corner behind two soft blocks; a bomb of player 1 already
// burns beside one of them, so the way is being opened. Player 1 stands off that blast.
class LastOpponentTest : public ComTest {
  protected:
    void SetUp() override {
        ComTest::SetUp();
        brain(1).strength = COM_HARD;
        put(player(2), 14, 13);
        add_soft_block(13, 13);
        add_soft_block(14, 12);
        add_bomb(12, 13, 60, 2, 1);
        put(player(1), 10, 11);
    }
};

// The block below player 1 would save it one step on the way (it cuts a corner the pillars
// leave open anyway), which is not worth a bomb: the second bomb stays in hand.
TEST_F(LastOpponentTest, ASpareBombIsNotSpentOnABlockThatOnlyShortensTheWay) {
    player(1).bombs = 2;
    add_soft_block(10, 12);
    const std::array<int, FIELD_TILES> way_on = dig_cost_to_opponents(player(1));
    const auto cost = [&](int column, int row) {
        return way_on[static_cast<std::size_t>(tile_index(column, row))];
    };
    ASSERT_LT(cost(10, 12), cost(10, 11)) << "the block lies nearer the opponent";
    for (int f = 0; f < 100; ++f) {
        run_frames(1);
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
        ASSERT_EQ(bombs_laid_by(1), 1) << "frame " << f;
    }
    EXPECT_NE(find_entity_at(KIND_SOFT_BLOCK, 12, 10), nullptr);
}

// With its only bomb burning, player 1 steps to a calm tile where the way on is cheapest and
// stays there until the bomb goes off, instead of strolling off.
TEST_F(LastOpponentTest, ItWaitsByItsDigWhileItsBombBurns) {
    const std::array<int, FIELD_TILES> way_on = dig_cost_to_opponents(player(1));
    const Tile own = entity_tile(player(1));
    const int own_cost = way_on[static_cast<std::size_t>(tile_index(own.column, own.row))];
    run_frames(30);
    const Tile wait = entity_tile(player(1));
    EXPECT_LT(way_on[static_cast<std::size_t>(tile_index(wait.column, wait.row))], own_cost);
    EXPECT_EQ(danger_at(wait.column, wait.row), 0);
    for (int f = 30; f < 110; ++f) {
        run_frames(1);
        ASSERT_EQ(entity_tile(player(1)), wait) << "frame " << f;
    }
}

// Where a way ends: on a tile from which a bomb of the player's reaches the opponent, in
// line with it within the flame length and up to the first soft block.
TEST_F(LastOpponentTest, TheWayEndsWhereABombWouldReachTheOpponent) {
    list_free(LIST_BOMBS);
    player(1).fire = 3;
    rebuild();
    const std::array<int, FIELD_TILES> way_on = dig_cost_to_opponents(player(1));
    struct Case {
        const char* name;
        Tile tile;
        int cost;
    };
    const Case cases[] = {
        {"the opponent's tile", {14, 13}, 0},
        {"the soft block in line", {13, 13}, 0},
        {"past that block", {12, 13}, 13},
        {"beside the block above", {14, 11}, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(way_on[static_cast<std::size_t>(tile_index(c.tile.column, c.tile.row))], c.cost)
            << c.name;
}

} // namespace
