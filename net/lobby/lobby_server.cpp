// The lobby on non-blocking UDP sockets, with the kernel's rings or one epoll set.
#include "net/lobby/lobby_server.h"

#include "net/lobby/udp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/io_uring.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/random.h>
#include <thread>
#include <unistd.h>

namespace lobby {

namespace {

// Datagrams read from one socket before the others get their turn.
constexpr int READS_PER_SOCKET = 64;
// A lane's receive buffer, so that a lane busy with hundreds of pairs rides out the lobby's
// thread being held up for a few milliseconds (the kernel caps it at its own maximum).
constexpr int LANE_BUFFER_BYTES = 4 << 20;
// Lanes beyond those the relays fill: a room's joiners are on lanes of their own, so the
// last joiners of a room may open lanes of their own while the others are not yet full.
constexpr int SPARE_LANES = 8;
constexpr int EVENTS = 256;
constexpr auto SWEEP_INTERVAL = std::chrono::milliseconds(250);
constexpr auto RATE_WINDOW = std::chrono::seconds(1);

// Submission slots of the ring: the sends of a round fit in a few submissions.
constexpr unsigned RING_ENTRIES = 4096;
// The size of the buffers the relays' receives fill: a datagram, who sent it and how long it is.
constexpr unsigned BUFFER_SIZE = sizeof(io_uring_recvmsg_out) + sizeof(sockaddr_in) + MAX_DATAGRAM;
// While datagrams flow, a round waits for a batch of completions (or, when polling, sleeps
// GATHER_LEAST_US before it reads the lanes), so that the thread wakes a few hundred or a few
// thousand times a second rather than for every datagram; the datagrams wait that much longer
// at most. On the rings the wait grows with the datagrams relayed in the last second, from
// GATHER_LEAST_US up to GATHER_MOST_US at FULL_GATHER_RATE and above: every wake-up costs the
// thread about the same whatever it finds, so a busy lobby gathers longer while a quiet one
// passes datagrams on sooner. Polling keeps the short pause: a longer one measured no cheaper
// there and left its datagrams close to a millisecond late.
constexpr long GATHER_LEAST_US = 200;
constexpr long GATHER_MOST_US = 800;
constexpr std::uint64_t FULL_GATHER_RATE = 100000;
constexpr unsigned GATHER = 256;

std::uint64_t key_of(const Endpoint& e) {
    return (static_cast<std::uint64_t>(e.ip) << 16) | e.port;
}

// A ring operation is tagged with its socket, its kind and for a send the buffer it sends
// from. A lane's socket is closed only once its operations have ended, so its number names no
// other socket while a tag can still come back.
enum Operation : std::uint64_t { RECEIVE, SEND, POLL, CANCEL };

std::uint64_t tag_of(int fd, Operation op, int buffer = 0) {
    return (static_cast<std::uint64_t>(fd) << 32) | (static_cast<std::uint64_t>(buffer) << 8) | op;
}

} // namespace

struct Outgoing {
    RingMessage message;
    sockaddr_in to{};
};

std::string draw_code() {
    // The largest multiple of the alphabet's size below 256: bytes at or above it are drawn
    // again, so that every letter is equally likely.
    constexpr unsigned LETTERS = CODE_ALPHABET.size();
    constexpr unsigned FAIR = 256 / LETTERS * LETTERS;
    std::string code;
    while (static_cast<int>(code.size()) < CODE_LETTERS) {
        unsigned char bytes[16];
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
        for (unsigned char b : bytes)
            if (b < FAIR && static_cast<int>(code.size()) < CODE_LETTERS)
                code.push_back(CODE_ALPHABET[b % LETTERS]);
    }
    return code;
}

std::unique_ptr<LobbyServer> LobbyServer::open(const std::string& bind_ip, std::uint16_t port,
                                               const LobbyLimits& limits, std::string& error,
                                               LobbyIo io) {
    std::unique_ptr<LobbyServer> server(new LobbyServer());
    server->limits_ = limits;
    if (limits.max_lanes <= 0) {
        const int per_lane = std::max(1, limits.relays_per_lane);
        server->limits_.max_lanes = (limits.max_relays + per_lane - 1) / per_lane + SPARE_LANES;
    }
    if (!parse_ip(bind_ip, server->bind_ip_)) {
        error = "not an IPv4 address to listen on: " + bind_ip;
        return nullptr;
    }
    server->control_ = open_udp({server->bind_ip_, port}, error);
    if (server->control_ < 0) return nullptr;
    if (io == LobbyIo::Ring) server->ring_ = Ring::open(RING_ENTRIES, server->io_note_);
    if (server->ring_ && !server->ring_->receives_many()) {
        server->ring_.reset();
        server->io_note_ = "the kernel's io_uring cannot receive many datagrams at once";
    }
    const auto buffers = static_cast<unsigned>(std::max(1, limits.ring_buffers));
    if (server->ring_ && !server->ring_->provide_buffers(buffers, BUFFER_SIZE, server->io_note_))
        server->ring_.reset();
    // Each lane has its receive under way, the control socket its wait, and each buffer at
    // most a datagram received and a send.
    if (server->ring_ && static_cast<long>(server->limits_.max_lanes) + 1 + 2L * buffers >
                             static_cast<long>(server->ring_->capacity())) {
        server->ring_.reset();
        server->io_note_ = "more lanes than a ring holds operations";
    }
    if (server->ring_) {
        // Lanes' sockets held by the ring where the kernel allows; it works without.
        server->ring_->hold_files(static_cast<unsigned>(server->limits_.max_lanes));
        server->received_shape_.msg_namelen = sizeof(sockaddr_in);
        server->outgoing_.resize(buffers);
        server->arm_control();
        return server;
    }
    server->batch_ = std::make_unique<Batch>();
    server->epoll_ = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = server->control_;
    if (server->epoll_ < 0 ||
        epoll_ctl(server->epoll_, EPOLL_CTL_ADD, server->control_, &event) != 0) {
        error = std::string("cannot wait on the socket: ") + std::strerror(errno);
        return nullptr;
    }
    return server;
}

LobbyServer::~LobbyServer() {
    // The kernel drops what is under way before the buffers it would write to are freed.
    ring_.reset();
    for (const Lane& lane : lanes_)
        if (lane.fd >= 0) close(lane.fd);
    if (control_ >= 0) close(control_);
    if (epoll_ >= 0) close(epoll_);
}

std::uint16_t LobbyServer::port() const {
    return local_endpoint(control_).port;
}

long LobbyServer::gather_for(std::uint64_t relayed_per_second) {
    const auto rate = static_cast<long>(std::min(relayed_per_second, FULL_GATHER_RATE));
    return GATHER_LEAST_US +
           (GATHER_MOST_US - GATHER_LEAST_US) * rate / static_cast<long>(FULL_GATHER_RATE);
}

void LobbyServer::run_once(int timeout_ms) {
    epoll_event events[EVENTS];
    int ready = 0;
    const long wait_us = 1000L * timeout_ms;
    if (ring_) {
        ring_->submit(busy_ ? std::min(gather_us_, wait_us) : wait_us, busy_ ? GATHER : 1);
    } else {
        // While datagrams flow the lanes fill for a moment and are then read many at once.
        if (busy_)
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::min(GATHER_LEAST_US, wait_us)));
        ready = epoll_wait(epoll_, events, EVENTS, busy_ ? 0 : timeout_ms);
    }
    const Clock::time_point now = Clock::now();
    if (now - window_start_ >= RATE_WINDOW) {
        window_start_ = now;
        gather_us_ = gather_for(stats_.relayed - relayed_before_);
        relayed_before_ = stats_.relayed;
        window_counts_.clear();
        for (Relay& relay : relays_) relay.window_count = 0;
    }
    if (ring_) {
        busy_ = ring_->drain([&](const Completion& c) { on_completion(c, now); }) > 0;
        // Their buffers have come back with the sends of this round.
        for (int fd : starved_)
            if (Lane* lane = lane_at(fd); lane && !lane->closing) arm_receive(*lane);
        starved_.clear();
    }
    bool moved = false;
    for (int i = 0; i < ready; ++i) {
        if (events[i].data.fd == control_)
            read(control_, now);
        else if (Lane* lane = lane_at(events[i].data.fd))
            moved = forward(*lane, now) || moved;
    }
    if (!ring_) busy_ = moved;
    if (now - last_sweep_ >= SWEEP_INTERVAL) {
        last_sweep_ = now;
        expire(now);
    }
}

