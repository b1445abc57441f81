#include "net/lobby/lobby_server.h"
#include "net/lobby/udp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <unistd.h>

using namespace lobby;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t LOOPBACK = 0x7f000001;

// A player's socket on the loopback, and the lobby it speaks to, run in the same thread.
struct Probe {
    LobbyServer& server;
    int fd = -1;
    Endpoint self;

    explicit Probe(LobbyServer& s) : server(s) {
        std::string error;
        fd = open_udp({LOOPBACK, 0}, error);
        self = local_endpoint(fd);
    }
    ~Probe() { close(fd); }
    Endpoint lobby() const { return {LOOPBACK, server.port()}; }
    void send(const Message& m) { send_message(fd, lobby(), m); }
    void send_to(const Endpoint& to, std::span<const std::uint8_t> bytes) {
        send_bytes(fd, to, bytes);
    }
    // The datagrams that arrive while the lobby runs for ms milliseconds.
    std::vector<std::vector<std::uint8_t>> gather(int ms = 30) {
        std::vector<std::vector<std::uint8_t>> got;
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            server.run_once(1);
            std::uint8_t buffer[MAX_DATAGRAM];
            Endpoint from;
            for (int n; (n = receive(fd, buffer, from)) >= 0;) got.emplace_back(buffer, buffer + n);
        }
        return got;
    }
    // The one message that answers within a second.
    Message answer() {
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < until)
            for (const auto& bytes : gather(5))
                if (auto m = decode(bytes)) return *m;
        ADD_FAILURE() << "no answer";
        return Refused{};
    }
    template <class T> T answer_as() {
        const Message m = answer();
        EXPECT_TRUE(std::holds_alternative<T>(m)) << "message type " << m.index() + 1;
        return std::holds_alternative<T>(m) ? std::get<T>(m) : T{};
    }
    LobbyRefusal refusal() { return answer_as<Refused>().reason; }
    // Registers and confirms a room for players; its code.
    std::string host(int players = 4, const std::string& version = "v") {
        send(Register{"", players, version});
        const std::string code = answer_as<Room>().code;
        send(Register{code, players, version});
        EXPECT_EQ(answer_as<Room>().code, code);
        return code;
    }
};

} // namespace

// Every behaviour holds whether the relays move their datagrams through the kernel's rings
// or by polling.
class LobbyServerIo : public ::testing::TestWithParam<LobbyIo> {
  protected:
    void SetUp() override {
        std::string why;
        if (GetParam() == LobbyIo::Ring && !Ring::open(8, why)) GTEST_SKIP() << why;
    }
    void relay_a_burst(int buffers);
    std::unique_ptr<LobbyServer> open_lobby(const LobbyLimits& limits = {}) {
        std::string error;
        auto server = LobbyServer::open("127.0.0.1", 0, limits, error, GetParam());
        EXPECT_TRUE(server) << error;
        if (server && server->io() != GetParam())
            ADD_FAILURE() << "asked for rings, got polling: " << server->io_note();
        return server;
    }
};

INSTANTIATE_TEST_SUITE_P(Io, LobbyServerIo, ::testing::Values(LobbyIo::Ring, LobbyIo::Poll),
                         [](const auto& info) {
                             return info.param == LobbyIo::Ring ? "Ring" : "Poll";
                         });

