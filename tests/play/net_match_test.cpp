// A network battle's match on the real link over 127.0.0.1: the acknowledgements its input
// packets carry name link players, while its session counts by slot; a backlog longer than a
// packet travels in several; a silent joiner is given up from one frame on every machine, and
// a silent host ends a joiner's match.
#include "net/net_match.h"
#include "tests/net/loopback.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace {

// Links made by the test itself (a match polls its own), joined and started on the loopback.
struct Lobby {
    Loopback net; // only for its rounds and deadlines
    std::unique_ptr<net::Link> host;
    std::vector<std::unique_ptr<net::Link>> joiners;
    std::vector<std::vector<net::LinkEvent>> heard; // per joiner

    explicit Lobby(int joining) {
        ensure_kit_started();
        std::string error;
        host = net::Link::host(0, joining, error, "127.0.0.1");
        for (int i = 0; i < joining; ++i) {
            joiners.push_back(net::Link::join("127.0.0.1", host->port(), error));
            heard.emplace_back();
            // One at a time, so that each gets the next player number.
            EXPECT_TRUE(net.until([&] {
                listen();
                return joiners.back()->local_player() == i + 2;
            })) << error;
        }
    }
    void listen() {
        host->poll();
        for (std::size_t i = 0; i < joiners.size(); ++i)
            for (net::LinkEvent& e : joiners[i]->poll()) heard[i].push_back(std::move(e));
    }
    // The host sends the start; true once every joiner has it.
    bool start(const net::Start& start) {
        host->send_all(start);
        return net.until([&] {
            listen();
            return std::all_of(heard.begin(), heard.end(), [](const auto& events) {
                return std::any_of(events.begin(), events.end(), [](const net::LinkEvent& e) {
                    return std::holds_alternative<net::Start>(e.message);
                });
            });
        });
    }
};

net::Start battle(std::array<int, 5> owners) {
    net::Start start;
    start.seed = 5;
    for (std::size_t s = 1; s <= 4; ++s)
        start.settings.slot_modes[s] = owners[s] ? SLOT_MAN : (s == 2 ? SLOT_COM : SLOT_OFF);
    start.slot_owner = owners;
    return start;
}

// A host that is only a link: it reads what the joiner sends and sends what the test says.
struct BareHost {
    Lobby lobby{1};
    std::vector<net::LinkEvent> got;
    // The joiner's match of a two-player battle, with the host's words of its first 20
    // frames on their way; null when the start did not arrive.
    std::unique_ptr<NetMatch> two_player_match() {
        const net::Start start = battle({0, 1, 2, 0, 0});
        if (!lobby.start(start)) return nullptr;
        auto match = std::make_unique<NetMatch>(*lobby.joiners[0], start);
        lobby.host->send_all(net::Input{20, 1, 20, {}, {}});
        return match;
    }
    bool until(const std::function<bool()>& done, int max_ms = 5000) {
        return lobby.net.until(
            [&] {
                for (net::LinkEvent& e : lobby.host->poll()) got.push_back(std::move(e));
                return done();
            },
            max_ms);
    }
};

TEST(NetMatch, AcknowledgementsTravelByPlayerNumberNotBySlot) {
    BareHost bare;
    // The joiner (player 2) plays slot 3, so a slip between players and slots shows.
    const net::Start start = battle({0, 1, 0, 2, 0});
    ASSERT_TRUE(bare.lobby.start(start));
    net::Link& host = *bare.lobby.host;

    NetMatch match(*bare.lobby.joiners[0], start);
    net::Input words{20, 1, 20, {}, {}};
    host.send_all(words);
    // The joiner holds the host's 20 frames and plays on to frame 12 of its own.
    ASSERT_TRUE(bare.until([&] {
        match.tick(0);
        return match.session().confirmed_frame() >= 14;
    }));
    // The host says it holds the joiner's words up to frame 10, so the joiner's next packets
    // start at frame 11, and they say that it holds the host's words up to frame 21.
    words = net::Input{21, 1, 1, {}, {0, 0, 10, 0, 0}};
    host.send_all(words);
    const auto answer = [&]() -> const net::Input* {
        for (const net::LinkEvent& e : bare.got)
            if (const auto* in = std::get_if<net::Input>(&e.message); in && in->acks[1] == 21)
                return in;
        return nullptr;
    };
    ASSERT_TRUE(bare.until([&] {
        match.tick(0);
        return answer() != nullptr;
    }));
    const net::Input& in = *answer();
    EXPECT_EQ(in.player, 2);
    EXPECT_EQ(in.frame - in.count + 1, 11);
    EXPECT_EQ(in.acks[2], in.frame) << "its own words, under its player number";
    EXPECT_EQ(in.acks[3], 0);
    EXPECT_EQ(in.acks[4], 0);
}