void LobbyServer::read(int fd, Clock::time_point now) {
    std::uint8_t buffer[MAX_DATAGRAM];
    for (int n = 0; n < READS_PER_SOCKET; ++n) {
        Endpoint from;
        const int size = receive(fd, buffer, from);
        if (size == RECEIVE_EMPTY) return;
        if (size < 0)
            ++stats_.bad; // larger than any datagram of ours
        else
            on_control(from, {buffer, static_cast<std::size_t>(size)}, now);
    }
}

bool LobbyServer::over_control_limit(const Endpoint& from) {
    const auto it = window_counts_.find(key_of(from));
    if (it == window_counts_.end()) {
        if (static_cast<int>(window_counts_.size()) >= limits_.tracked_addresses) return true;
        window_counts_.emplace(key_of(from), 1);
        return false;
    }
    return ++it->second > limits_.control_per_second;
}

void LobbyServer::on_control(const Endpoint& from, std::span<const std::uint8_t> bytes,
                             Clock::time_point now) {
    if (over_control_limit(from)) {
        ++stats_.limited;
        return;
    }
    ++stats_.control;
    const std::optional<Message> message = decode(bytes);
    if (const Register* r = message ? std::get_if<Register>(&*message) : nullptr)
        on_register(from, *r, now);
    else if (const Join* j = message ? std::get_if<Join>(&*message) : nullptr)
        on_join(from, *j, now);
    else
        ++stats_.bad;
}