TEST_P(LobbyServerIo, IntroducesHostAndJoinerAndRelaysOnlyBetweenThem) {
    auto server = open_lobby();
    Probe host(*server), joiner(*server), stranger(*server);

    host.send(Register{"", 2, "v"});
    const std::string code = host.answer_as<Room>().code;
    EXPECT_TRUE(valid_code(code));
    joiner.send(Join{code, "v"}); // not confirmed yet
    EXPECT_EQ(joiner.refusal(), LobbyRefusal::NoRoom);
    host.send(Register{"", 2, "v"}); // a repeat keeps the same room
    EXPECT_EQ(host.answer_as<Room>().code, code);
    host.send(Register{code, 2, "v"});
    EXPECT_EQ(host.answer_as<Room>().code, code);

    joiner.send(Join{code, "v"});
    const Peer to_joiner = joiner.answer_as<Peer>();
    const Peer to_host = host.answer_as<Peer>();
    EXPECT_EQ(to_joiner.address, host.self);
    EXPECT_EQ(to_host.address, joiner.self);
    EXPECT_EQ(to_joiner.relay_port, to_host.relay_port);
    joiner.send(Join{code, "v"}); // its answer was lost: the same relay again
    EXPECT_EQ(joiner.answer_as<Peer>().relay_port, to_joiner.relay_port);
    EXPECT_EQ(host.answer_as<Peer>().address, joiner.self);
    EXPECT_EQ(server->relays(), 1);

    const Endpoint relay{LOOPBACK, to_joiner.relay_port};
    const std::vector<std::uint8_t> up = {1, 2, 3}, down = {4, 5};
    joiner.send_to(relay, up);
    EXPECT_EQ(host.gather(), std::vector<std::vector<std::uint8_t>>{up});
    host.send_to(relay, down);
    EXPECT_EQ(joiner.gather(), std::vector<std::vector<std::uint8_t>>{down});
    stranger.send_to(relay, up);
    EXPECT_TRUE(host.gather().empty());
    EXPECT_TRUE(joiner.gather().empty());
    EXPECT_EQ(server->stats().stranger, 1u);

    const struct {
        Probe& who;
        Join join;
        LobbyRefusal expected;
    } refusals[] = {
        {stranger, {code, "other build"}, LobbyRefusal::GameVersion},
        {stranger, {code, "v"}, LobbyRefusal::RoomFull}, // two players: the host and one
        {stranger, {"ZZZZZZ", "v"}, LobbyRefusal::NoRoom},
        {host, {code, "v"}, LobbyRefusal::NoRoom}, // its own room
    };
    for (const auto& r : refusals) {
        r.who.send(r.join);
        EXPECT_EQ(r.who.refusal(), r.expected) << r.join.game_version;
    }
    host.send(Register{"ABCDEF", 2, "v"}); // not the code it holds
    EXPECT_EQ(host.refusal(), LobbyRefusal::NoRoom);
}

// The relays share their sockets: pairs of different rooms ride one lane, and each datagram
// still reaches only its own pair's other side. A host's joiners are on lanes of their own,
// so the host tells them apart by port; with every lane taken a join is refused.
TEST_P(LobbyServerIo, LanesCarryManyPairsButNeverTwoWithOneAddress) {
    LobbyLimits limits;
    limits.relays_per_lane = 2;
    limits.max_lanes = 3;
    auto server = open_lobby(limits);
    Probe a(*server), a1(*server), a2(*server), b(*server), b1(*server), b2(*server);
    Probe c(*server), c1(*server), c2(*server);
    auto join = [](Probe& host, Probe& joiner, const std::string& code) {
        joiner.send(Join{code, "v"});
        const std::uint16_t port = joiner.answer_as<Peer>().relay_port;
        host.gather();
        return Endpoint{LOOPBACK, port};
    };
    const std::string room_a = a.host(), room_b = b.host(), room_c = c.host();
    const Endpoint lane_a1 = join(a, a1, room_a), lane_a2 = join(a, a2, room_a);
    const Endpoint lane_b1 = join(b, b1, room_b), lane_b2 = join(b, b2, room_b);
    EXPECT_NE(lane_a1, lane_a2);
    EXPECT_EQ(lane_b1, lane_a1);
    EXPECT_EQ(lane_b2, lane_a2);
    EXPECT_EQ(server->lanes(), 2);
    const Endpoint lane_c1 = join(c, c1, room_c); // both lanes carry two pairs: a third opens
    EXPECT_NE(lane_c1, lane_a1);
    EXPECT_NE(lane_c1, lane_a2);
    c2.send(Join{room_c, "v"}); // the only lane with room already carries c
    EXPECT_EQ(c2.refusal(), LobbyRefusal::LobbyFull);
    EXPECT_EQ(server->lanes(), 3);
    EXPECT_EQ(server->relays(), 5);

    const std::vector<std::uint8_t> from_a1 = {1}, from_b = {2}, from_a = {3};
    a1.send_to(lane_a1, from_a1);
    b.send_to(lane_b1, from_b);
    a.send_to(lane_a2, from_a);
    EXPECT_EQ(a.gather(), std::vector<std::vector<std::uint8_t>>{from_a1});
    EXPECT_EQ(b1.gather(), std::vector<std::vector<std::uint8_t>>{from_b});
    EXPECT_EQ(a2.gather(), std::vector<std::vector<std::uint8_t>>{from_a});
    for (Probe* nobody : {&b, &a1, &b2, &c, &c1}) EXPECT_TRUE(nobody->gather(5).empty());
    // A pair's address sends to a lane it has no pair on: a stranger there.
    c1.send_to(lane_a1, from_a1);
    EXPECT_TRUE(a.gather().empty());
    EXPECT_EQ(server->stats().stranger, 1u);
}

