// A loopback UDP relay between joiners and a host that makes the network worse on purpose:
// it holds every datagram for a delay, drops some and lets later ones overtake earlier ones.
// Each joiner gets a socket of its own towards the host, so the host sees distinct peers.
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
    static std::unique_ptr<Relay> open(const std::string& target_host, std::uint16_t target_port,
                                       const Impairment& impairment, std::string& error,
                                       std::uint16_t listen_port = 0);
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
    struct Route {
        sockaddr_in joiner{};
        int upstream = -1; // connected to the host
        std::uint64_t next_seq[2] = {0, 0};
        std::uint64_t delivered_seq[2] = {0, 0}; // the highest delivered + 1, per direction
    };
    struct Held {
        std::size_t route = 0;
        int towards_host = 0;
        std::uint64_t seq = 0;
        std::vector<std::uint8_t> bytes;
    };

    Relay() = default;
    void take_in(int fd, std::size_t route, int towards_host);
    std::size_t route_of(const sockaddr_in& joiner);
    void deliver(const Held& held);

    Impairment impairment_;
    std::mt19937_64 random_;
    int listener_ = -1;
    sockaddr_in target_{};
    std::vector<Route> routes_;
    std::multimap<Clock::time_point, Held> held_;
    RelayStats stats_;
};

} // namespace netrelay
