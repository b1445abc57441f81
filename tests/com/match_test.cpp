/*
 * Plays whole matches with four computer players on stage_1 through the game fixture. One test
 * runs a one-win match to the result scene, checks that exactly one player holds a win and that
 * the result screen names it. The other starts a two-win match at strengths 0, 1 and 2, samples
 * every player's position, and expects the three traces to differ.
 */
#include "actors/lists.h"
#include "app/scenes.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <string>
#include <vector>

namespace {

class ComMatch : public GameFixture {
  protected:
    void start_match(int win_count, int strength) {
        GameSettings s;
        s.win_count = win_count;
        s.com_strength = strength;
        // Five entries: the first is off and the other four are computer players.
        s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_COM, SLOT_COM, SLOT_COM};
        copy_settings_in(s);
        start_battle("stage_1");
    }
    // Where every player stands, every 50 frames.
    std::vector<int> positions(int frames) {
        std::vector<int> out;
        // For 1500 frames this takes 30 samples of number, x and y for each player still in the
        // list.
        for (int i = 0; i < frames; i += 50) {
            run_frames(50);
            for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
                out.push_back(p->number);
                out.push_back(p->x);
                out.push_back(p->y);
            }
        }
        return out;
    }
};

TEST_F(ComMatch, FourComputerPlayersPlayAMatchToItsResult) {
    start_match(1, 1);
    // The 20000-frame cap makes a stuck match fail the assert below instead of hanging.
    for (int i = 0; i < 20000 && game_state()->scene != SCENE_BATTLE_RESULT; ++i) run_frames(1);
    ASSERT_EQ(game_state()->scene, SCENE_BATTLE_RESULT);
    int winner = 0;
    for (int n = 1; n <= 4; ++n) {
        const int wins = game_state()->settings.wins[static_cast<std::size_t>(n)];
        EXPECT_LE(wins, 1);
        if (wins == 1) {
            EXPECT_EQ(winner, 0) << "one winner";
            winner = n;
        }
    }
    ASSERT_NE(winner, 0);
    run_until_scene_runs();
    bool shown = false;
    for (const ScreenText& t : game_state()->texts)
        if (shown_text(t) == std::to_string(winner) + "P WIN！") shown = true;
    EXPECT_TRUE(shown);
}

TEST_F(ComMatch, EachStrengthSettingPlaysItsOwnGame) {
    std::vector<std::vector<int>> games;
    for (int strength : {0, 1, 2}) {
        // SetUp runs again so each strength starts from a fresh game.
        SetUp();
        start_match(2, strength);
        games.push_back(positions(1500));
        ASSERT_GT(games.back().size(), 0u);
    }
    EXPECT_NE(games[0], games[1]) << "easy differs from normal";
    EXPECT_NE(games[2], games[1]) << "hard differs from normal";
    EXPECT_NE(games[0], games[2]) << "easy differs from hard";
}

} // namespace
