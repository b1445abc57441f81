// The relay on plain non-blocking UDP sockets.
#include "tools/netrelay/relay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netrelay {

namespace {

constexpr std::size_t MAX_DATAGRAM = 65536;

int open_socket() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

bool same_address(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

} // namespace

std::unique_ptr<Relay> Relay::open(const std::string& target_host, std::uint16_t target_port,
                                   const Impairment& impairment, std::string& error,
                                   std::uint16_t listen_port) {
    std::unique_ptr<Relay> relay(new Relay());
    relay->impairment_ = impairment;
    relay->random_.seed(impairment.seed);
    relay->target_.sin_family = AF_INET;
    relay->target_.sin_port = htons(target_port);
    if (inet_pton(AF_INET, target_host.c_str(), &relay->target_.sin_addr) != 1) {
        error = "not an IPv4 address: " + target_host;
        return nullptr;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(listen_port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    relay->listener_ = open_socket();
    if (relay->listener_ < 0 ||
        bind(relay->listener_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(listen_port) + ": " +
                std::strerror(errno);
        return nullptr;
    }
    return relay;
}

Relay::~Relay() {
    for (const Route& r : routes_) close(r.upstream);
    if (listener_ >= 0) close(listener_);
}

std::uint16_t Relay::port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

std::vector<int> Relay::sockets() const {
    std::vector<int> out{listener_};
    for (const Route& r : routes_) out.push_back(r.upstream);
    return out;
}

int Relay::next_due_ms() const {
    if (held_.empty()) return -1;
    const auto wait = held_.begin()->first - Clock::now();
    return std::max(0,
                    static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

std::size_t Relay::route_of(const sockaddr_in& joiner) {
    for (std::size_t i = 0; i < routes_.size(); ++i)
        if (same_address(routes_[i].joiner, joiner)) return i;
    Route route;
    route.joiner = joiner;
    route.upstream = open_socket();
    if (route.upstream >= 0)
        connect(route.upstream, reinterpret_cast<const sockaddr*>(&target_), sizeof target_);
    routes_.push_back(route);
    return routes_.size() - 1;
}

void Relay::take_in(int fd, std::size_t route, int towards_host) {
    std::vector<std::uint8_t> buffer(MAX_DATAGRAM);
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) return;
        const std::size_t r = towards_host ? route_of(from) : route;
        ++stats_.received;
        Held held{r,
                  towards_host,
                  routes_[r].next_seq[towards_host]++,
                  {buffer.begin(), buffer.begin() + n}};
        if (static_cast<int>(random_() % 100) < impairment_.loss_percent) {
            ++stats_.dropped;
            continue;
        }
        const auto jitter =
            impairment_.jitter_ms > 0
                ? static_cast<int>(random_() % static_cast<unsigned>(impairment_.jitter_ms + 1))
                : 0;
        held_.emplace(Clock::now() + std::chrono::milliseconds(impairment_.delay_ms + jitter),
                      std::move(held));
    }
}

void Relay::deliver(const Held& held) {
    Route& route = routes_[held.route];
    if (held.towards_host)
        send(route.upstream, held.bytes.data(), held.bytes.size(), 0);
    else
        sendto(listener_, held.bytes.data(), held.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&route.joiner), sizeof route.joiner);
    std::uint64_t& next = route.delivered_seq[held.towards_host];
    if (held.seq < next)
        ++stats_.reordered;
    else
        next = held.seq + 1;
    ++stats_.delivered;
}

void Relay::pump() {
    take_in(listener_, 0, 1);
    for (std::size_t r = 0; r < routes_.size(); ++r) take_in(routes_[r].upstream, r, 0);
    const auto now = Clock::now();
    while (!held_.empty() && held_.begin()->first <= now) {
        deliver(held_.begin()->second);
        held_.erase(held_.begin());
    }
}

} // namespace netrelay
