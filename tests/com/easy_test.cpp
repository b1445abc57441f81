// The easy player on the model of time: whatever it chooses, a bomb, a step or a wait, leaves
// it ground to live on, and it still walks about and lays bombs.
#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/strength.h"
#include "input/input.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/com/com_fixture.h"

#include <algorithm>
#include <set>

namespace {

class EasyTest : public ComTest {
  protected:
    void SetUp() override {
        ComTest::SetUp();
        brain(1).strength = COM_EASY;
        player(1).fire = 2;
    }
};

// A bomb the easy player was about to lay is laid only where the model leaves it a way out
// once it burns, on each spot of the table (an opponent's bomb is a real one of player 2).
TEST_F(EasyTest, ItLaysABombOnlyWhereItHasAWayOut) {
    for (const BombSpot& c : BOMB_SPOTS) {
        SetUp();
        if (on_field(c.other_bomb.column, c.other_bomb.row))
            add_bomb(c.other_bomb.column, c.other_bomb.row, 0, 2, 2);
        lay_out(c);
        com_enqueue(1, CMD_BOMB);
        com_update_all();
        EXPECT_EQ(latched(1, ACTION_BOMB), c.way_out) << c.name;
        TearDown();
    }
}

// A bomb about to go off reaches a bomb with a full fuse whose column the easy player stands
// in: the chain sets it off within forty frames. The step it had queued down into the
// corridor the chain will burn is dropped, and it leaves the column along its row in time.
TEST_F(EasyTest, ItKeepsOutOfACorridorABurningChainWillReach) {
    add_bomb(10, 7, 150, 4, 2);
    add_bomb(6, 7, 0, 4, 2);
    put(player(1), 6, 3);
    com_enqueue(1, CMD_WALK_DOWN);
    // Until the last flame is gone.
    for (int f = 0; f < 200 && (list_count(LIST_BOMBS) > 0 || list_count(LIST_FLAMES) > 0); ++f) {
        run_frames(1);
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
        ASSERT_EQ(entity_tile(player(1)).row, 3) << "frame " << f;
    }
    EXPECT_EQ(list_count(LIST_BOMBS) + list_count(LIST_FLAMES), 0);
    EXPECT_NE(entity_tile(player(1)).column, 6);
}

// An opponent lays a bomb two tiles below the easy player, whose column it will burn. The
// easy player notices it only late: it stands where it is until the bomb is about to go
// off, then steps aside and lives.
TEST_F(EasyTest, ItNoticesAnOpponentsBombLateButGetsAway) {
    put(player(1), 6, 5);
    Entity* bomb = add_bomb(6, 7, 0, 4, 2);
    int left_at = -1;
    for (int f = 0; f < 240 && (list_count(LIST_BOMBS) > 0 || list_count(LIST_FLAMES) > 0); ++f) {
        const int fuse_left = list_count(LIST_BOMBS) > 0 ? FUSE_LIMIT - bomb->counter : 0;
        run_frames(1);
        ASSERT_GT(player(1).hp, 0) << "frame " << f;
        if (left_at < 0 && !(entity_tile(player(1)) == Tile{6, 5})) left_at = fuse_left;
    }
    EXPECT_EQ(list_count(LIST_BOMBS) + list_count(LIST_FLAMES), 0);
    EXPECT_GT(left_at, 0);
    EXPECT_LE(left_at, 40);
    EXPECT_NE(entity_tile(player(1)).column, 6);
}

using EasyBattle = GameFixture;

// Against a player who presses nothing, on the usual arena with its soft blocks, the easy
// player walks about and lays bombs: its care never freezes it.
TEST_F(EasyBattle, ItStillWalksAboutAndLaysBombs) {
    GameSettings s;
    s.win_count = 1;
    s.com_strength = COM_EASY;
    s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_OFF, SLOT_OFF, SLOT_MAN};
    copy_settings_in(s);
    start_battle("stage_1");
    std::set<int> tiles;
    int laid = 0;
    int lying = 0;
    for (int f = 0; f < 2400; ++f) {
        run_frames(1);
        const Entity* p = find_player(1);
        if (!p) continue;
        const Tile t = entity_tile(*p);
        tiles.insert(tile_index(t.column, t.row));
        const int now = bombs_laid_by(1);
        laid += std::max(now - lying, 0);
        lying = now;
    }
    EXPECT_GE(tiles.size(), 10U);
    EXPECT_GE(laid, 3);
}

} // namespace