void LobbyServer::reply(const Endpoint& to, const Message& message) {
    if (std::holds_alternative<Refused>(message)) ++stats_.refused;
    send_message(control_, to, message);
}

// A repeated Register of a host that holds a room is answered with the same room; one with
// the code confirms or renews it.
void LobbyServer::on_register(const Endpoint& from, const Register& m, Clock::time_point now) {
    if (const auto held = room_of_host_.find(key_of(from)); held != room_of_host_.end()) {
        OpenRoom& room = rooms_.at(held->second);
        if (!m.code.empty()) {
            if (m.code != held->second) return reply(from, Refused{LobbyRefusal::NoRoom});
            room.confirmed = true;
            room.heard = now;
        }
        return reply(from, Room{held->second});
    }
    if (!m.code.empty()) return reply(from, Refused{LobbyRefusal::NoRoom});
    std::string code;
    for (int tries = 0; tries < 8 && (code.empty() || rooms_.count(code)); ++tries)
        code = draw_code();
    if (code.empty() || rooms_.count(code) || !make_room_space())
        return reply(from, Refused{LobbyRefusal::LobbyFull});
    rooms_[code] = OpenRoom{from, m.max_players, m.game_version, false, now, {}};
    room_of_host_[key_of(from)] = code;
    unconfirmed_.push_back(code);
    reply(from, Room{code});
}

// At the room limit, the oldest room not yet confirmed makes way for a new one.
bool LobbyServer::make_room_space() {
    while (static_cast<int>(rooms_.size()) >= limits_.max_rooms && !unconfirmed_.empty()) {
        const std::string code = unconfirmed_.front();
        unconfirmed_.pop_front();
        const auto room = rooms_.find(code);
        if (room == rooms_.end() || room->second.confirmed) continue;
        room_of_host_.erase(key_of(room->second.host));
        rooms_.erase(room);
    }
    return static_cast<int>(rooms_.size()) < limits_.max_rooms;
}

