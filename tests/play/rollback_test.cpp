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
#include <limits>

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

namespace {

constexpr int MAX_INT = std::numeric_limits<int>::max();

// One session of a two-player match with the other machine played by the test, which hands
// it player 2's words by message.
struct Solo {
    static RollbackConfig two_players(int host_player) {
        RollbackConfig c;
        c.players = {false, true, true, false, false};
        c.host_player = host_player;
        return c;
    }
    explicit Solo(int host_player = 0) : config(two_players(host_player)) {}
    RollbackConfig config;
    HashGame game{config};
    RollbackSession session{config, game};
    int fed = 0; // the last frame of player 2's words handed over

    static InputWord remote_word(int frame) { return static_cast<InputWord>(frame * 37 % 64); }
    static SessionMessage input(int frame, std::vector<InputWord> words,
                                std::array<int, 5> acks = {}) {
        SessionMessage m;
        m.player = 2;
        m.frame = frame;
        m.words = std::move(words);
        m.acks = acks;
        return m;
    }
    // Hands over player 2's words up to a frame, one message of at most 64 words at a time.
    void feed_to(int last, InputWord (*word)(int) = remote_word) {
        while (fed < last) {
            std::vector<InputWord> words;
            for (int f = fed + 1; f <= std::min(last, fed + 64); ++f) words.push_back(word(f));
            session.receive(input(fed + 1, words));
            fed += static_cast<int>(words.size());
        }
    }
    // Ticks, with player 2's words as far ahead as this machine's own when `feeding`.
    void play(int ticks, bool feeding = true) {
        for (int t = 0; t < ticks; ++t) {
            if (feeding) feed_to(session.frame() + config.input_delay + 1);
            session.tick(static_cast<InputWord>(t % 16));
            session.take_outgoing();
        }
    }
    // The state a local run of the confirmed inputs ends in, against the session's.
    bool matches_local_run() {
        HashGame local(config);
        for (const InputWords& words : session.confirmed_inputs()) local.advance(words);
        game.restore(session.slot_of(session.frame()));
        return session.confirmed_frame() >= session.frame() && local.checksum() == game.checksum();
    }
};

// Frames and acknowledgements are checked against this machine's own frame: whatever no real
// peer could send is refused and counted, however close to the limits of its type; repeats,
// gaps and acknowledgements within reach pass as they always did.
TEST(RollbackBounds, MessagesBeyondAPeersReachAreRefusedAndCounted) {
    Solo solo;
    solo.play(200);
    const int now = solo.session.frame();
    const int reach = solo.config.reach();
    const int own = now + solo.config.input_delay; // this machine's words so far
    const auto words = [](int n) { return std::vector<InputWord>(static_cast<std::size_t>(n)); };
    const auto acks = [](int mine, int theirs) {
        return std::array<int, 5>{0, mine, theirs, 0, 0};
    };
    const auto message = [](SessionMessage::Kind kind, int player, int frame) {
        SessionMessage m;
        m.kind = kind;
        m.player = player;
        m.frame = frame;
        return m;
    };
    SessionMessage true_sum = message(SessionMessage::CHECKSUM, 2, 30 * (now / 30));
    HashGame local(solo.config);
    for (int f = 0; f < true_sum.frame; ++f)
        local.advance(solo.session.confirmed_inputs()[static_cast<std::size_t>(f)]);
    true_sum.checksum = local.checksum();
    struct Case {
        const char* name;
        SessionMessage message;
        bool refused;
    };
    const Case cases[] = {
        {"frame at the type's limit", Solo::input(MAX_INT, words(1)), true},
        {"words ending at the limit", Solo::input(MAX_INT - 31, words(32)), true},
        {"frame far ahead", Solo::input(now + reach + 1, words(1)), true},
        {"words running past the reach", Solo::input(now + reach - 1, words(3)), true},
        {"frame 0", Solo::input(0, words(1)), true},
        {"negative frame", Solo::input(-5, words(1)), true},
        {"stale beyond the reach", Solo::input(now - reach - 1, words(1)), true},
        {"more words than a message holds", Solo::input(now - 70, words(65)), true},
        {"acknowledgement at the limit", Solo::input(now, words(1), acks(MAX_INT, 0)), true},
        {"acknowledgement of another at the limit", Solo::input(now, words(1), acks(0, MAX_INT)),
         true},
        {"acknowledgement far ahead", Solo::input(now, words(1), acks(0, now + reach + 1)), true},
        {"negative acknowledgement", Solo::input(now, words(1), acks(-1, 0)), true},
        {"more of this machine's words than it made", Solo::input(now, words(1), acks(own + 1, 0)),
         true},
        {"checksum at the limit", message(SessionMessage::CHECKSUM, 2, MAX_INT), true},
        {"checksum between intervals", message(SessionMessage::CHECKSUM, 2, 31), true},
        {"checksum far ahead", message(SessionMessage::CHECKSUM, 2, 30 * (now / 30 + 60)), true},
        {"drop at the limit", message(SessionMessage::DROP, 2, MAX_INT), true},
        {"drop without a host", message(SessionMessage::DROP, 2, now), true},
        // What a real peer sends.
        {"a repeat of known words", Solo::input(now - 40, words(32), acks(own, now)), false},
        {"stale, within the reach", Solo::input(now - reach, words(1)), false},
        {"a gap, within the reach", Solo::input(now + reach, words(1)), false},
        {"nothing acknowledged yet", Solo::input(now, words(1), acks(0, 0)), false},
        {"an acknowledgement far behind", Solo::input(now, words(1), acks(1, 1)), false},
        {"all of this machine's words", Solo::input(now, words(1), acks(own, 0)), false},
        {"a checksum within the reach", true_sum, false},
    };
    for (const Case& c : cases) {
        const int refused = solo.session.stats().refused;
        const int confirmed = solo.session.confirmed_frame();
        solo.session.receive(c.message);
        EXPECT_EQ(solo.session.stats().refused - refused, c.refused ? 1 : 0) << c.name;
        EXPECT_EQ(solo.session.confirmed_frame(), confirmed) << c.name;
        EXPECT_EQ(solo.session.dropped()[2], 0) << c.name;
    }
    // The session plays on as if nothing had come.
    solo.play(120);
    EXPECT_EQ(solo.session.frame() + solo.session.stats().waits, now + 120);
    EXPECT_EQ(solo.session.stats().desync_frame, 0);
    EXPECT_TRUE(solo.matches_local_run());
}

// The longest rollback a real peer can cause: this machine predicted as far as it may, then
// every predicted word of the other turns out wrong. The moment restored is the oldest the
// ring holds, and the result is that of a local run.
TEST(RollbackBounds, ARollbackAtTheRingsEdgeEndsAsALocalRun) {
    Solo solo;
    solo.play(60);
    const int known = solo.fed;
    solo.play(solo.config.max_prediction + 10, false);
    EXPECT_EQ(solo.session.frame(), known + solo.config.max_prediction);
    EXPECT_GT(solo.session.stats().stalls, 0);
    solo.feed_to(solo.session.frame() + solo.config.input_delay,
                 [](int frame) { return static_cast<InputWord>(Solo::remote_word(frame) ^ 5); });
    solo.play(1);
    EXPECT_EQ(solo.session.stats().longest_rollback, solo.config.max_prediction);
    EXPECT_EQ(solo.session.stats().desync_frame, 0);
    EXPECT_TRUE(solo.matches_local_run());
}

// A delay longer than the prediction window stalls the machines now and then, but none ever
// plays further past its confirmed input than the window, and all end alike.
TEST(RollbackBounds, ALongDelayStallsWithinThePredictionWindow) {
    int furthest = 0;
    MatchHooks hooks;
    hooks.after_tick = [&](const MatchRun& run) {
        for (const auto& s : run.sessions)
            furthest = std::max(furthest, s->frame() - s->confirmed_frame());
    };
    const MatchRun run = play_match(
        3, 600, {400, 60, 0.05, true, true}, 4,
        [](const RollbackConfig& config) { return std::make_unique<HashGame>(config); }, hands,
        false, hooks);
    const int window = RollbackConfig{}.max_prediction;
    EXPECT_EQ(furthest, window);
    for (const auto& s : run.sessions) {
        EXPECT_TRUE(s->finished());
        EXPECT_GT(s->stats().stalls, 0);
        EXPECT_EQ(s->stats().desync_frame, 0);
        EXPECT_EQ(s->stats().refused, 0);
        EXPECT_EQ(s->confirmed_inputs(), run.sessions[0]->confirmed_inputs());
    }
}

constexpr int DIES_AT_TICK = 300;

// A machine stops in the middle of a match over a lossy network, its inputs reaching the
// other joiner only through the host. The host gives it up after the silence limit and tells
// the other the frame from which it stands still, passing on its words before that frame;
// both end with the world of a local run in which it stands still from that frame, and
// neither takes the host for lost.
TEST(RollbackDrop, APlayerLostMidMatchStandsStillFromTheSameFrameEverywhere) {
    ensure_kit_started();
    constexpr int FRAMES = 900;
    const PlayCase battle{"", START_BATTLE, 0, 0, "MMMO", 0, 0, false};
    begin_case(battle, 21);
    bool host_lost = false;
    MatchHooks hooks;
    hooks.configure = [](RollbackConfig& c) { c.host_player = 1; };
    hooks.alive = [](int machine, int tick) { return machine != 2 || tick < DIES_AT_TICK; };
    hooks.after_tick = [&](const MatchRun& run) {
        host_lost = host_lost || run.sessions[1]->host_lost();
    };
    const MatchRun run = play_match(
        3, FRAMES, {75, 40, 0.05, true, true}, 8,
        [](const RollbackConfig& config) { return std::make_unique<PlayGame>(config); }, hands,
        true, hooks);
    const RollbackSession& host = *run.sessions[0];
    const RollbackSession& other = *run.sessions[1];
    const int from = host.dropped()[3];
    ASSERT_GT(from, 1);
    EXPECT_EQ(other.dropped()[3], from);
    EXPECT_FALSE(host_lost);
    EXPECT_EQ(host.stats().refused + other.stats().refused, 0);
    // The frame is the first the host lacked when the silence limit passed.
    EXPECT_LE(from, DIES_AT_TICK + host.config().input_delay + 1);
    EXPECT_GT(from, DIES_AT_TICK - 30);
    std::vector<std::string> ends;
    for (const RollbackSession* s : {&host, &other}) {
        ASSERT_TRUE(s->finished());
        EXPECT_EQ(s->stats().desync_frame, 0);
        EXPECT_EQ(s->confirmed_inputs(), host.confirmed_inputs());
    }
    const std::vector<InputWords> inputs = host.confirmed_inputs();
    for (int f = from; f <= FRAMES; ++f) EXPECT_EQ(inputs[static_cast<std::size_t>(f - 1)][3], 0);
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.begin() + from - 1,
                            [](const InputWords& w) { return w[3] != 0; }));
    for (std::size_t i = 0; i < 2; ++i) {
        run.games[i]->restore(run.sessions[i]->slot_of(FRAMES));
        ends.push_back(dump_frame(FRAMES) + std::to_string(play_checksum()));
    }
    begin_case(battle, 21);
    for (const InputWords& words : inputs) frame_update(words);
    const std::string local = dump_frame(FRAMES) + std::to_string(play_checksum());
    EXPECT_EQ(ends[0], local);
    EXPECT_EQ(ends[1], local);
    game_reset_all();
}

