// A short league: every round is counted once, the deaths and frames add up, and the table
// has every line.
#include "tests/support/game_fixture.h"
#include "tools/league/league.h"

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
    EXPECT_LE(r.forced_frames, r.still_frames);
    EXPECT_EQ(r.block_rounds[0] + r.block_rounds[1], 2);
    EXPECT_EQ(r.block_single_winner[0] + r.block_single_winner[1], r.single_winner);
    int judged = 0;
    for (const auto& verdict : r.no_return)
        for (int n : verdict) judged += n;
    EXPECT_LE(judged,
              r.deaths[DEATH_OWN_BOMB] + r.deaths[DEATH_SHARED_BOMB] + r.deaths[DEATH_OTHERS_BOMB]);
    EXPECT_FALSE(r.think_ns.empty());
    const std::string table = league_table(options, r);
    for (const char* line :
         {"sudden death off, slots hard normal easy idle", "single winner", "95 % interval",
          "round length", "own bomb", "shared", "self-inflicted", "trapped", "unforeseen",
          "still frames", "forced", "chosen", "oscillation", "wins per slot", "wins of all",
          "wins decided", "first to die", "think time"})
        EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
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
