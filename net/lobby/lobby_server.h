// The lobby: rooms with short codes, introductions between a room's host and its joiners,
// and a relay for each pair that cannot reach the other directly.
//
// One control socket takes Register and Join. A room belongs to the address its host
// registered from; it is confirmed once the host repeats its Register with the code (which a
// sender of forged addresses never sees), and until then it lives only a few seconds and is
// the first to go when the lobby is full. A Join gives the joiner a seat and a relay, and
// tells each side the other's address and the relay's port. The relay forwards between
// exactly those two addresses. Rooms, relays, the datagrams of each address per second and
// the work done per socket per round are bounded; a room its host stops renewing expires,
// and so does a relay nobody uses.
//
// The relays share a few sockets, the lanes. A lane carries many pairs, told apart by the
// sender's address, but never two pairs with an address in common: the host sees each of its
// joiners at its own lane's port, as one more peer at one more address. A lane's datagrams
// arrive many to a wake-up, so the kernel's cost of each falls well below what a socket per
// pair costs, and the lobby holds a few dozen sockets rather than thousands.
//
// The lanes' datagrams go through the kernel's rings where it offers them: each lane has one
// receive under way for all its datagrams, which the kernel puts in buffers the lobby
// provides, and a datagram received is sent on from its buffer; the sends of a round start
// with one system call, which also waits for the next datagrams. Elsewhere each lane is read
// and written with one call a round, and an idle lobby waits on an epoll set.
#pragma once

#include "net/lobby/address_table.h"
#include "net/lobby/lobby_wire.h"
#include "net/lobby/ring.h"
#include "net/lobby/udp.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lobby {

struct LobbyLimits {
    int max_rooms = 1000;
    int max_relays = 3000;
    int control_per_second = 20;  // control datagrams per source address per second
    int relay_per_second = 1000;  // datagrams per relay per second, both ways
    int tracked_addresses = 8192; // addresses the rate limit follows within one second
    int room_ttl_ms = 30000;      // a confirmed room its host does not renew
    int unconfirmed_ttl_ms = 3000;
    int relay_idle_ms = 20000; // a relay without traffic
    int relays_per_lane = 256; // a new lane opens rather than a lane carrying more
    // Sockets the relays share; 0: enough for max_relays, with a few to spare for hosts
    // whose joiners each need a lane of their own.
    int max_lanes = 0;
    // With rings: the datagrams held between their arrival and their send, about a round's
    // worth; more wait in their sockets until buffers come back.
    int ring_buffers = 4096;
};

struct LobbyStats {
    std::uint64_t control = 0;  // control datagrams handled
    std::uint64_t relayed = 0;  // datagrams forwarded
    std::uint64_t bad = 0;      // failed a check or did not fit the sender
    std::uint64_t limited = 0;  // over a rate limit
    std::uint64_t stranger = 0; // reached a lane from an address no relay of it has
    std::uint64_t refused = 0;
};

struct Outgoing;

// How the relays move their datagrams: the kernel's rings, or epoll and one call per socket.
enum class LobbyIo { Ring, Poll };

class LobbyServer {
  public:
    using Clock = std::chrono::steady_clock;

    // Listens on bind_ip (an IPv4 address; "0.0.0.0" for all) at port (0: any free one).
    // Returns null with a one-line reason in error. Asked for the rings where the kernel has
    // none, it polls instead and says why in io_note(). A lobby with rings runs in the thread
    // that opened it.
    static std::unique_ptr<LobbyServer> open(const std::string& bind_ip, std::uint16_t port,
                                             const LobbyLimits& limits, std::string& error,
                                             LobbyIo io = LobbyIo::Ring);
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    std::uint16_t port() const;
    // Waits up to timeout_ms for datagrams, handles those waiting and drops what expired.
    void run_once(int timeout_ms);