// A burst both ways arrives whole, unchanged and in order: a datagram is not overwritten by
// the next one received into the same buffer before it has gone out, and with the rings, a
// burst larger than their buffers waits in the socket until they come back.
TEST_P(LobbyServerIo, RelaysABurstWholeAndInOrder) {
    for (const int buffers : {4096, 3}) relay_a_burst(buffers);
}

void LobbyServerIo::relay_a_burst(int buffers) {
    SCOPED_TRACE(buffers);
    LobbyLimits limits;
    limits.ring_buffers = buffers;
    auto server = open_lobby(limits);
    Probe host(*server), joiner(*server);
    const std::string code = host.host();
    joiner.send(Join{code, "v"});
    const Endpoint relay{LOOPBACK, joiner.answer_as<Peer>().relay_port};
    host.gather();
    std::vector<std::vector<std::uint8_t>> up, down;
    for (int i = 0; i < 100; ++i) {
        up.push_back(std::vector<std::uint8_t>(static_cast<std::size_t>(1 + i),
                                               static_cast<std::uint8_t>(i)));
        down.push_back({static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i)});
        joiner.send_to(relay, up.back());
        host.send_to(relay, down.back());
    }
    std::vector<std::vector<std::uint8_t>> at_host, at_joiner;
    for (int round = 0;
         round < 20 && (at_host.size() < up.size() || at_joiner.size() < down.size()); ++round) {
        for (auto& d : host.gather(10)) at_host.push_back(d);
        for (auto& d : joiner.gather(10)) at_joiner.push_back(d);
    }
    EXPECT_EQ(at_host, up);
    EXPECT_EQ(at_joiner, down);
    EXPECT_EQ(server->stats().relayed, 200u);
}

TEST_P(LobbyServerIo, BoundsRoomsAndRelaysAndUnconfirmedRoomsMakeWay) {
    LobbyLimits limits;
    limits.max_rooms = 2;
    limits.max_relays = 1;
    auto server = open_lobby(limits);
    Probe a(*server), b(*server), c(*server), d(*server), joiner(*server);
    const std::string first = a.host();
    b.host();
    c.send(Register{"", 4, "v"});
    EXPECT_EQ(c.refusal(), LobbyRefusal::LobbyFull);

    joiner.send(Join{first, "v"});
    joiner.answer_as<Peer>();
    Probe other(*server);
    other.send(Join{first, "v"}); // a seat is free, but no relay
    EXPECT_EQ(other.refusal(), LobbyRefusal::LobbyFull);

    // A room not yet confirmed is the first to go when the lobby is full.
    limits.max_rooms = 1;
    server = open_lobby(limits);
    Probe e(*server), f(*server);
    e.send(Register{"", 4, "v"});
    const std::string unconfirmed = e.answer_as<Room>().code;
    f.host();
    e.send(Register{unconfirmed, 4, "v"});
    EXPECT_EQ(e.refusal(), LobbyRefusal::NoRoom);
    EXPECT_EQ(server->rooms(), 1);
}

TEST_P(LobbyServerIo, LimitsEachAddressAndEachRelay) {
    LobbyLimits limits;
    limits.control_per_second = 5;
    limits.relay_per_second = 10;
    auto server = open_lobby(limits);
    Probe flood(*server), host(*server), joiner(*server);
    for (int i = 0; i < 20; ++i) flood.send(Register{"", 4, "v"});
    EXPECT_EQ(flood.gather(100).size(), 5u);
    EXPECT_EQ(server->stats().limited, 15u);

    const std::string code = host.host(); // another address is served as usual
    joiner.send(Join{code, "v"});
    const Endpoint relay{LOOPBACK, joiner.answer_as<Peer>().relay_port};
    host.gather();
    const std::vector<std::uint8_t> datagram = {7};
    for (int i = 0; i < 30; ++i) joiner.send_to(relay, datagram);
    EXPECT_EQ(host.gather(100).size(), 10u);
}

