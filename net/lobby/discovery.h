// Games on the local network: a hosting game answers a broadcast query on a fixed UDP port
// with its name, player count, game port and build; a joiner collects the answers.
#pragma once

#include "net/lobby/lobby_wire.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace lobby {

class DiscoveryAnswerer {
  public:
    // Listens on every interface at port, sharing it with other hosting games on this
    // machine. Returns null with a one-line reason in error.
    static std::unique_ptr<DiscoveryAnswerer> open(std::uint16_t port, std::string& error);
    ~DiscoveryAnswerer();
    DiscoveryAnswerer(const DiscoveryAnswerer&) = delete;
    DiscoveryAnswerer& operator=(const DiscoveryAnswerer&) = delete;

    std::uint16_t port() const;
    // Answers the queries waiting, at most ANSWERS_PER_SECOND in a second; never waits.
    void pump(const Answer& answer);
    static constexpr int ANSWERS_PER_SECOND = 50;

  private:
    DiscoveryAnswerer() = default;
    int fd_ = -1;
    std::chrono::steady_clock::time_point window_start_{};
    int window_count_ = 0;
};

struct FoundGame {
    Endpoint game; // the host's address and game port
    Answer answer;
};

// Asks the local network and this machine again and again without waiting for the answers:
// the game's list of games nearby, refreshed while it is shown.
class DiscoveryQuery {
  public:
    // Returns null with a one-line reason in error when it cannot ask.
    static std::unique_ptr<DiscoveryQuery> open(std::uint16_t port, std::string& error);
    ~DiscoveryQuery();
    DiscoveryQuery(const DiscoveryQuery&) = delete;
    DiscoveryQuery& operator=(const DiscoveryQuery&) = delete;

    // Sends the query.
    void ask();
    // Takes in the answers waiting (a bounded number), each game once; never waits.
    void collect();
    // The games that answered since the last ask before the previous one (so a game stays
    // listed between two asks), in address order.
    std::vector<FoundGame> found() const;
    int fd() const { return fd_; }

  private:
    DiscoveryQuery() = default;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::vector<FoundGame> answered_; // since the last ask
    std::vector<FoundGame> before_;   // between the two asks before it
};

// Asks the local network and this machine, and collects the answers for wait_ms; each game
// once, in address order. Returns false with a one-line reason when it cannot ask.
bool discover(std::uint16_t port, int wait_ms, std::vector<FoundGame>& found, std::string& error);

} // namespace lobby
