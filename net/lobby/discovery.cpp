/*
 * A hosting game keeps a shared UDP socket on the discovery port and, each time it is pumped,
 * answers the queries waiting with its Answer, a capped number per one-second window. A querier
 * sends one Query to the broadcast address and to this machine, then collects Answers without
 * blocking. Both read through take_waiting, which caps the reads per call and drops datagrams that
 * fail to read or decode. Answers are kept in two generations, so found() merges this round's
 * answers with the round before. discover() runs one ask and collect round against a deadline
 * using poll.
 */
#include "net/lobby/discovery.h"

#include "net/lobby/udp.h"

#include <algorithm>
#include <poll.h>
#include <unistd.h>

namespace lobby {

namespace {

constexpr std::uint32_t BROADCAST = 0xffffffff;
constexpr std::uint32_t LOOPBACK = 0x7f000001;
// So that a flood of datagrams cannot hold up the game's frame.
constexpr int READS_PER_PUMP = 64;

// Takes in the datagrams waiting on fd, READS_PER_PUMP at most, and hands each one that
// decodes to take with its sender.
template <typename Take> void take_waiting(int fd, Take take) {
    std::uint8_t buffer[MAX_DATAGRAM];
    Endpoint from;
    for (int n = 0, size; n < READS_PER_PUMP && (size = receive(fd, buffer, from)) != RECEIVE_EMPTY;
         ++n) {
        // A failed read still uses up one of the READS_PER_PUMP turns, so a stream of bad
        // datagrams cannot keep the loop going.
        if (size < 0) continue;
        if (const auto message = decode({buffer, static_cast<std::size_t>(size)}))
            take(*message, from);
    }
}

} // namespace

std::unique_ptr<DiscoveryAnswerer> DiscoveryAnswerer::open(std::uint16_t port, std::string& error) {
    std::unique_ptr<DiscoveryAnswerer> answerer(new DiscoveryAnswerer());
    answerer->fd_ = open_udp({0, port}, error, UdpUse::Shared);
    // On failure the object is destroyed with fd_ still negative, so its destructor closes
    // nothing.
    return answerer->fd_ < 0 ? nullptr : std::move(answerer);
}

DiscoveryAnswerer::~DiscoveryAnswerer() {
    if (fd_ >= 0) close(fd_);
}

std::uint16_t DiscoveryAnswerer::port() const {
    return local_endpoint(fd_).port;
}

void DiscoveryAnswerer::pump(const Answer& answer) {
    const auto now = std::chrono::steady_clock::now();
    // The window is fixed, not sliding: the first pump one second or more after window_start_
    // starts a new one. Since window_start_ starts at the clock's epoch, the very first pump opens
    // a window.
    if (now - window_start_ >= std::chrono::seconds(1)) {
        window_start_ = now;
        window_count_ = 0;
    }
    take_waiting(fd_, [&](const Message& message, const Endpoint& from) {
        // Only a Query is answered, and only while the count is under the cap; the count keeps
        // climbing past it until the window resets. With the cap at 50, the 51st query in a window
        // gets no reply.
        if (std::holds_alternative<Query>(message) && window_count_++ < ANSWERS_PER_SECOND)
            send_message(fd_, from, answer);
    });
}

std::unique_ptr<DiscoveryQuery> DiscoveryQuery::open(std::uint16_t port, std::string& error) {
    std::unique_ptr<DiscoveryQuery> query(new DiscoveryQuery());
    // Bound to any port, so the answers come back to whatever port the query left from; port_ is
    // the answerers' port to send to.
    query->fd_ = open_udp({0, 0}, error, UdpUse::Broadcasting);
    query->port_ = port;
    return query->fd_ < 0 ? nullptr : std::move(query);
}

DiscoveryQuery::~DiscoveryQuery() {
    if (fd_ >= 0) close(fd_);
}

void DiscoveryQuery::ask() {
    // The previous round's answers become before_, so found() still lists a game whose answer to
    // this new query has not arrived yet.
    before_ = std::move(answered_);
    answered_.clear();
    // The broadcast may not be allowed (no network at all); this machine is still asked.
    send_message(fd_, {BROADCAST, port_}, Query{});
    send_message(fd_, {LOOPBACK, port_}, Query{});
}

void DiscoveryQuery::collect() {
    take_waiting(fd_, [this](const Message& message, const Endpoint& from) {
        const Answer* answer = std::get_if<Answer>(&message);
        if (!answer) return;
        // A game is keyed by the sender's address plus the port it announces, so two games on one
        // machine stay apart, and a repeated answer from the same game is kept only the first
        // time.
        const Endpoint game{from.ip, answer->game_port};
        if (std::none_of(answered_.begin(), answered_.end(),
                         [&game](const FoundGame& g) { return g.game == game; }))
            answered_.push_back({game, *answer});
    });
}

std::vector<FoundGame> DiscoveryQuery::found() const {
    // This round's games come first, so for a game heard in both rounds the newer Answer wins;
    // before_ only adds the games not heard again.
    std::vector<FoundGame> all = answered_;
    for (const FoundGame& g : before_)
        if (std::none_of(all.begin(), all.end(),
                         [&g](const FoundGame& a) { return a.game == g.game; }))
            all.push_back(g);
    std::sort(all.begin(), all.end(), [](const FoundGame& a, const FoundGame& b) {
        return a.game.ip != b.game.ip ? a.game.ip < b.game.ip : a.game.port < b.game.port;
    });
    return all;
}

bool discover(std::uint16_t port, int wait_ms, std::vector<FoundGame>& found, std::string& error) {
    std::unique_ptr<DiscoveryQuery> query = DiscoveryQuery::open(port, error);
    if (!query) return false;
    query->ask();
    // With wait_ms of zero or less the loop never runs and found is set to an empty list.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
        pollfd p{query->fd(), POLLIN, 0};
        // Rounded up so that a remainder under a millisecond still waits 1 ms rather than 0, which
        // would spin; 0.3 ms left gives 1.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        // A poll that times out or fails just loops again; only the deadline ends the loop.
        if (poll(&p, 1, static_cast<int>(left)) > 0) query->collect();
    }
    found = query->found();
    return true;
}

} // namespace lobby
