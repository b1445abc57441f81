// A short league: every round is counted once, the deaths and frames add up, and the table
// has every line.
#include "actors/bombs.h"
#include "actors/flames.h"
#include "com/timeline.h"
#include "tests/com/com_fixture.h"
#include "tests/support/game_fixture.h"
#include "tools/league/league.h"

#include <vector>

#include <numeric>
#include <string>

namespace {

class LeagueRun : public GameFixture {};

TEST_F(LeagueRun, ShortRoundsOfMixedStrengthsGiveTheWholeTable) {
    LeagueOptions options;
    options.rounds = 2;
    options.seed = 5;
    options.time_limit = 20 * 60;
    options.slots = {LeagueSlot::Hard, LeagueSlot::Normal, LeagueSlot::Easy, LeagueSlot::Idle};
    const LeagueResult r = play_league(options);
    EXPECT_EQ(r.rounds, 2);
    EXPECT_EQ(r.single_winner + r.draws + r.time_outs, 2);
    ASSERT_EQ(r.round_frames.size(), 2u);
    for (int frames : r.round_frames) {
        EXPECT_GT(frames, 0);
        EXPECT_LE(frames, options.time_limit);
    }
    EXPECT_EQ(std::accumulate(r.wins.begin(), r.wins.end(), 0), r.single_winner);
    EXPECT_LE(std::accumulate(r.first_deaths.begin(), r.first_deaths.end(), 0), 2);
    EXPECT_GT(r.com_frames, 0);
    EXPECT_LE(r.still_frames, r.com_frames);
    EXPECT_LE(r.forced_frames + r.waiting_frames, r.still_frames);
    EXPECT_EQ(r.block_rounds[0] + r.block_rounds[1], 2);
    EXPECT_EQ(r.block_single_winner[0] + r.block_single_winner[1], r.single_winner);
    int judged = 0;
    for (const auto& verdict : r.no_return)
        for (int n : verdict) judged += n;
    EXPECT_LE(judged,
              r.deaths[DEATH_OWN_BOMB] + r.deaths[DEATH_SHARED_BOMB] + r.deaths[DEATH_OTHERS_BOMB]);
    const auto& self = r.no_return[NO_RETURN_SELF];
    EXPECT_EQ(std::accumulate(r.self_actions.begin(), r.self_actions.end(), 0),
              std::accumulate(self.begin(), self.end(), 0));
    // The stricter test judges the same deaths, and splits its self-inflicted ones the same way.
    EXPECT_EQ(std::accumulate(r.timed_no_return.begin(), r.timed_no_return.end(), 0), judged);
    EXPECT_EQ(std::accumulate(r.timed_self_actions.begin(), r.timed_self_actions.end(), 0),
              r.timed_no_return[NO_RETURN_SELF]);
    int by_slot = 0;
    for (const auto& slot : r.slot_no_return)
        for (int n : slot) by_slot += n;
    EXPECT_EQ(by_slot, judged);
    EXPECT_FALSE(r.think_ns.empty());
    const std::string table = league_table(options, r);
    for (const char* line : {"sudden death off, slots hard normal easy idle",
                             "single winner",
                             "95 % interval",
                             "round length",
                             "own bomb",
                             "shared",
                             "self-inflicted",
                             "trapped",
                             "unforeseen",
                             "self-inflicted in  a step",
                             "first move timed",
                             "no return per slot",
                             "still frames",
                             "forced",
                             "chosen",
                             "waiting beside threatened ground",
                             "with calm ground",
                             "oscillation",
                             "wins per slot",
                             "wins of all",
                             "wins decided",
                             "first to die",
                             "think time"})
        EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
}

// The least time to bomb a player who never moves: soft blocks on the way are opened one
// bomb after another, a way around costs steps only, and a bomb may lie where its flames
// reach the target once the blocks between are open.
using LeastTime = ComTest;

TEST_F(LeastTime, CountsBlocksOneBombAfterAnotherAndStepsAtThePace) {
    struct Case {
        const char* name;
        Tile target;
        std::vector<Tile> blocks;
        int bombs_before;
        int steps;
    };
    // Player 1 stands at (6, 5) with flames of 2; pillars stand on odd columns of even rows.
    const Case cases[] = {
        {"in reach already", {6, 7}, {}, 0, 0},
        {"a walk into line", {10, 5}, {}, 0, 2},
        {"a block in line: around it", {10, 5}, {{8, 5}}, 0, 6},
        {"shut in: two tiles off once the block between is open",
         {10, 5},
         {{9, 5}, {11, 5}, {10, 4}, {10, 6}},
         1,
         2},
        {"two blocks the short way: one the long way round",
         {10, 5},
         {{8, 5}, {9, 5}, {11, 5}, {10, 4}, {10, 6}},
         1,
         6},
        {"two blocks every way",
         {10, 5},
         {{8, 5}, {9, 5}, {11, 5}, {10, 4}, {10, 3}, {10, 6}, {10, 7}, {12, 5}},
         2,
         2},
    };
    for (const Case& c : cases) {
        clear_field();
        put(player(1), 6, 5);
        player(1).fire = 2;
        put(player(2), c.target.column, c.target.row);
        for (Tile b : c.blocks) add_soft_block(b.column, b.row);
        rebuild();
        const int step = walker_of(player(1)).step;
        EXPECT_EQ(least_frames_to_bomb(player(1), player(2)),
                  c.bombs_before * (FUSE_LIMIT + FLAME_LIFETIME) + FUSE_LIMIT + c.steps * step)
            << c.name;
    }
}

// One computer player against a player who presses nothing: the kill and the least time are
// kept for each round and the table says them; in any other line there is no such line.
TEST_F(LeagueRun, AHuntKeepsTheKillAndTheLeastTime) {
    LeagueOptions options;
    options.rounds = 1;
    options.seed = 7001;
    options.time_limit = 20 * 60;
    options.slots = {LeagueSlot::Hard, LeagueSlot::Off, LeagueSlot::Off, LeagueSlot::Idle};
    const LeagueResult r = play_league(options);
    ASSERT_EQ(r.idle_kill_frames.size(), 1u);
    ASSERT_EQ(r.idle_least_frames.size(), 1u);
    EXPECT_GE(r.idle_least_frames[0], FUSE_LIMIT);
    if (r.idle_kill_frames[0] >= 0) {
        EXPECT_GE(r.idle_kill_frames[0], r.idle_least_frames[0]);
    }
    EXPECT_NE(league_table(options, r).find("hunt"), std::string::npos);
    options.slots = {LeagueSlot::Hard, LeagueSlot::Easy, LeagueSlot::Off, LeagueSlot::Idle};
    options.time_limit = 60;
    EXPECT_TRUE(play_league(options).idle_kill_frames.empty());
}

TEST_F(LeagueRun, SlotNamesReadBack) {
    for (LeagueSlot s : {LeagueSlot::Off, LeagueSlot::Idle, LeagueSlot::Easy, LeagueSlot::Normal,
                         LeagueSlot::Hard}) {
        LeagueSlot read = LeagueSlot::Off;
        EXPECT_TRUE(parse_league_slot(league_slot_name(s), read));
        EXPECT_EQ(read, s);
    }
    LeagueSlot unused;
    EXPECT_FALSE(parse_league_slot("strong", unused));
}

} // namespace