// A joiner that heard nothing from the host acknowledged repeats everything the host may
// miss: further back than one packet holds, so the words go in several, without a gap.
TEST(NetMatch, ABacklogLongerThanAPacketTravelsInSeveral) {
    BareHost bare;
    const auto started = bare.two_player_match();
    ASSERT_TRUE(started);
    NetMatch& match = *started;
    bare.lobby.host->send_all(net::Input{40, 1, 20, {}, {}});
    const RollbackConfig config;
    // The joiner stalls a prediction window past the host's 40 frames, holding its own words
    // a delay further, and repeats them from a window and a delay before the host's last.
    const int last = 40 + config.max_prediction + config.input_delay;
    const int first = 40 - config.max_prediction - config.input_delay + 1;
    const auto sent = [&](int newest, int count) {
        return std::any_of(bare.got.begin(), bare.got.end(), [&](const net::LinkEvent& e) {
            const auto* in = std::get_if<net::Input>(&e.message);
            return in && in->frame == newest && in->count == count;
        });
    };
    ASSERT_TRUE(bare.until([&] {
        match.tick(static_cast<InputWord>(1u << ACTION_BOMB));
        return sent(first + net::INPUT_HISTORY - 1, net::INPUT_HISTORY) &&
               sent(last, last - first + 1 - net::INPUT_HISTORY);
    })) << "frames "
        << first << " to " << last;
    EXPECT_EQ(match.session().frame(), 40 + config.max_prediction);
}

// The host stops sending (frozen, or killed before the connection times out): the joiner
// stalls within its prediction window and, after the silence limit, ends its match.
TEST(NetMatch, AJoinerWhoseHostFallsSilentEndsItsMatch) {
    BareHost bare;
    const auto started = bare.two_player_match();
    ASSERT_TRUE(started);
    NetMatch& match = *started;
    int ticks = 0;
    ASSERT_TRUE(bare.until(
        [&] {
            ++ticks;
            match.tick(0);
            return match.over();
        },
        10000));
    EXPECT_EQ(match.end_reason(), "the host left");
    const RollbackConfig config;
    EXPECT_GE(ticks, config.silence_limit);
    EXPECT_EQ(match.session().frame(), 20 + config.max_prediction);
}

// Player 3's machine stops after its first 30 frames. The host gives it up after the silence
// limit and tells player 2 the frame from which it stands still: both matches play on with
// it standing still from that same frame.
TEST(NetMatch, ASilentJoinerIsLostFromTheSameFrameOnEveryMachine) {
    Lobby lobby(2);
    const net::Start start = battle({0, 1, 0, 2, 3});
    ASSERT_TRUE(lobby.start(start));
    NetMatch host(*lobby.host, start);
    NetMatch other(*lobby.joiners[0], start);
    net::Input words{30, 3, 30, {}, {}};
    std::fill_n(words.words.begin(), words.count, static_cast<InputWord>(1u << ACTION_UP));
    ASSERT_TRUE(lobby.joiners[1]->send_all(words));
    ASSERT_TRUE(lobby.net.until(
        [&] {
            host.tick(0);
            other.tick(0);
            return other.session().confirmed_frame() >= 31 + 60;
        },
        15000));
    const RollbackConfig config;
    EXPECT_EQ(host.session().dropped()[4], 31);
    EXPECT_EQ(other.session().dropped()[4], 31);
    EXPECT_TRUE(host.lost()[4]);
    EXPECT_TRUE(other.lost()[4]);
    EXPECT_FALSE(other.over());
    const std::vector<InputWords> played = other.session().confirmed_inputs();
    const std::vector<InputWords> hosted = host.session().confirmed_inputs();
    const std::size_t common = std::min(played.size(), hosted.size());
    EXPECT_TRUE(
        std::equal(played.begin(), played.begin() + static_cast<long>(common), hosted.begin()));
    for (std::size_t f = 0; f < common; ++f)
        EXPECT_EQ(played[f][4], f >= 2 && f < 30 ? 1u << ACTION_UP : 0u) << "frame " << f + 1;
    EXPECT_EQ(other.session().stats().desync_frame, 0);
    EXPECT_GT(host.session().stats().stalls, 0);
}

} // namespace

// The host's start reaches every joiner, with the host on slot 1 and the joiners in the order
// they joined on the next MAN slots; a host left alone makes none and sends nothing.
TEST(NetMatch, TheHostsStartReachesEveryJoinerAndAHostAloneMakesNone) {
    Lobby two{2};
    GameSettings settings;
    settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_MAN, SLOT_MAN};
    const std::optional<net::Start> start = start_for_joiners(*two.host, settings, 9);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->seed, 9u);
    EXPECT_EQ(start->slot_owner, (PerPlayer{0, 1, 0, 2, 3}));
    const auto heard_it = [&](const std::vector<net::LinkEvent>& events) {
        return std::any_of(events.begin(), events.end(), [&](const net::LinkEvent& e) {
            const auto* s = std::get_if<net::Start>(&e.message);
            return s && s->seed == start->seed && s->slot_owner == start->slot_owner;
        });
    };
    EXPECT_TRUE(two.net.until([&] {
        two.listen();
        return std::all_of(two.heard.begin(), two.heard.end(), heard_it);
    }));

    std::string error;
    const auto alone = net::Link::host(0, 1, error, "127.0.0.1");
    ASSERT_TRUE(alone) << error;
    EXPECT_FALSE(start_for_joiners(*alone, settings, 9));
}