// A player that goes on sending, but only words the host already has, holds the match up as
// much as a silent one: the host gives it up after the silence limit all the same, from the
// first frame it lacks, tells the others, and plays on.
TEST(RollbackDrop, RepeatsOfOldWordsAloneAreNoSignOfLife) {
    Solo solo(1);
    solo.play(60);
    const int known = solo.fed;
    std::vector<SessionMessage> drops;
    int ticks = 0;
    while (solo.session.dropped()[2] == 0 && ticks < 1000) {
        std::vector<InputWord> words;
        for (int f = known - 10; f <= known; ++f) words.push_back(Solo::remote_word(f));
        solo.session.receive(Solo::input(known - 10, words, {0, 0, known, 0, 0}));
        solo.session.tick(0);
        ++ticks;
        for (const SessionMessage& m : solo.session.take_outgoing())
            if (m.kind == SessionMessage::DROP) drops.push_back(m);
    }
    // Counted from the tick of the last new word, before the repeats began.
    EXPECT_EQ(ticks + 1, solo.config.silence_limit);
    EXPECT_EQ(solo.session.dropped()[2], known + 1);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].player, 2);
    EXPECT_EQ(drops[0].frame, known + 1);
    EXPECT_EQ(solo.session.stats().refused, 0);
    const int stalled_at = solo.session.frame();
    solo.play(30, false);
    EXPECT_EQ(solo.session.frame(), stalled_at + 30);
    EXPECT_TRUE(solo.matches_local_run());
}

