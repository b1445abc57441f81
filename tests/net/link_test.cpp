// The link on 127.0.0.1: joining, numbering, passing messages, refusing, losing peers, and
// peers that send what they should not.
#include "loopback.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace net;
using Kind = LinkEvent::Kind;
using Bytes = std::vector<std::uint8_t>;

namespace {

Start sample_start() {
    Start s;
    s.seed = 77;
    s.settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_COM, SLOT_MAN};
    s.slot_owner = {0, 1, 2, 0, 3};
    return s;
}

// A bare ENet endpoint that sends whatever bytes a test wants, as a hostile peer would.
struct RawPeer {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::vector<Message> received;
    bool disconnected = false;
    std::uint32_t disconnect_data = 0;

    explicit RawPeer(bool listening) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        host = enet_host_create(listening ? &address : nullptr, 1, 2, 0, 0);
    }
    ~RawPeer() { enet_host_destroy(host); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void connect(std::uint16_t port, std::uint32_t data) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host, &address, 2, data);
    }
    void service() {
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) peer = e.peer;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
                disconnect_data = e.data;
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                if (auto m = decode({e.packet->data, e.packet->dataLength})) received.push_back(*m);
                enet_packet_destroy(e.packet);
            }
        }
    }
    // Reliable and in order, so the receiver handles the packets in the order sent.
    void send(const Bytes& bytes) {
        enet_peer_send(peer, 0,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
    template <class T> bool got() const {
        for (const Message& m : received)
            if (std::holds_alternative<T>(m)) return true;
        return false;
    }
};

std::vector<Kind> kinds(const std::vector<LinkEvent>& events) {
    std::vector<Kind> out;
    for (const LinkEvent& e : events) out.push_back(e.kind);
    return out;
}

} // namespace

TEST(Link, TwoEndpointsConnectExchangeAndPart) {
    Loopback net;
    Link& host = net.host(1);
    Link& joiner = net.join();
    ASSERT_TRUE(net.wait_for(0, Kind::Connected, 2));
    const LinkEvent* welcome = net.wait_for(1, Kind::Connected, 1);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(std::get<Welcome>(welcome->message).players, 2);
    EXPECT_EQ(joiner.local_player(), 2);
    EXPECT_EQ(host.players(), std::vector<int>{2});
    EXPECT_EQ(joiner.players(), std::vector<int>{1});

    const Input input{40, 2, 3, {7, 6, 5}};
    EXPECT_TRUE(host.send_all(sample_start()));
    EXPECT_TRUE(host.send(2, Checksum{30, 1, 99}));
    EXPECT_TRUE(joiner.send(1, input));
    EXPECT_TRUE(joiner.send_all(Checksum{30, 2, 99}));
    EXPECT_FALSE(joiner.send(3, Bye{2})) << "a joiner reaches only the host";
    EXPECT_FALSE(host.send(2, Input{0, 1, 1, {}})) << "an invalid message is not sent";
    ASSERT_TRUE(net.until([&] { return net.events[0].size() == 3 && net.events[1].size() == 3; }));
    EXPECT_EQ(encode(net.events[1][1].message), encode(sample_start()));
    EXPECT_EQ(encode(net.events[1][2].message), encode(Checksum{30, 1, 99}));
    EXPECT_EQ(encode(net.events[0][1].message), encode(input));
    EXPECT_EQ(net.events[0][2].player, 2);
    EXPECT_EQ(host.dropped() + joiner.dropped(), 0u);
    // On the loopback address the round trip is a few milliseconds, far below the relay's.
    EXPECT_LT(host.quality(2).round_trip_ms, 100);
    EXPECT_LT(joiner.quality(1).round_trip_ms, 100);

    net.close(1);
    const LinkEvent* gone = net.wait_for(0, Kind::Disconnected, 2);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->text, "player 2 left");
    EXPECT_TRUE(host.players().empty());
}