void LobbyServer::on_join(const Endpoint& from, const Join& m, Clock::time_point now) {
    const auto found = rooms_.find(m.code);
    if (found == rooms_.end() || !found->second.confirmed || found->second.host == from)
        return reply(from, Refused{LobbyRefusal::NoRoom});
    OpenRoom& room = found->second;
    if (m.game_version != room.game_version) return reply(from, Refused{LobbyRefusal::GameVersion});
    // A joiner whose answer was lost asks again and is told the same.
    for (int id : room.relays)
        if (relays_[static_cast<std::size_t>(id)].joiner == from)
            return introduce(room, relays_[static_cast<std::size_t>(id)]);
    if (static_cast<int>(room.relays.size()) >= room.max_players - 1)
        return reply(from, Refused{LobbyRefusal::RoomFull});
    const int id = open_relay(m.code, room, from, now);
    if (id < 0) return reply(from, Refused{LobbyRefusal::LobbyFull});
    room.relays.push_back(id);
    introduce(room, relays_[static_cast<std::size_t>(id)]);
}

void LobbyServer::introduce(const OpenRoom& room, const Relay& relay) {
    const std::uint16_t port = lanes_[static_cast<std::size_t>(relay.lane)].port;
    reply(relay.joiner, Peer{room.host, port});
    reply(room.host, Peer{relay.joiner, port});
}

int LobbyServer::lanes() const {
    return static_cast<int>(std::count_if(lanes_.begin(), lanes_.end(), [](const Lane& lane) {
        return lane.fd >= 0 && !lane.closing;
    }));
}

int LobbyServer::open_relay(const std::string& code, const OpenRoom& room, const Endpoint& joiner,
                            Clock::time_point now) {
    if (relays() >= limits_.max_relays) return -1;
    const int place = lane_for(room.host, joiner);
    if (place < 0) return -1;
    int id = static_cast<int>(relays_.size());
    if (free_relays_.empty()) {
        relays_.emplace_back();
    } else {
        id = free_relays_.back();
        free_relays_.pop_back();
    }
    relays_[static_cast<std::size_t>(id)] = Relay{code, room.host, joiner, place, now, 0};
    Lane& lane = lanes_[static_cast<std::size_t>(place)];
    lane.relay_of.set(key_of(room.host), id);
    lane.relay_of.set(key_of(joiner), id);
    return id;
}

// The first lane with room that carries neither address, or a new one; -1 when every lane
// is taken.
int LobbyServer::lane_for(const Endpoint& host, const Endpoint& joiner) {
    for (std::size_t place = 0; place < lanes_.size(); ++place) {
        const Lane& lane = lanes_[place];
        if (lane.fd >= 0 && !lane.closing &&
            static_cast<int>(lane.relay_of.size()) < 2 * limits_.relays_per_lane &&
            !lane.relay_of.contains(key_of(host)) && !lane.relay_of.contains(key_of(joiner)))
            return static_cast<int>(place);
    }
    return open_lane();
}

int LobbyServer::open_lane() {
    const auto free =
        std::find_if(lanes_.begin(), lanes_.end(), [](const Lane& lane) { return lane.fd < 0; });
    if (free == lanes_.end() && static_cast<int>(lanes_.size()) >= limits_.max_lanes) return -1;
    std::string error;
    const int fd = open_udp({bind_ip_, 0}, error);
    if (fd < 0) return -1;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &LANE_BUFFER_BYTES, sizeof LANE_BUFFER_BYTES);
    // Datagrams relayed go out whole, never split (ENet keeps them well under any path's
    // limit), which spares the kernel from numbering each for reassembly.
    const int whole = IP_PMTUDISC_DO;
    setsockopt(fd, IPPROTO_IP, IP_MTU_DISCOVER, &whole, sizeof whole);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (!ring_ && epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        close(fd);
        return -1;
    }
    const auto place = static_cast<std::size_t>(
        free == lanes_.end() ? (lanes_.emplace_back(), lanes_.size() - 1) : free - lanes_.begin());
    Lane& lane = lanes_[place] = Lane{};
    lane.fd = fd;
    lane.port = local_endpoint(fd).port;
    if (static_cast<std::size_t>(fd) >= lane_of_fd_.size())
        lane_of_fd_.resize(static_cast<std::size_t>(fd) + 1, -1);
    lane_of_fd_[static_cast<std::size_t>(fd)] = static_cast<int>(place);
    if (ring_) {
        ring_->hold(fd);
        arm_receive(lane);
    }
    return static_cast<int>(place);
}

