// Rollback sessions joined by a pretend network that delays, drops and reorders: every
// machine ends with the very world a local run of the merged inputs gives, and a machine
// whose world drifts apart is caught within a second.
#include "app/checksum.h"
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "net/play_game.h"
#include "tests/play/fake_network.h"
#include "tests/play/play_fixture.h"
#include "tests/support/game_fixture.h"
#include "tools/sim/sim_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// A stand-in world for long runs: a hash of every frame's words.
class HashGame : public RollbackGame {
  public:
    explicit HashGame(const RollbackConfig& config)
        : ring_(static_cast<std::size_t>(config.ring_size())) {}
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

// The host starts a trip before the joiners hear its start, so it runs that many frames
// ahead (5 at 75 ms, 9 at 150 ms); it holds back a tick at a time until it is a frame ahead
// at most, and machines in step never hold back, over a clean network or a lossy one.
TEST(RollbackSync, AMachineAheadHoldsBackUntilInStep) {
    struct SyncCase {
        Impairment net;
        int host_waits;
    };
    const SyncCase cases[] = {
        {{30, 0, 0.0, true, false}, 0},   {{75, 0, 0.0, true, true}, 4},
        {{75, 40, 0.05, true, true}, 4},  {{150, 0, 0.0, true, true}, 8},
        {{75, 40, 0.05, false, true}, 0}, // without acknowledgements nothing can be told
    };
    for (const SyncCase& c : cases) {
        const MatchRun run = play_match(
            4, 1200, c.net, 3,
            [](const RollbackConfig& config) { return std::make_unique<HashGame>(config); }, hands,
            false);
        for (std::size_t i = 0; i < run.sessions.size(); ++i) {
            const RollbackStats& s = run.sessions[i]->stats();
            EXPECT_EQ(s.waits, i == 0 ? c.host_waits : 0)
                << "machine " << i + 1 << " at " << c.net.one_way_ms << " ms";
            EXPECT_EQ(s.stalls, 0) << "machine " << i + 1 << " at " << c.net.one_way_ms << " ms";
        }
    }
}

} // namespace

namespace {

// The real game, noting the checksum of every frame it plays: at the end of a match the
// last sum noted for a frame is that of the frame as played with its confirmed inputs.
class TracedGame : public PlayGame {
  public:
    explicit TracedGame(const RollbackConfig& config)
        : PlayGame(config), frame_of_slot_(static_cast<std::size_t>(config.ring_size())) {}
    void save(int slot) override {
        PlayGame::save(slot);
        frame_of_slot_[static_cast<std::size_t>(slot)] = frame_;
    }
    void restore(int slot) override {
        PlayGame::restore(slot);
        frame_ = frame_of_slot_[static_cast<std::size_t>(slot)];
    }
    void advance(const InputWords& words) override {
        PlayGame::advance(words);
        sums.resize(std::max(sums.size(), static_cast<std::size_t>(frame_ + 1)));
        sums[static_cast<std::size_t>(frame_++)] = play_checksum();
        if (const GameState* gs = game_state()) ++scenes[gs->scene == SCENE_BATTLE];
    }
    std::vector<std::uint64_t> sums; // sums[f - 1]: the world after frame f
    std::array<long, 2> scenes{};

  private:
    int frame_ = 0;
    std::vector<int> frame_of_slot_;
};

// A player of long battles: walks a new way every fifth of a second, lays a bomb in one
// choice of six and then keeps going the same way, away from it; kicks now and then. Every
// five seconds player 1 lets go and then presses the bomb button alone, which also confirms
// the result screen after a match, so that the next match begins.
InputWord careful_hands(int player, std::uint64_t stream, int tick) {
    const auto choice = [stream](int block) {
        std::uint64_t z = (stream + 1) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(block);
        z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
        return z ^ (z >> 29);
    };
    const int block = tick / 12;
    if (player == 1 && block % 25 < 2) return block % 25 == 0 ? 0 : 1u << ACTION_BOMB;
    const std::uint64_t z = choice(block);
    const std::uint64_t before = choice(block - 1);
    const bool fleeing = before % 6 == 0;
    InputWord w = static_cast<InputWord>(1u << ((fleeing ? before : z) >> 8) % 4);
    if (!fleeing && z % 6 == 0) w |= 1u << ACTION_BOMB;
    if ((z >> 16) % 16 == 0) w |= 1u << ACTION_KICK;
    return w;
}

// Four machines, each with a world of its own, play four-player battles at 150 ms round
// trip with 5 % loss and reordering on every hop, the joiners reaching each other through
// the host as over the real link: every frame ends with the same world on all four, and at
// most 1 % of ticks stall. TARVO_SOAK_MATCHES matches (2 by default) of TARVO_SOAK_SECONDS
// (30 by default; 180 for the measurement).
TEST(RollbackSoak, FourPlayerBattlesAt150MsWithLossThroughTheHostNeitherDriftNorStall) {
    ensure_kit_started();
    const auto env = [](const char* name, int fallback) {
        const char* text = std::getenv(name);
        return text ? std::atoi(text) : fallback;
    };
    const int matches = env("TARVO_SOAK_MATCHES", 2);
    const int frames = env("TARVO_SOAK_SECONDS", 10) * 60;
    long stalls = 0, waits = 0, ticks = 0, rollbacks = 0, resimulated = 0, battle = 0, all = 0;
    int longest = 0, desyncs = 0;
    for (int m = 0; m < matches; ++m) {
        begin_case({"", START_BATTLE, 0, 0, "MMMM", 0, 0, false}, static_cast<std::uint64_t>(m));
        std::vector<TracedGame*> games;
        const MatchRun run = play_match(
            4, frames, {75, 40, 0.05, true, true}, static_cast<std::uint64_t>(m) + 100,
            [&games](const RollbackConfig& config) {
                auto game = std::make_unique<TracedGame>(config);
                games.push_back(game.get());
                return game;
            },
            [m](int player, int tick) {
                return careful_hands(player, static_cast<std::uint64_t>(m * 4 + player), tick);
            },
            true);
        for (std::size_t i = 0; i < run.sessions.size(); ++i) {
            const RollbackStats& s = run.sessions[i]->stats();
            EXPECT_TRUE(run.sessions[i]->finished()) << "match " << m << " machine " << i + 1;
            EXPECT_EQ(games[i]->sums, games[0]->sums) << "match " << m << " machine " << i + 1;
            desyncs += s.desync_frame != 0 || games[i]->sums != games[0]->sums;
            stalls += s.stalls;
            waits += s.waits;
            rollbacks += s.rollbacks;
            resimulated += s.resimulated;
            longest = std::max(longest, s.longest_rollback);
            ticks += s.frames + s.stalls + s.waits;
            battle += games[i]->scenes[1];
            all += games[i]->scenes[0] + games[i]->scenes[1];
        }
        game_reset_all();
    }
    EXPECT_EQ(desyncs, 0);
    EXPECT_LE((stalls + waits) * 100, ticks);
    std::printf("%d matches of %d frames: %ld ticks, %ld stalls and %ld waits (%.3f %%), %ld "
                "rollbacks of %ld frames (longest %d), %d desyncs; battle %.1f %%\n",
                matches, frames, ticks, stalls, waits,
                100.0 * static_cast<double>(stalls + waits) / static_cast<double>(ticks), rollbacks,
                resimulated, longest, desyncs, 100.0 * battle / all);
}

} // namespace
