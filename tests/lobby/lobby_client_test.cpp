#include "net/link.h"
#include "net/lobby/lobby_client.h"
#include "net/lobby/lobby_server.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace lobby;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t LOOPBACK = 0x7f000001;

struct Match {
    std::unique_ptr<LobbyServer> server;
    std::unique_ptr<net::Link> host;
    std::unique_ptr<net::Link> joiner;
    std::unique_ptr<LobbyClient> host_side;
    std::unique_ptr<LobbyClient> joiner_side;
    bool joined = false;

    Match() {
        std::string error;
        server = LobbyServer::open("127.0.0.1", 0, {}, error);
        host = net::Link::host(0, 1, error, "127.0.0.1");
        joiner = net::Link::join_later(error);
        EXPECT_TRUE(server && host && joiner) << error;
        host_side = std::make_unique<LobbyClient>(*host, lobby(), 2);
    }
    Endpoint lobby() const { return {LOOPBACK, server->port()}; }
    void round() {
        server->run_once(0);
        for (LobbyClient* c : {host_side.get(), joiner_side.get()})
            if (c) c->pump();
        host->poll();
        for (const net::LinkEvent& e : joiner->poll())
            joined = joined || e.kind == net::LinkEvent::Connected;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs until the condition holds or seconds pass; whether it held.
    template <class F> bool run_until(F done, int seconds = 5) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (!done() && Clock::now() < until) round();
        return done();
    }
};

} // namespace

TEST(LobbyClient, JoinsByCodeDirectlyOrThroughTheRelay) {
    for (const bool relay_only : {false, true}) {
        Match m;
        ASSERT_TRUE(m.run_until([&m] { return !m.host_side->code().empty(); }));
        m.joiner_side = std::make_unique<LobbyClient>(*m.joiner, m.lobby(),
                                                      "  " + m.host_side->code(), relay_only);
        // A code as typed, with spaces and in lower case, is not a code.
        EXPECT_FALSE(m.joiner_side->error().empty());
        std::string typed = m.host_side->code();
        for (char& c : typed) c = static_cast<char>(c - 'A' + 'a');
        m.joiner_side = std::make_unique<LobbyClient>(*m.joiner, m.lobby(), typed, relay_only);
        ASSERT_TRUE(m.run_until([&m] { return m.joined; })) << m.joiner_side->error();
        EXPECT_TRUE(m.joiner_side->error().empty());
        EXPECT_EQ(m.joiner_side->relayed(), relay_only);
        EXPECT_EQ(m.host->players(), std::vector<int>{2});
        // Directly, the joiner's one peer is the host's own port; relayed, a lobby port.
        const ENetAddress& reached = m.joiner->enet_host()->peers[0].address;
        EXPECT_EQ(reached.port == m.host->port(), !relay_only) << reached.port;
        EXPECT_EQ(m.server->relays(), 1);
    }
}

TEST(LobbyClient, TellsWhyTheLobbyRefused) {
    Match m;
    ASSERT_TRUE(m.run_until([&m] { return !m.host_side->code().empty(); }));
    const struct {
        std::string code;
        std::string version;
        std::string says;
    } cases[] = {
        {"ZZZZZZ", "", "no room has that code"},
        {m.host_side->code(), "another build", "another build"},
        {"ABC", "", "not a room code"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto joiner = net::Link::join_later(error);
        if (!c.version.empty()) joiner->announced_version = c.version;
        LobbyClient side(*joiner, m.lobby(), c.code, false);
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (side.error().empty() && Clock::now() < until) {
            m.round();
            side.pump();
            joiner->poll();
        }
        EXPECT_NE(side.error().find(c.says), std::string::npos) << c.code << ": " << side.error();
        EXPECT_FALSE(side.connecting());
    }
}

// A host shows its code only once the lobby holds the room confirmed: a joiner as quick as
// the host's confirmation (or quicker, when it is lost) would be told there is no such room.
TEST(LobbyClient, TheHostNamesItsCodeOnlyOnceTheLobbyConfirmedTheRoom) {
    Match m;
    m.host_side->pump();
    ASSERT_TRUE(m.run_until([&m] { return m.server->rooms() == 1; }));
    // The lobby's answer arrives and the host sends its confirmation, which the lobby has not
    // read yet.
    const auto until = Clock::now() + std::chrono::milliseconds(50);
    while (Clock::now() < until) {
        m.host->poll();
        m.host_side->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(m.host_side->code().empty());
    m.server->run_once(100);
    EXPECT_EQ(m.server->stats().control, 2u) << "the room asked for and confirmed";
    ASSERT_TRUE(m.run_until([&m] { return !m.host_side->code().empty(); }));
    m.joiner_side = std::make_unique<LobbyClient>(*m.joiner, m.lobby(), m.host_side->code(), true);
    ASSERT_TRUE(m.run_until([&m] { return m.joined; })) << m.joiner_side->error();
}