TEST(Link, FourEndpointsNumberedInJoinOrderHearEachOther) {
    Loopback net;
    net.host(3);
    for (int player = 2; player <= 4; ++player) {
        net.join();
        ASSERT_TRUE(net.wait_for(static_cast<std::size_t>(player - 1), Kind::Connected, 1));
        EXPECT_EQ(net.links.back()->local_player(), player);
    }
    // Every player's input reaches all three others; the host passes the joiners' on.
    for (int player = 1; player <= 4; ++player)
        net.links[static_cast<std::size_t>(player - 1)]->send_all(
            Input{10, player, 1, {static_cast<InputWord>(player * 7)}});
    const auto heard = [&](std::size_t i, int player) {
        for (const LinkEvent& e : net.events[i])
            if (e.kind == Kind::Received && e.player == player)
                return std::get<Input>(e.message).words[0] == static_cast<InputWord>(player * 7);
        return false;
    };
    ASSERT_TRUE(net.until([&] {
        for (std::size_t i = 0; i < 4; ++i)
            for (int p = 1; p <= 4; ++p)
                if (p != static_cast<int>(i) + 1 && !heard(i, p)) return false;
        return true;
    }));

    // A joiner leaves: everybody left sees it, and the next joiner takes the free number.
    net.close(2);
    for (std::size_t i : {0u, 1u, 3u}) {
        const LinkEvent* gone = net.wait_for(i, Kind::Disconnected, 3);
        ASSERT_TRUE(gone) << "link " << i;
        EXPECT_EQ(gone->text, "player 3 left");
    }
    net.join();
    ASSERT_TRUE(net.wait_for(4, Kind::Connected, 1));
    EXPECT_EQ(net.links[4]->local_player(), 3);

    // The host leaves: every joiner learns it at once.
    net.close(0);
    for (std::size_t i : {1u, 3u, 4u}) {
        const LinkEvent* gone = net.wait_for(i, Kind::Disconnected, 1);
        ASSERT_TRUE(gone) << "link " << i;
        EXPECT_EQ(gone->text, "the host left");
        EXPECT_TRUE(net.links[i]->players().empty());
    }
}

TEST(Link, JoinersAreRefusedWithAOneLineReason) {
    struct Case {
        const char* name;
        int max_peers;
        int joined_before;
        bool started;
        std::string version;
        std::string text;
    };
    const std::string ours = game_version();
    const Case cases[] = {
        {"another build", 3, 0, false, "9.9",
         "refused: the host runs game version " + ours + ", this is 9.9"},
        {"other rules, same version", 3, 0, false, version_number(ours) + "+0123456789ab",
         "refused: the host runs another build of game version " + version_number(ours) +
             " (rules " + rules_identity(ours) + ", this is 0123456789ab)"},
        {"full", 1, 1, false, "", "refused: the match is full"},
        {"started", 3, 1, true, "", "refused: the match has already started"},
    };
    for (const Case& c : cases) {
        Loopback net;
        Link& host = net.host(c.max_peers);
        for (int n = 1; n <= c.joined_before; ++n) {
            net.join();
            ASSERT_TRUE(net.wait_for(static_cast<std::size_t>(n), Kind::Connected, 1)) << c.name;
        }
        if (c.started) host.send_all(sample_start());
        Link& late = net.join();
        if (!c.version.empty()) late.announced_version = c.version;
        const std::size_t last = net.links.size() - 1;
        const LinkEvent* refused = net.wait_for(last, Kind::Disconnected, 1);
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->text, c.text) << c.name;
        EXPECT_EQ(late.local_player(), 0) << c.name;
        EXPECT_EQ(host.players().size(), static_cast<std::size_t>(c.joined_before)) << c.name;
    }
}

// Packets of another protocol version cannot be read, so the refusal rides on ENet's own
// connect and disconnect data; both ends understand it.
TEST(Link, AnotherProtocolVersionIsRefusedBothWays) {
    {
        Loopback net;
        net.host(3);
        RawPeer old(false);
        old.connect(net.links[0]->port(), PROTOCOL_VERSION + 1);
        net.step = [&] { old.service(); };
        ASSERT_TRUE(net.until([&] { return old.disconnected; }));
        EXPECT_EQ(old.disconnect_data, 0x10000u | PROTOCOL_VERSION);
        EXPECT_TRUE(net.events[0].empty());
    }
    {
        RawPeer newer(true);
        Loopback net;
        net.join_port(newer.host->address.port);
        net.step = [&] {
            newer.service();
            if (newer.peer && newer.got<Hello>()) enet_peer_disconnect(newer.peer, 0x10000 | 7);
        };
        const LinkEvent* refused = net.wait_for(0, Kind::Disconnected, 1);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->text, "refused: the host speaks network protocol 7, this game speaks " +
                                     std::to_string(PROTOCOL_VERSION));
    }
}

