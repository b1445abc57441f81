// The hard player's two-bomb trap: a bomb here now and a second from a tile a few steps away,
// where together they close in an opponent whom one alone would not, and never where the
// player would lose its own ground.
#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/hard.h"
#include "com/strength.h"
#include "tests/com/com_fixture.h"

namespace {

// Player 1 stands at (8, 5) with flames of 3; row 5 runs between pillars at the odd
// columns, so an opponent at (7, 5) can only leave along the row.
class HardTrapTest : public ComTest {
  protected:
    void set_up_trapper(int bombs) {
        brain(1).strength = COM_HARD;
        player(1).fire = 3;
        player(1).bombs = bombs;
        put(player(1), 8, 5);
    }
};

TEST_F(HardTrapTest, TwoBombsCloseInAnOpponentOneWouldNot) {
    struct Case {
        const char* name;
        Tile opponent;
        int bombs;
        // A bomb of the opponent that goes off in 40 frames, down column 6; off the field
        // for none.
        Tile other_bomb;
        Tile spot; // (-1, -1) for no trap
    };
    const Tile none{-1, -1};
    const Case cases[] = {
        {"beside it in the row: the second bomb on its far side", {7, 5}, 2, none, {6, 5}},
        {"beside it in the column", {8, 4}, 2, none, {8, 3}},
        {"with one bomb only", {7, 5}, 1, none, none},
        {"out in the open", {12, 9}, 2, none, none},
        {"the far side burns before the player is through", {7, 5}, 2, {6, 8}, none},
    };
    for (const Case& c : cases) {
        SetUp();
        set_up_trapper(c.bombs);
        put(player(2), c.opponent.column, c.opponent.row);
        if (c.other_bomb.column >= 0)
            add_bomb(c.other_bomb.column, c.other_bomb.row, FUSE_LIMIT - 40, 4, 2);
        rebuild();
        EXPECT_FALSE(hard_bomb_squeezes(player(1))) << c.name << ": one bomb is not enough";
        const int spot = hard_trap_spot(player(1));
        const Tile got = spot < 0 ? none : Tile{spot / FIELD_ROWS, spot % FIELD_ROWS};
        EXPECT_EQ(got, c.spot) << c.name;
        TearDown();
    }
}

// Played out: the first bomb here, the walk past the opponent, the second bomb on its far
// side while the first still lies; the opponent, who stands still, burns and player 1 gets
// away.
TEST_F(HardTrapTest, ItLaysBothBombsAndLives) {
    set_up_trapper(2);
    put(player(2), 7, 5);
    rebuild();
    const auto bomb_at = [](int column, int row) {
        return find_entity_at(KIND_BOMB, row, column) != nullptr;
    };
    bool both = false;
    for (int f = 0; f < 120 && !both; ++f) {
        run_frames(1);
        both = bomb_at(8, 5) && bomb_at(6, 5);
    }
    EXPECT_TRUE(both);
    for (int f = 0; f < 300 && (list_count(LIST_BOMBS) > 0 || list_count(LIST_FLAMES) > 0); ++f)
        run_frames(1);
    const Entity* opponent = find_player(2);
    EXPECT_TRUE(!opponent || opponent->hp <= 0);
    EXPECT_GT(player(1).hp, 0);
}

} // namespace