    int rooms() const { return static_cast<int>(rooms_.size()); }
    int relays() const { return static_cast<int>(relays_.size() - free_relays_.size()); }
    int lanes() const;
    LobbyIo io() const { return ring_ ? LobbyIo::Ring : LobbyIo::Poll; }
    const std::string& io_note() const { return io_note_; }
    const LobbyStats& stats() const { return stats_; }

  private:
    struct OpenRoom {
        Endpoint host;
        int max_players = 0;
        std::string game_version;
        bool confirmed = false;
        Clock::time_point heard;
        std::vector<int> relays; // the relays of its joiners
    };
    struct Relay {
        std::string code;
        Endpoint host;
        Endpoint joiner;
        int lane = -1;
        Clock::time_point used;
        int window_count = 0;
    };
    // A socket the relays share.
    struct Lane {
        int fd = -1; // -1: a free place
        std::uint16_t port = 0;
        AddressTable relay_of; // the relay of each sender's address
        // With rings: the operations under way, and whether the lane closes once they end.
        int in_flight = 0;
        bool closing = false;
    };

    LobbyServer() = default;
    void read(int fd, Clock::time_point now);
    void on_control(const Endpoint& from, std::span<const std::uint8_t> bytes,
                    Clock::time_point now);
    void on_register(const Endpoint& from, const Register& m, Clock::time_point now);
    void on_join(const Endpoint& from, const Join& m, Clock::time_point now);
    bool forward(Lane& lane, Clock::time_point now);
    const Endpoint* route(Lane& lane, const Endpoint& from, int size, Clock::time_point now);
    void on_completion(const Completion& c, Clock::time_point now);
    void on_received(Lane& lane, const Completion& c, Clock::time_point now);
    void arm_control();
    void arm_receive(Lane& lane);
    void send_on(Lane& lane, const Endpoint& to, int buffer, std::span<std::uint8_t> payload);
    bool over_control_limit(const Endpoint& from);
    bool make_room_space();
    int open_relay(const std::string& code, const OpenRoom& room, const Endpoint& joiner,
                   Clock::time_point now);
    int lane_for(const Endpoint& host, const Endpoint& joiner);
    int open_lane();
    void close_relay(int id);
    void close_lane(Lane& lane);
    Lane* lane_at(int fd);
    void forget_lane(Lane& lane); // closes its socket
    void expire(Clock::time_point now);
    void reply(const Endpoint& to, const Message& message);
    // How long a busy round on the rings gathers datagrams, in microseconds, for a lobby that
    // relayed this many in the last second.
    static long gather_for(std::uint64_t relayed_per_second);
    void introduce(const OpenRoom& room, const Relay& relay);

    LobbyLimits limits_;
    int control_ = -1;
    int epoll_ = -1;
    std::uint32_t bind_ip_ = 0;
    std::unordered_map<std::string, OpenRoom> rooms_;
    std::unordered_map<std::uint64_t, std::string> room_of_host_;
    std::deque<std::string> unconfirmed_; // codes in the order their rooms were made
    std::vector<Relay> relays_;           // by number; a free place has no lane
    std::vector<int> free_relays_;        // their numbers
    std::vector<Lane> lanes_;
    std::vector<int> lane_of_fd_; // by socket number: its place in lanes_, or -1
    std::unordered_map<std::uint64_t, int> window_counts_; // control datagrams per address
    Clock::time_point window_start_{};
    Clock::time_point last_sweep_{};
    LobbyStats stats_;
    std::unique_ptr<Batch> batch_; // the relays' buffer when polling
    std::unique_ptr<Ring> ring_;
    msghdr received_shape_{};        // what a lane's receive keeps of each datagram
    std::vector<Outgoing> outgoing_; // the send of each provided buffer
    std::vector<int> starved_;       // lanes whose receives ran out of buffers this round
    std::string io_note_;
    bool busy_ = false;                // the last round had datagrams
    long gather_us_ = gather_for(0);   // how long a busy round on the rings gathers
    std::uint64_t relayed_before_ = 0; // stats_.relayed when the rate window began
};

// A fresh room code from the kernel's random source; empty when it cannot be read.
std::string draw_code();

} // namespace lobby