TEST(Link, HostDropsWhatAJoinerMustNotSend) {
    Loopback net;
    Link& host = net.host(3);
    RawPeer rogue(false);
    rogue.connect(host.port(), PROTOCOL_VERSION);
    net.step = [&] { rogue.service(); };
    ASSERT_TRUE(
        net.until([&] { return rogue.peer && rogue.peer->state == ENET_PEER_STATE_CONNECTED; }));
    const std::vector<Bytes> before_hello = {{1, 2, 3}, encode(Input{5, 2, 1, {}})};
    for (const Bytes& b : before_hello) rogue.send(b);
    rogue.send(encode(Hello{game_version()}));
    ASSERT_TRUE(net.until([&] { return rogue.got<Welcome>(); }));
    host.set_frame_window(1, 100);
    const std::vector<Bytes> hostile = {
        Bytes(100, 0xff),              // garbage
        encode(Input{5, 3, 1, {}}),    // another player's input
        encode(Checksum{5, 1, 0}),     // the host's checksum
        encode(Bye{4}),                // somebody else's goodbye
        encode(Hello{game_version()}), // a second hello
        encode(Welcome{2, 2}),         // the host's messages
        encode(sample_start()),
        // Frames beyond the match's window, up to the limit of the type.
        encode(Input{MAX_FRAME, 2, 1, {}}),
        encode(Input{101, 2, 1, {}}),
        encode(Input{50, 2, 1, {}, {0, MAX_FRAME, 0, 0, 0}}),
        encode(Checksum{MAX_FRAME, 2, 0}),
        encode(Bye{2, MAX_FRAME}),
    };
    for (const Bytes& b : hostile) rogue.send(b);
    rogue.send(encode(Input{6, 2, 1, {42}}));
    ASSERT_TRUE(net.until([&] { return net.has(0, Kind::Received, 2); }));
    EXPECT_EQ(host.dropped(), before_hello.size() + hostile.size());
    EXPECT_EQ(kinds(net.events[0]), (std::vector<Kind>{Kind::Connected, Kind::Received}));
    EXPECT_EQ(std::get<Input>(net.events[0][1].message).words[0], 42u);
    EXPECT_EQ(host.players(), std::vector<int>{2});
}

TEST(Link, JoinerDropsWhatTheHostMustNotSend) {
    RawPeer rogue(true);
    Loopback net;
    Link& joiner = net.join_port(rogue.host->address.port);
    net.step = [&] { rogue.service(); };
    ASSERT_TRUE(net.until([&] { return rogue.got<Hello>(); }));
    const std::vector<Bytes> before_welcome = {
        {0}, encode(sample_start()), encode(Input{5, 3, 1, {}})};
    for (const Bytes& b : before_welcome) rogue.send(b);
    rogue.send(encode(Welcome{2, 3}));
    const std::vector<Bytes> hostile = {
        encode(Welcome{3, 3}),                     // a second welcome
        encode(Refuse{RefuseReason::Full, "0.2"}), // a refusal after the welcome
        encode(Hello{"0.2"}),
        encode(Input{5, 2, 1, {}}), // its own input
        encode(Checksum{5, 2, 0}),  // its own checksum
        encode(Bye{2}),             // its own goodbye
    };
    for (const Bytes& b : hostile) rogue.send(b);
    rogue.send(encode(Input{6, 3, 1, {42}}));
    ASSERT_TRUE(net.until([&] { return net.has(0, Kind::Received, 3); }));
    EXPECT_EQ(joiner.dropped(), before_welcome.size() + hostile.size());
    EXPECT_EQ(kinds(net.events[0]), (std::vector<Kind>{Kind::Connected, Kind::Received}));
    EXPECT_EQ(joiner.local_player(), 2);
}

TEST(Link, NobodyToJoinEndsInAReason) {
    std::uint16_t port = 0;
    {
        std::string error;
        port = Link::host(0, 1, error, "127.0.0.1")->port(); // a port nobody listens on now
    }
    Loopback net;
    net.join_port(port);
    const LinkEvent* gone = net.wait_for(0, Kind::Disconnected, 1, 10000);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->text, "could not reach the host");
    std::string error;
    EXPECT_FALSE(Link::host(0, 4, error));
    EXPECT_EQ(error, "a match has room for 1 to 3 joining players");
}