// A joiner that leaves once the host holds every word of a match of set length (its goodbye
// can overtake the host's last frames) is no loss: nothing is dropped or told.
TEST(RollbackDrop, ALeaveAfterTheLastWordIsNoLoss) {
    Solo solo(1);
    solo.config.last_frame = 60;
    RollbackSession session{solo.config, solo.game};
    for (int f = 1; f <= 60; ++f) {
        session.receive(Solo::input(f, {Solo::remote_word(f)}));
        if (session.frame() < 60) session.tick(0);
        session.take_outgoing();
    }
    ASSERT_TRUE(session.has_all_input());
    session.lose_player(2);
    EXPECT_EQ(session.dropped()[2], 0);
    for (const SessionMessage& m : session.take_outgoing()) EXPECT_NE(m.kind, SessionMessage::DROP);
}

// The host stops: its joiners stall within the prediction window and, after the silence
// limit and not a tick before, take it for lost.
TEST(RollbackDrop, AJoinerTakesASilentHostForLostAfterTheSilenceLimit) {
    std::vector<int> lost_at(3, 0);
    int tick = 0;
    MatchHooks hooks;
    hooks.configure = [](RollbackConfig& c) { c.host_player = 1; };
    hooks.alive = [](int machine, int t) { return machine != 0 || t < DIES_AT_TICK; };
    hooks.after_tick = [&](const MatchRun& run) {
        ++tick;
        for (std::size_t i = 1; i < 3; ++i)
            if (!lost_at[i] && run.sessions[i]->host_lost()) lost_at[i] = tick;
    };
    const MatchRun run = play_match(
        3, 900, {30, 10, 0.0, true, true}, 2,
        [](const RollbackConfig& config) { return std::make_unique<HashGame>(config); }, hands,
        false, hooks);
    const int limit = RollbackConfig{}.silence_limit;
    for (std::size_t i = 1; i < 3; ++i) {
        // The last message of the host arrives a trip after it stopped.
        EXPECT_GE(lost_at[i], DIES_AT_TICK + limit) << "machine " << i + 1;
        EXPECT_LE(lost_at[i], DIES_AT_TICK + limit + 4) << "machine " << i + 1;
        EXPECT_EQ(run.sessions[i]->dropped()[1], 0);
        EXPECT_LE(run.sessions[i]->frame(), DIES_AT_TICK + RollbackConfig{}.max_prediction + 4);
    }
}

} // namespace
