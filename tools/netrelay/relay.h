// A loopback UDP relay between joiners and a host that makes the network worse on purpose:
// it holds every datagram for a delay, drops some and lets later ones overtake earlier ones.
// Each joiner gets a socket of its own towards the host, so the host sees distinct peers.
//
// In front of a lobby, it stands for the players' bad lines: the players speak to the lobby
// through it, and each player keeps one socket of its own towards the lobby, as a home
// router keeps one outward address. When the lobby names a relay port, the relay opens a
// socket that stands for that port and names it instead, so the players' relayed datagrams
// pass through too. There only what the players send is held and dropped: each datagram
// between two players passes through twice, once on its way in.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <netinet/in.h>

namespace netrelay {

struct Impairment {
    int delay_ms = 0;     // each way
    int jitter_ms = 0;    // plus a delay drawn evenly from 0..jitter_ms: this reorders
    int loss_percent = 0; // of the datagrams, each way
    std::uint64_t seed = 1;
};

struct RelayStats {
    std::uint64_t received = 0;
    std::uint64_t dropped = 0;
    std::uint64_t delivered = 0;
    std::uint64_t reordered = 0; // delivered after a datagram that came in later
};

class Relay {
  public:
    // Listens on 127.0.0.1 at listen_port (0: any free port) and forwards to the target.
    // Returns null with a one-line reason in error when a socket cannot be opened.
    // In front of a lobby (before_lobby), the target is the lobby.
    static std::unique_ptr<Relay> open(const std::string& target_host, std::uint16_t target_port,
                                       const Impairment& impairment, std::string& error,
                                       std::uint16_t listen_port = 0, bool before_lobby = false);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    std::uint16_t port() const;
    // Takes in every datagram waiting and sends every one that has fallen due; never waits.
    void pump();
    // Milliseconds until the next held datagram falls due; -1 when none is held.
    int next_due_ms() const;
    // The sockets to wait on for new datagrams.
    std::vector<int> sockets() const;
    const RelayStats& stats() const { return stats_; }

  private:
    using Clock = std::chrono::steady_clock;
    // A socket the joiners send to, and where what arrives on it goes: the first is the
    // listener before the target; before a lobby, one more for each of its relay ports.
    struct Front {
        int fd = -1;
        sockaddr_in target{};
    };
    struct Route {
        sockaddr_in joiner{};
        int upstream = -1; // towards the fronts' targets
        std::uint64_t next_seq[2] = {0, 0};
        std::uint64_t delivered_seq[2] = {0, 0}; // the highest delivered + 1, per direction
    };
    struct Held {
        std::size_t route = 0;
        std::size_t front = 0;
        int towards_host = 0;
        std::uint64_t seq = 0;
        std::vector<std::uint8_t> bytes;
    };

    Relay() = default;
    void take_in(int fd, std::size_t route_or_front, int towards_host);
    std::size_t route_of(const sockaddr_in& joiner);
    std::size_t front_of(const sockaddr_in& target) const;
    void name_own_relay(std::vector<std::uint8_t>& bytes);
    void deliver(const Held& held);

    Impairment impairment_;
    std::mt19937_64 random_;
    bool before_lobby_ = false;
    std::vector<Front> fronts_;
    std::vector<Route> routes_;
    std::multimap<Clock::time_point, Held> held_;
    RelayStats stats_;
};

} // namespace netrelay