namespace {

// A plain UDP socket on the loopback address, for datagrams outside any ENet host.
struct UdpSocket {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    UdpSocket() {
        sockaddr_in a = loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    ~UdpSocket() { close(fd); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    std::uint16_t port() const {
        sockaddr_in a{};
        socklen_t size = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        return ntohs(a.sin_port);
    }
    void send_to(std::uint16_t port, const Bytes& bytes) const {
        const sockaddr_in a = loopback(port);
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    Bytes receive() const {
        Bytes buffer(2048);
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return buffer;
    }
};

// The datagram an ENet client sends to open a connection, caught on a plain socket.
Bytes connect_datagram() {
    UdpSocket catcher;
    RawPeer client(false);
    client.connect(catcher.port(), PROTOCOL_VERSION);
    enet_host_flush(client.host);
    Bytes bytes;
    for (int i = 0; i < 500 && bytes.empty(); ++i) {
        bytes = catcher.receive();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bytes;
}

} // namespace

// One connect datagram, replayed from plain sockets every half second, opens connects that
// never finish: the host holds a few per address at most and drops each soon, so the real
// joiner of a two-player host still gets in while three of them are pending.
TEST(Link, ConnectsThatNeverFinishCannotKeepAJoinerOut) {
    const Bytes datagram = connect_datagram();
    ASSERT_FALSE(datagram.empty());
    struct Case {
        int spoofers;
        int most_pending; // at once, before the joiner
    };
    for (const Case c : {Case{3, 3}, Case{8, 4}}) {
        Loopback net;
        Link& host = net.host(1);
        std::vector<std::unique_ptr<UdpSocket>> spoofers;
        for (int i = 0; i < c.spoofers; ++i) spoofers.push_back(std::make_unique<UdpSocket>());
        auto next = std::chrono::steady_clock::now();
        bool replaying = true;
        net.step = [&] {
            if (!replaying || std::chrono::steady_clock::now() < next) return;
            for (const auto& s : spoofers) s->send_to(host.port(), datagram);
            next += std::chrono::milliseconds(500);
        };
        ASSERT_TRUE(net.until([&] { return host.pending_connects() >= c.most_pending; }))
            << c.spoofers;
        net.until([] { return false; }, 1200); // two more rounds of the replay
        EXPECT_EQ(host.pending_connects(), c.most_pending) << c.spoofers;
        net.join();
        EXPECT_TRUE(net.wait_for(1, Kind::Connected, 1)) << c.spoofers;
        EXPECT_EQ(host.players(), std::vector<int>{2}) << c.spoofers;
        // Once the replay stops, every unfinished connect is gone within a few seconds.
        replaying = false;
        EXPECT_TRUE(net.until([&] { return host.pending_connects() == 0; }, 5000)) << c.spoofers;
        EXPECT_EQ(host.players(), std::vector<int>{2}) << c.spoofers;
    }
}

namespace {

// The message whose reliable copies a joiner never receives, as if every one of them were
// lost on the way; set by the test below.
Bytes g_lost;

// ENet's hook on a joiner's incoming datagrams: drops each that carries g_lost in a reliable
// command (ENet's header of such a command ends right where the message starts).
int lose_reliable_copies(ENetHost* host, ENetEvent*) {
    const std::uint8_t* data = host->receivedData;
    const std::uint8_t* end = data + host->receivedDataLength;
    const std::uint8_t* at = std::search(data, end, g_lost.begin(), g_lost.end());
    const std::size_t header = sizeof(ENetProtocolSendReliable);
    return at != end && at - data >= static_cast<std::ptrdiff_t>(header) &&
           (*(at - header) & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_SEND_RELIABLE;
}

} // namespace

// A joiner that never gets the reliable Start, or the Welcome sent just before it, still
// starts: the host repeats both until the joiner's first input shows it plays, and then
// stops. The repeats are no fault on the joiner's side.
TEST(Link, AJoinerStartsThoughItsStartOrWelcomeIsLost) {
    const Start start = sample_start();
    struct Case {
        const char* name;
        Message lost;
    };
    for (const Case& c : {Case{"start", start}, Case{"welcome", Welcome{2, 2}}}) {
        g_lost = encode(c.lost);
        Loopback net;
        Link& host = net.host(1);
        Link& joiner = net.join();
        joiner.enet_host()->intercept = &lose_reliable_copies;
        ASSERT_TRUE(net.wait_for(0, Kind::Connected, 2));
        ASSERT_TRUE(host.send_all(start));
        const auto starts = [&] {
            return std::count_if(net.events[1].begin(), net.events[1].end(), [](const auto& e) {
                return std::holds_alternative<Start>(e.message);
            });
        };
        ASSERT_TRUE(net.until([&] { return starts() > 0; })) << c.name;
        EXPECT_EQ(joiner.local_player(), 2) << c.name;
        EXPECT_TRUE(net.has(1, Kind::Connected, 1)) << c.name;
        const auto first =
            std::find_if(net.events[1].begin(), net.events[1].end(),
                         [](const auto& e) { return std::holds_alternative<Start>(e.message); });
        EXPECT_EQ(encode(first->message), encode(start)) << c.name;

        joiner.send(1, Input{3, 2, 1, {}});
        ASSERT_TRUE(net.wait_for(0, Kind::Received, 2)) << c.name;
        const auto heard = starts();
        net.until([] { return false; }, 5 * static_cast<int>(Link::START_REPEAT_MS));
        EXPECT_EQ(starts(), heard) << c.name << ": the repeats end once the joiner plays";
        EXPECT_EQ(joiner.dropped(), 0u) << c.name;
    }
}