TEST_P(LobbyServerIo, RoomsAndRelaysExpireUnlessRenewedOrUsed) {
    LobbyLimits limits;
    limits.unconfirmed_ttl_ms = 100;
    limits.room_ttl_ms = 300;
    limits.relay_idle_ms = 300;
    auto server = open_lobby(limits);
    Probe kept(*server), left(*server), half(*server), joiner(*server);
    const std::string kept_code = kept.host();
    const std::string left_code = left.host();
    half.send(Register{"", 4, "v"});
    half.answer_as<Room>();
    joiner.send(Join{left_code, "v"});
    const std::uint16_t relay_port = joiner.answer_as<Peer>().relay_port;
    EXPECT_EQ(server->rooms(), 3);
    EXPECT_EQ(server->relays(), 1);
    for (int i = 0; i < 6; ++i) {
        kept.send(Register{kept_code, 4, "v"});
        kept.gather(100);
    }
    EXPECT_EQ(server->rooms(), 1);
    EXPECT_EQ(server->relays(), 0);
    // The expired relay's socket is really closed: nothing (the rings included) still holds
    // its port.
    std::string error;
    const int reuse = open_udp({LOOPBACK, relay_port}, error);
    EXPECT_GE(reuse, 0) << error;
    if (reuse >= 0) close(reuse);
    joiner.send(Join{left_code, "v"});
    EXPECT_EQ(joiner.refusal(), LobbyRefusal::NoRoom);
}

// Whatever arrives, the lobby answers nothing it should not, and a real host still gets in.
TEST_P(LobbyServerIo, SurvivesHostileDatagramsAndForgedFloods) {
    LobbyLimits limits;
    limits.max_rooms = 50;
    limits.control_per_second = 10000; // every datagram reaches the checks
    auto server = open_lobby(limits);
    Probe host(*server), joiner(*server), attacker(*server);
    const std::string code = host.host();
    joiner.send(Join{code, "v"});
    const Endpoint relay{LOOPBACK, joiner.answer_as<Peer>().relay_port};
    host.gather();

    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> hostile;
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> b(random() % 80);
        for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
        hostile.push_back(b);
    }
    const std::vector<std::uint8_t> join = encode(Join{code, "v"});
    for (std::size_t n = 0; n < join.size(); ++n)
        hostile.emplace_back(join.begin(), join.begin() + n);
    hostile.push_back(std::vector<std::uint8_t>(3000, 0x54)); // larger than any datagram
    hostile.push_back(encode(Peer{joiner.self, relay.port})); // a lobby's message, to the lobby
    hostile.push_back(encode(Register{code, 4, "v"}));        // another's code
    const std::uint64_t bad_before = server->stats().bad;
    for (const auto& b : hostile) {
        attacker.send_to(attacker.lobby(), b);
        attacker.send_to(relay, b);
        attacker.gather(0);
    }
    std::vector<std::vector<std::uint8_t>> answers = attacker.gather(100);
    // Only the Register with another's code earns an answer: a refusal.
    ASSERT_LE(answers.size(), 1u);
    EXPECT_TRUE(host.gather().empty());
    EXPECT_TRUE(joiner.gather().empty());
    EXPECT_GT(server->stats().bad, bad_before);

    // Rooms asked for from many ports, never confirmed, cannot keep a real host out.
    std::vector<std::unique_ptr<Probe>> forged;
    for (int i = 0; i < 120; ++i) {
        forged.push_back(std::make_unique<Probe>(*server));
        forged.back()->send(Register{"", 4, "v"});
        forged.back()->gather(0);
    }
    Probe late(*server);
    const std::string late_code = late.host();
    EXPECT_TRUE(valid_code(late_code));
    EXPECT_LE(server->rooms(), 50);
}