// Where a datagram of size bytes that reached a lane from an address goes: the other address
// of that address's pair, or nowhere (and counted) when it is too large, from a stranger or
// over the pair's rate.
const Endpoint* LobbyServer::route(Lane& lane, const Endpoint& from, int size,
                                   Clock::time_point now) {
    if (size < 0) {
        ++stats_.bad;
        return nullptr;
    }
    const int id = lane.relay_of.find(key_of(from));
    if (id < 0) {
        ++stats_.stranger;
        return nullptr;
    }
    Relay& relay = relays_[static_cast<std::size_t>(id)];
    relay.used = now;
    const Endpoint* to = from == relay.host ? &relay.joiner : &relay.host;
    if (++relay.window_count > limits_.relay_per_second) {
        ++stats_.limited;
        return nullptr;
    }
    ++stats_.relayed;
    return to;
}

// A few batches a round from each lane, so that no lane can hold up the others; whether any
// datagram came.
bool LobbyServer::forward(Lane& lane, Clock::time_point now) {
    bool moved = false;
    for (int n = 0; n < READS_PER_SOCKET; n += Batch::SIZE) {
        receive_batch(lane.fd, *batch_);
        moved = moved || batch_->count > 0;
        std::array<Forward, Batch::SIZE> forwards;
        std::size_t count = 0;
        for (int i = 0; i < batch_->count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (const Endpoint* to = route(lane, batch_->from[k], batch_->size[k], now))
                forwards[count++] = {i, *to};
        }
        send_batch(lane.fd, *batch_, {forwards.data(), count});
        if (batch_->count < Batch::SIZE) break;
    }
    return moved;
}

void LobbyServer::arm_control() {
    io_uring_sqe& poll = ring_->queue(tag_of(control_, POLL));
    poll.opcode = IORING_OP_POLL_ADD;
    poll.fd = control_;
    poll.poll32_events = POLLIN;
}

void LobbyServer::arm_receive(Lane& lane) {
    // MSG_TRUNC: a datagram larger than a buffer is marked as cut rather than passed on cut.
    ring_->queue_receive_many(tag_of(lane.fd, RECEIVE), lane.fd, received_shape_).msg_flags =
        MSG_TRUNC;
    ++lane.in_flight;
}

// Sends the datagram on from the buffer it was received into, which comes back to the kernel
// once the send has ended.
void LobbyServer::send_on(Lane& lane, const Endpoint& to, int buffer,
                          std::span<std::uint8_t> payload) {
    Outgoing& out = outgoing_[static_cast<std::size_t>(buffer)];
    out.to = to_sockaddr(to);
    ring_->queue_send(tag_of(lane.fd, SEND, buffer), lane.fd, out.message, payload, &out.to);
    ++lane.in_flight;
}

void LobbyServer::on_completion(const Completion& c, Clock::time_point now) {
    const int fd = static_cast<int>(c.tag >> 32);
    const auto op = static_cast<Operation>(c.tag & 0xff);
    if (op == CANCEL) return;
    if (op == POLL) {
        read(control_, now);
        return arm_control();
    }
    if (op == SEND) ring_->give_back(static_cast<int>((c.tag >> 8) & 0xffff));
    Lane* const found = lane_at(fd);
    if (!found) {
        if (c.buffer() >= 0) ring_->give_back(c.buffer());
        return;
    }
    Lane& lane = *found;
    // A receive stays under way until a completion says it goes on no more.
    if (op == SEND || !c.more()) --lane.in_flight;
    if (op == RECEIVE) on_received(lane, c, now);
    if (lane.closing && lane.in_flight == 0) {
        ring_->release(fd);
        forget_lane(lane);
    }
}

