// Rollback sessions joined by a pretend network that delays, drops and reorders: every
// machine ends with the very world a local run of the merged inputs gives, and a machine
// whose world drifts apart is caught within a second.
#include "app/checksum.h"
#include "app/frame_loop.h"
#include "net/play_game.h"
#include "tests/play/fake_network.h"
#include "tests/play/play_fixture.h"
#include "tests/support/game_fixture.h"
#include "tools/sim/sim_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A stand-in world for long runs: a hash of every frame's words.
class HashGame : public RollbackGame {
  public:
    explicit HashGame(const RollbackConfig& config)
        : ring_(static_cast<std::size_t>(config.max_prediction + 2)) {}
    void save(int slot) override { ring_[static_cast<std::size_t>(slot)] = state_; }
    void restore(int slot) override { state_ = ring_[static_cast<std::size_t>(slot)]; }
    void advance(const InputWords& words) override {
        for (InputWord w : words) state_ = (state_ ^ w) * 0x100000001B3ull + 1;
    }
    std::uint64_t checksum() override { return state_ + drift; }
    std::uint64_t drift = 0; // a fault injected into one machine

  private:
    std::uint64_t state_ = 0xCBF29CE484222325ull;
    std::vector<std::uint64_t> ring_;
};

InputWord hands(int player, int tick) {
    return scripted_words(tick, static_cast<std::uint64_t>(player) * 7919)[1];
}

struct NetCase {
    const char* name;
    int players;
    Impairment net;
};

constexpr NetCase NET_CASES[] = {
    {"two, 60 ms round trip", 2, {30, 0, 0.0, true}},
    {"two, 150 ms, loss and reordering", 2, {75, 40, 0.05, true}},
    {"four, 150 ms, loss and reordering", 4, {75, 40, 0.05, true}},
    {"four, bursts of loss", 4, {20, 120, 0.3, true}},
    {"four, bursts of loss, no acknowledgements", 4, {20, 120, 0.3, false}},
};

class RollbackTest : public ::testing::TestWithParam<NetCase> {
  protected:
    void SetUp() override { ensure_kit_started(); }
    void TearDown() override { game_reset_all(); }
};

TEST_P(RollbackTest, EveryMachineEndsWithTheWorldOfALocalRunOfTheMergedInputs) {
    const NetCase& c = GetParam();
    constexpr int FRAMES = 900;
    const PlayCase battle{"", START_BATTLE, 0, 0, "MMMM", 0, 0, false};
    begin_case(battle, 11);
    const MatchRun run = play_match(
        c.players, FRAMES, c.net, 5,
        [](const RollbackConfig& config) { return std::make_unique<PlayGame>(config); }, hands,
        true);
    std::vector<std::string> ends;
    for (std::size_t i = 0; i < run.sessions.size(); ++i) {
        const RollbackSession& s = *run.sessions[i];
        ASSERT_TRUE(s.finished()) << "machine " << i + 1;
        EXPECT_EQ(s.stats().desync_frame, 0);
        EXPECT_EQ(s.confirmed_inputs(), run.sessions[0]->confirmed_inputs());
        run.games[i]->restore(s.slot_of(FRAMES));
        ends.push_back(dump_frame(FRAMES) + std::to_string(play_checksum()));
    }
    if (c.net.loss > 0) {
        EXPECT_GT(run.sessions[0]->stats().rollbacks, 0);
    }

    begin_case(battle, 11);
    for (const InputWords& words : run.sessions[0]->confirmed_inputs()) frame_update(words);
    const std::string local = dump_frame(FRAMES) + std::to_string(play_checksum());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(ends[i], local) << "machine " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Nets, RollbackTest, ::testing::ValuesIn(NET_CASES),
                         [](const auto& info) { return "net" + std::to_string(info.index); });

TEST(RollbackDesync, AMachineThatDriftsApartIsReportedWithinASecond) {
    constexpr int DRIFT_AT = 200;
    HashGame* drifting = nullptr;
    const MatchRun run = play_match(
        4, 600, {75, 40, 0.05, true}, 9,
        [&drifting](const RollbackConfig& config) {
            auto game = std::make_unique<HashGame>(config);
            if (config.local_player == 3) drifting = game.get();
            return game;
        },
        [&](int player, int t) {
            if (drifting && t == DRIFT_AT) drifting->drift = 1;
            return hands(player, t);
        },
        false);
    for (const auto& s : run.sessions) {
        EXPECT_GE(s->stats().desync_frame, DRIFT_AT - 30);
        // Seen within a second of the fault.
        EXPECT_GT(s->stats().desync_seen_at, 0);
        EXPECT_LE(s->stats().desync_seen_at, DRIFT_AT + 60);
    }
}

} // namespace

namespace {

// Four machines at 150 ms round trip with 5 % loss and reordering, over whole 3-minute
// matches on the stand-in world: no desync, and at most 1 % of ticks stall. The count of
// matches is TARVO_SOAK_MATCHES (100 for the measurement; 3 by default).
TEST(RollbackSoak, LongMatchesAt150MsWithLossNeitherDriftNorStall) {
    const char* env = std::getenv("TARVO_SOAK_MATCHES");
    const int matches = env ? std::atoi(env) : 3;
    constexpr int FRAMES = 3 * 60 * 60;
    long stalls = 0, ticks = 0, rollbacks = 0, resimulated = 0;
    int longest = 0, desyncs = 0;
    for (int m = 0; m < matches; ++m) {
        const MatchRun run = play_match(
            4, FRAMES, {75, 40, 0.05, true}, static_cast<std::uint64_t>(m) + 100,
            [](const RollbackConfig& config) { return std::make_unique<HashGame>(config); }, hands,
            false);
        for (const auto& s : run.sessions) {
            EXPECT_TRUE(s->finished());
            desyncs += s->stats().desync_frame != 0;
            stalls += s->stats().stalls;
            rollbacks += s->stats().rollbacks;
            resimulated += s->stats().resimulated;
            longest = std::max(longest, s->stats().longest_rollback);
            ticks += s->stats().frames + s->stats().stalls;
        }
    }
    EXPECT_EQ(desyncs, 0);
    EXPECT_LE(stalls * 100, ticks);
    std::printf("%d matches: %ld ticks, %ld stalls (%.3f %%), %ld rollbacks of %ld frames (longest "
                "%d), %d desyncs\n",
                matches, ticks, stalls,
                100.0 * static_cast<double>(stalls) / static_cast<double>(ticks), rollbacks,
                resimulated, longest, desyncs);
}

} // namespace
