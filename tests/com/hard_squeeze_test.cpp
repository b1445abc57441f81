// The hard player's squeeze: a bomb laid where the model of time leaves a nearby opponent,
// even one who runs at once, almost no ground, and never where the player shuts itself in.
#include "com/brain.h"
#include "com/hard.h"
#include "com/strength.h"
#include "tests/com/com_fixture.h"

#include <vector>

namespace {

using HardSqueezeTest = ComTest;

// Player 1 stands at (8, 5) with flames of 3; the opponent at (10, 5), two tiles east along
// row 5 (pillars stand above and below (9, 5)).
TEST_F(HardSqueezeTest, ABombSqueezesOnlyAnOpponentLeftNoGroundAndNeverThePlayer) {
    struct Case {
        const char* name;
        Tile opponent;
        std::vector<Tile> blocks;
        bool squeezes;
    };
    const std::vector<Tile> dead_end{{11, 5}, {10, 4}, {10, 6}};
    std::vector<Tile> shut_in = dead_end;
    shut_in.push_back({9, 5});
    std::vector<Tile> both_shut_in = dead_end;
    both_shut_in.insert(both_shut_in.end(), {{8, 4}, {8, 6}, {7, 5}});
    const Case cases[] = {
        {"in a dead end the bomb closes", {10, 5}, dead_end, true},
        {"in the open", {10, 5}, {}, false},
        {"shut in already: not worth a bomb", {10, 5}, shut_in, false},
        {"the player would shut itself in with it", {10, 5}, both_shut_in, false},
    };
    for (const Case& c : cases) {
        SetUp();
        brain(1).strength = COM_HARD;
        player(1).fire = 3;
        put(player(1), 8, 5);
        put(player(2), c.opponent.column, c.opponent.row);
        for (Tile b : c.blocks) add_soft_block(b.column, b.row);
        rebuild();
        EXPECT_EQ(hard_bomb_squeezes(player(1)), c.squeezes) << c.name;
        TearDown();
    }
}

} // namespace
