// The relay on plain non-blocking UDP sockets.
#include "tools/netrelay/relay.h"

#include "net/lobby/lobby_wire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netrelay {

namespace {

// Larger than any UDP payload, so recvfrom never truncates a datagram.
constexpr std::size_t MAX_DATAGRAM = 65536;

// Non-blocking, so take_in's read loop ends when recvfrom fails on an empty socket. Returns -1 if
// the socket cannot be made.
int open_socket() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Compares only address and port. Every socket here is IPv4.
bool same_address(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// A socket on the loopback at port (0: any free one), or -1.
int open_front(std::uint16_t port) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = open_socket();
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Seeding from the impairment makes a run's drops and jitter repeat for the same seed. Front 0 is
// the listener, and its target is the given host and port.
std::unique_ptr<Relay> Relay::open(const std::string& target_host, std::uint16_t target_port,
                                   const Impairment& impairment, std::string& error,
                                   std::uint16_t listen_port, bool before_lobby) {
    std::unique_ptr<Relay> relay(new Relay());
    relay->impairment_ = impairment;
    relay->random_.seed(impairment.seed);
    relay->before_lobby_ = before_lobby;
    Front listener;
    listener.target.sin_family = AF_INET;
    listener.target.sin_port = htons(target_port);
    // Only an IPv4 literal is accepted; no name is looked up.
    if (inet_pton(AF_INET, target_host.c_str(), &listener.target.sin_addr) != 1) {
        error = "not an IPv4 address: " + target_host;
        return nullptr;
    }
    listener.fd = open_front(listen_port);
    if (listener.fd < 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(listen_port) + ": " +
                std::strerror(errno);
        return nullptr;
    }
    relay->fronts_.push_back(listener);
    return relay;
}

Relay::~Relay() {
    for (const Route& r : routes_) close(r.upstream);
    for (const Front& f : fronts_) close(f.fd);
}

// Reads the bound port of front 0, so a listen_port of 0 reports the port the system picked.
std::uint16_t Relay::port() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(fronts_[0].fd, reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

// Rebuilt on each call because pump adds routes and fronts as new senders and relay ports appear.
std::vector<int> Relay::sockets() const {
    std::vector<int> out;
    for (const Front& f : fronts_) out.push_back(f.fd);
    for (const Route& r : routes_) out.push_back(r.upstream);
    return out;
}

// -1 lets poll wait indefinitely when nothing is held. Otherwise the wait is rounded up so poll
// does not wake early (2.3 ms gives 3), and an overdue datagram gives 0.
int Relay::next_due_ms() const {
    if (held_.empty()) return -1;
    const auto wait = held_.begin()->first - Clock::now();
    return std::max(0,
                    static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

// One route per joiner address, each with its own unbound upstream socket. The target thus sees
// each joiner at a distinct source port, and its replies on that socket map back to that joiner.
std::size_t Relay::route_of(const sockaddr_in& joiner) {
    for (std::size_t i = 0; i < routes_.size(); ++i)
        if (same_address(routes_[i].joiner, joiner)) return i;
    Route route;
    route.joiner = joiner;
    route.upstream = open_socket();
    routes_.push_back(route);
    return routes_.size() - 1;
}

// The front for what comes from target, opened when a lobby names a relay port first; past
// the last front when the sender is none of the targets.
std::size_t Relay::front_of(const sockaddr_in& target) const {
    std::size_t f = 0;
    while (f < fronts_.size() && !same_address(fronts_[f].target, target)) ++f;
    return f;
}

// A lobby's introduction names the relay port of the pair: the players are told the port of
// a front that stands for it instead.
void Relay::name_own_relay(std::vector<std::uint8_t>& bytes) {
    // Datagrams that do not decode as a Peer pass unchanged.
    const std::optional<lobby::Message> message = lobby::decode(bytes);
    const lobby::Peer* peer = message ? std::get_if<lobby::Peer>(&*message) : nullptr;
    if (!peer) return;
    Front relay;
    // The named relay port is taken to be on the lobby's own address.
    relay.target = fronts_[0].target;
    relay.target.sin_port = htons(peer->relay_port);
    std::size_t f = front_of(relay.target);
    // One front per distinct relay port. f equals the old size, so after push_back it indexes the
    // new front; later introductions reuse it.
    if (f == fronts_.size()) {
        relay.fd = open_front(0);
        if (relay.fd < 0) return;
        fronts_.push_back(relay);
    }
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(fronts_[f].fd, reinterpret_cast<sockaddr*>(&local), &size);
    // Keeps the peer address and replaces only the port with the front's loopback port.
    bytes = lobby::encode(lobby::Peer{peer->address, ntohs(local.sin_port)});
}

// Drains fd. When towards_host is 1, fd is a front fed by joiners: the route comes from the sender
// and the front is given. When it is 0, fd is a route's upstream fed by targets: the front comes
// from the sender.
void Relay::take_in(int fd, std::size_t route_or_front, int towards_host) {
    std::vector<std::uint8_t> buffer(MAX_DATAGRAM);
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) return;
        const std::size_t r = towards_host ? route_of(from) : route_or_front;
        const std::size_t f = towards_host ? route_or_front : front_of(from);
        if (f == fronts_.size()) continue; // not from a target: a stranger
        ++stats_.received;
        // Sequence numbers count per route and direction in arrival order, before any drop.
        // deliver uses them to spot reordering.
        Held held{r,
                  f,
                  towards_host,
                  routes_[r].next_seq[towards_host]++,
                  {buffer.begin(), buffer.begin() + n}};
        // In front of a lobby, traffic toward players is neither dropped nor delayed. It is held
        // only until the end of this pump, and only the lobby's own messages on front 0 are
        // rewritten.
        if (before_lobby_ && !towards_host) {
            if (f == 0) name_own_relay(held.bytes);
            held_.emplace(Clock::now(), std::move(held));
            continue;
        }
        // A draw of 0..99 below loss_percent drops the datagram: 0 never drops, 100 always does,
        // and 5 drops draws 0..4.
        if (static_cast<int>(random_() % 100) < impairment_.loss_percent) {
            ++stats_.dropped;
            continue;
        }
        // Uniform over 0..jitter_ms inclusive: a jitter of 10 adds 0 to 10 ms. A later datagram
        // can draw less and overtake.
        const auto jitter =
            impairment_.jitter_ms > 0
                ? static_cast<int>(random_() % static_cast<unsigned>(impairment_.jitter_ms + 1))
                : 0;
        held_.emplace(Clock::now() + std::chrono::milliseconds(impairment_.delay_ms + jitter),
                      std::move(held));
    }
}

// Toward a target, it sends from the route's upstream so the target sees that joiner's own port.
// Back toward a joiner, it sends from the front so replies come from the address the joiner used.
void Relay::deliver(const Held& held) {
    Route& route = routes_[held.route];
    const Front& front = fronts_[held.front];
    if (held.towards_host)
        sendto(route.upstream, held.bytes.data(), held.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&front.target), sizeof front.target);
    else
        sendto(front.fd, held.bytes.data(), held.bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&route.joiner), sizeof route.joiner);
    // next is one past the highest sequence delivered. Delivering 4, 6, 5 sets next to 5, then 7,
    // then counts 5 as reordered. Dropped sequences leave gaps that are not counted.
    std::uint64_t& next = route.delivered_seq[held.towards_host];
    if (held.seq < next)
        ++stats_.reordered;
    else
        next = held.seq + 1;
    ++stats_.delivered;
}

// Reads everything waiting first, then sends every held datagram due by now, earliest due time
// first.
void Relay::pump() {
    for (std::size_t f = 0; f < fronts_.size(); ++f) take_in(fronts_[f].fd, f, 1);
    for (std::size_t r = 0; r < routes_.size(); ++r) take_in(routes_[r].upstream, r, 0);
    const auto now = Clock::now();
    while (!held_.empty() && held_.begin()->first <= now) {
        deliver(held_.begin()->second);
        held_.erase(held_.begin());
    }
}

} // namespace netrelay