void LobbyServer::on_received(Lane& lane, const Completion& c, Clock::time_point now) {
    const int buffer = c.buffer();
    if (buffer >= 0 && !lane.closing) {
        const Unpacked u = ring_->unpack(c, received_shape_);
        const Endpoint from = u.from ? from_sockaddr(*u.from) : Endpoint{};
        const int size = u.cut || !u.from ? RECEIVE_TOO_LARGE : static_cast<int>(u.payload.size());
        if (const Endpoint* to = route(lane, from, size, now))
            send_on(lane, *to, buffer, u.payload);
        else
            ring_->give_back(buffer);
    } else if (buffer >= 0) {
        ring_->give_back(buffer);
    } else if (c.result != -ECANCELED && c.result != -ENOBUFS) {
        ++stats_.bad;
    }
    if (c.more() || lane.closing) return;
    // Out of buffers, the datagrams wait in the socket until the sends give some back.
    if (c.result == -ENOBUFS)
        starved_.push_back(lane.fd);
    else
        arm_receive(lane);
}

void LobbyServer::close_relay(int id) {
    Relay& relay = relays_[static_cast<std::size_t>(id)];
    if (relay.lane < 0) return;
    if (const auto room = rooms_.find(relay.code); room != rooms_.end())
        std::erase(room->second.relays, id);
    Lane& lane = lanes_[static_cast<std::size_t>(relay.lane)];
    lane.relay_of.erase(key_of(relay.host));
    lane.relay_of.erase(key_of(relay.joiner));
    relay = Relay{};
    free_relays_.push_back(id);
    if (lane.relay_of.empty()) close_lane(lane);
}

// A lane without relays closes, so that an idle lobby holds no sockets but its own.
void LobbyServer::close_lane(Lane& lane) {
    if (lane.closing) return;
    if (ring_) {
        // The socket closes when the kernel has given back everything under way on it.
        lane.closing = true;
        ring_->queue_cancel(tag_of(lane.fd, CANCEL), lane.fd);
        return;
    }
    epoll_ctl(epoll_, EPOLL_CTL_DEL, lane.fd, nullptr);
    forget_lane(lane);
}

LobbyServer::Lane* LobbyServer::lane_at(int fd) {
    if (fd < 0 || static_cast<std::size_t>(fd) >= lane_of_fd_.size()) return nullptr;
    const int place = lane_of_fd_[static_cast<std::size_t>(fd)];
    return place >= 0 ? &lanes_[static_cast<std::size_t>(place)] : nullptr;
}

void LobbyServer::forget_lane(Lane& lane) {
    lane_of_fd_[static_cast<std::size_t>(lane.fd)] = -1;
    close(lane.fd);
    lane = Lane{};
}

void LobbyServer::expire(Clock::time_point now) {
    std::vector<int> idle;
    for (std::size_t id = 0; id < relays_.size(); ++id)
        if (relays_[id].lane >= 0 &&
            now - relays_[id].used > std::chrono::milliseconds(limits_.relay_idle_ms))
            idle.push_back(static_cast<int>(id));
    for (int id : idle) close_relay(id);
    for (auto room = rooms_.begin(); room != rooms_.end();) {
        const int ttl = room->second.confirmed ? limits_.room_ttl_ms : limits_.unconfirmed_ttl_ms;
        if (now - room->second.heard > std::chrono::milliseconds(ttl)) {
            room_of_host_.erase(key_of(room->second.host));
            room = rooms_.erase(room);
        } else {
            ++room;
        }
    }
    // Codes older than a room's unconfirmed life name only rooms gone or confirmed.
    while (!unconfirmed_.empty()) {
        const auto room = rooms_.find(unconfirmed_.front());
        if (room != rooms_.end() && !room->second.confirmed) break;
        unconfirmed_.pop_front();
    }
}

} // namespace lobby
