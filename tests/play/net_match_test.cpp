// A network battle's match on the real link over 127.0.0.1: the acknowledgements its input
// packets carry name link players, while its session counts by slot.
#include "net/net_match.h"
#include "tests/net/loopback.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(NetMatch, AcknowledgementsTravelByPlayerNumberNotBySlot) {
    ensure_kit_started();
    Loopback net;
    net::Link& host = net.host(1);
    std::string error;
    const std::unique_ptr<net::Link> joiner = net::Link::join("127.0.0.1", host.port(), error);
    ASSERT_TRUE(joiner) << error;
    std::vector<net::LinkEvent> heard;
    const auto listen = [&] {
        for (net::LinkEvent& e : joiner->poll()) heard.push_back(std::move(e));
    };
    // The joiner (player 2) plays slot 3, so a slip between players and slots shows.
    net::Start start;
    start.seed = 5;
    start.settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_MAN, SLOT_OFF};
    start.slot_owner = {0, 1, 0, 2, 0};
    ASSERT_TRUE(net.until([&] {
        listen();
        return joiner->local_player() == 2 && net.has(0, net::LinkEvent::Connected, 2);
    }));
    host.send_all(start);
    ASSERT_TRUE(net.until([&] {
        listen();
        return std::any_of(heard.begin(), heard.end(), [](const net::LinkEvent& e) {
            return std::holds_alternative<net::Start>(e.message);
        });
    }));

    NetMatch match(*joiner, start);
    net::Input words{20, 1, 20, {}, {}};
    host.send_all(words);
    // The joiner holds the host's 20 frames and plays on to frame 12 of its own.
    ASSERT_TRUE(net.until([&] {
        match.tick(0);
        return match.session().confirmed_frame() >= 14;
    }));
    // The host says it holds the joiner's words up to frame 10, so the joiner's next packets
    // start at frame 11, and they say that it holds the host's words up to frame 21.
    words = net::Input{21, 1, 1, {}, {0, 0, 10, 0, 0}};
    host.send_all(words);
    const auto answer = [&]() -> const net::Input* {
        for (const net::LinkEvent& e : net.events[0])
            if (const auto* in = std::get_if<net::Input>(&e.message); in && in->acks[1] == 21)
                return in;
        return nullptr;
    };
    ASSERT_TRUE(net.until([&] {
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

} // namespace
