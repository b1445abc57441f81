// The ENet side of the link: the host, the joiners, the handshake and the roles of messages.
#include "net/link.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace net {

namespace {

constexpr int CHANNELS = 2;
constexpr std::uint8_t CONTROL_CHANNEL = 0; // reliable, in order
constexpr std::uint8_t INPUT_CHANNEL = 1;   // unreliable, unsequenced
// ENet slots beyond the joiners' own, for connects still unfinished (and for one more joiner
// to be told "full"). An unfinished connect is dropped after PENDING_MS, and one source
// address holds at most PENDING_PER_ADDRESS of them (a new one pushes its oldest out), so
// the slots fill up only under connects from many addresses at once.
constexpr int SPARE_SLOTS = 32;
constexpr std::uint32_t PENDING_MS = 3000;
constexpr int PENDING_PER_ADDRESS = 4;
// A peer is given up after this long without an answer (milliseconds): soon while joining,
// so that a wrong address is told quickly, and later in a match, where a player dropped by
// a few unlucky losses in a row would be far worse than a few seconds of waiting.
constexpr std::uint32_t JOINING_TIMEOUT_MIN_MS = 2000;
constexpr std::uint32_t JOINING_TIMEOUT_MAX_MS = 4000;
constexpr std::uint32_t PLAYING_TIMEOUT_MIN_MS = 5000;
constexpr std::uint32_t PLAYING_TIMEOUT_MAX_MS = 10000;
// How long closing waits for the goodbye to be delivered.
constexpr std::uint32_t CLOSE_WAIT_MS = 100;
constexpr std::uint32_t PING_INTERVAL_MS = 250;
// A joiner of another protocol version cannot read our packets, so the refusal travels in
// the disconnect's own data word: this flag and the host's protocol version.
constexpr std::uint32_t REFUSED_PROTOCOL = 0x10000;
// The data word of a disconnect by a peer that leaves on purpose.
constexpr std::uint32_t LEAVING = 0x20000;

bool enet_ready() {
    static const bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

void tune_for_joining(ENetPeer* peer) {
    enet_peer_timeout(peer, 0, JOINING_TIMEOUT_MIN_MS, JOINING_TIMEOUT_MAX_MS);
    enet_peer_ping_interval(peer, PING_INTERVAL_MS);
}

// Once the handshake is done (the throttle is set by a command of its own, which a peer
// still connecting must not be sent).
void tune_for_playing(ENetPeer* peer) {
    enet_peer_timeout(peer, 0, PLAYING_TIMEOUT_MIN_MS, PLAYING_TIMEOUT_MAX_MS);
    // ENet drops unreliable packets at the sender when the round trip wavers; inputs are
    // tiny and every one counts, so the throttle never closes.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

std::string player_text(int player) {
    return "player " + std::to_string(player);
}

std::string refusal_text(RefuseReason reason, const std::string& host_version,
                         const std::string& own_version) {
    switch (reason) {
    case RefuseReason::GameVersion:
        if (version_number(host_version) == version_number(own_version))
            return "refused: the host runs another build of game version " +
                   version_number(host_version) + " (rules " + rules_identity(host_version) +
                   ", this is " + rules_identity(own_version) + ")";
        return "refused: the host runs game version " + host_version + ", this is " + own_version;
    case RefuseReason::Full:
        return "refused: the match is full";
    case RefuseReason::Started:
        return "refused: the match has already started";
    }
    return "refused by the host";
}

// The player a message speaks of: the named one for Input, Checksum and Bye, the host for
// Start, and 0 for the handshake messages.
int subject(const Message& message) {
    return std::visit(
        [](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Input> || std::is_same_v<T, Checksum> ||
                          std::is_same_v<T, Bye>)
                return m.player;
            else
                return std::is_same_v<T, Start> ? 1 : 0;
        },
        message);
}

} // namespace

std::unique_ptr<Link> Link::host(std::uint16_t port, int max_peers, std::string& error,
                                 const std::string& bind_address) {
    if (max_peers < 1 || max_peers > MAX_PLAYERS - 1) {
        error = "a match has room for 1 to 3 joining players";
        return nullptr;
    }
    if (!enet_ready()) {
        error = "cannot start the network library";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bind_address.empty() && enet_address_set_host_ip(&address, bind_address.c_str()) != 0) {
        error = "not an address to listen on: " + bind_address;
        return nullptr;
    }
    std::unique_ptr<Link> link(new Link());
    link->enet_ = enet_host_create(&address, static_cast<std::size_t>(max_peers + SPARE_SLOTS),
                                   CHANNELS, 0, 0);
    if (!link->enet_) {
        error = "cannot listen on port " + std::to_string(port) + " (in use or not allowed)";
        return nullptr;
    }
    link->hosting_ = true;
    link->max_peers_ = max_peers;
    link->local_player_ = 1;
    return link;
}

std::unique_ptr<Link> Link::join(const std::string& host_name, std::uint16_t port,
                                 std::string& error) {
    if (!enet_ready()) {
        error = "cannot start the network library";
        return nullptr;
    }
    if (host_name.find(':') != std::string::npos) {
        error = "cannot join " + host_name +
                ": this build's network library speaks IPv4 only; give an IPv4 address or name";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host_name.c_str()) != 0) {
        error = "cannot find the host " + host_name;
        return nullptr;
    }
    address.port = port;
    std::unique_ptr<Link> link(new Link());
    link->enet_ = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    ENetPeer* peer = link->enet_
                         ? enet_host_connect(link->enet_, &address, CHANNELS, PROTOCOL_VERSION)
                         : nullptr;
    if (!peer) {
        error = "cannot open a connection to " + host_name;
        return nullptr;
    }
    tune_for_joining(peer);
    return link;
}

std::unique_ptr<Link> Link::join_later(std::string& error) {
    if (!enet_ready()) {
        error = "cannot start the network library";
        return nullptr;
    }
    std::unique_ptr<Link> link(new Link());
    link->enet_ = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!link->enet_) {
        error = "cannot open a network socket";
        return nullptr;
    }
    return link;
}

bool Link::connect(const std::string& host_name, std::uint16_t port, std::string& error) {
    ENetAddress address{};
    if (hosting_ || enet_address_set_host(&address, host_name.c_str()) != 0) {
        error = "cannot join " + host_name;
        return false;
    }
    address.port = port;
    ENetPeer* peer = enet_host_connect(enet_, &address, CHANNELS, PROTOCOL_VERSION);
    if (!peer) {
        error = "cannot open a connection to " + host_name;
        return false;
    }
    tune_for_joining(peer);
    return true;
}

Link::~Link() {
    if (!enet_) return;
    // Say goodbye, and mark the disconnect as a leave: a disconnect that overtakes the
    // goodbye makes the other side discard it. Wait a moment for the disconnects to be
    // acknowledged; a peer that does not answer in time is dropped without waiting.
    if (local_player_ != 0) send_all(Bye{local_player_});
    const auto each_peer = [this](auto action) {
        for (std::size_t i = 0; i < enet_->peerCount; ++i)
            if (enet_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) action(&enet_->peers[i]);
    };
    each_peer([](ENetPeer* peer) { enet_peer_disconnect(peer, LEAVING); });
    const std::uint32_t deadline = enet_time_get() + CLOSE_WAIT_MS;
    bool waiting = true;
    while (waiting && enet_time_get() < deadline) {
        ENetEvent event;
        if (enet_host_service(enet_, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        waiting = false;
        each_peer([&](ENetPeer*) { waiting = true; });
    }
    each_peer([](ENetPeer* peer) { enet_peer_disconnect_now(peer, LEAVING); });
    enet_host_destroy(enet_);
}

std::uint16_t Link::port() const {
    return enet_->address.port;
}

ENetPeer* Link::peer_of(int player) const {
    return player >= 1 && player <= MAX_PLAYERS ? peers_[static_cast<std::size_t>(player)]
                                                : nullptr;
}

int Link::player_of(const ENetPeer* peer) const {
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        if (peers_[static_cast<std::size_t>(p)] == peer) return p;
    return 0;
}

bool Link::connected(int player) const {
    return peer_of(player) != nullptr;
}

std::vector<int> Link::players() const {
    std::vector<int> out;
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        if (connected(p)) out.push_back(p);
    return out;
}

LinkQuality Link::quality(int player) const {
    const ENetPeer* peer = peer_of(hosting_ ? player : 1);
    if (!peer || player == local_player_) return {};
    return {static_cast<int>(peer->roundTripTime),
            input_loss_[static_cast<std::size_t>(player)].loss_percent()};
}

bool Link::send_to(ENetPeer* peer, const Message& message, bool repeat) {
    const std::vector<std::uint8_t> bytes = encode(message);
    if (!peer || bytes.empty()) return false;
    const bool unsequenced = repeat || std::holds_alternative<Input>(message);
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           unsequenced ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (enet_peer_send(peer, unsequenced ? INPUT_CHANNEL : CONTROL_CHANNEL, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool Link::send(int player, const Message& message) {
    return player != local_player_ && connected(player) && send_to_players({player}, message);
}

bool Link::send_all(const Message& message) {
    return send_to_players(players(), message);
}

bool Link::send_to_players(const std::vector<int>& players, const Message& message) {
    if (!valid(message)) return false;
    if (const Start* start = std::get_if<Start>(&message); start && hosting_) {
        started_ = true;
        start_ = *start;
        awaiting_start_ = {};
        for (int p : players) awaiting_start_[static_cast<std::size_t>(p)] = true;
        start_repeated_ = enet_time_get();
    }
    bool sent = true;
    for (int p : players) sent = send_to(peer_of(p), message) && sent;
    enet_host_flush(enet_);
    return sent;
}

std::vector<LinkEvent> Link::poll() {
    std::vector<LinkEvent> out;
    ENetEvent event;
    while (enet_host_service(enet_, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            on_connect(event.peer, event.data, out);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            on_disconnect(event.peer, event.data, out);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const std::optional<Message> message =
                decode({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            if (message && in_window(*message))
                on_packet(event.peer, *message, out);
            else
                ++dropped_;
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    if (hosting_) {
        limit_pending();
        repeat_start();
    }
    // Answers, forwarded inputs and repeats go out now rather than at the next call.
    enet_host_flush(enet_);
    return out;
}

void Link::set_frame_window(int low, int high) {
    window_low_ = low;
    window_high_ = high;
}

bool Link::in_window(const Message& message) const {
    const auto fits = [this](int frame) { return frame >= window_low_ && frame <= window_high_; };
    if (const Input* input = std::get_if<Input>(&message))
        return fits(input->frame) && fits(input->frame - input->count + 1) &&
               std::all_of(input->acks.begin() + 1, input->acks.end(),
                           [this](int ack) { return ack <= window_high_; });
    if (const Checksum* sum = std::get_if<Checksum>(&message)) return fits(sum->frame);
    if (const Bye* bye = std::get_if<Bye>(&message)) return bye->frame == 0 || fits(bye->frame);
    return true;
}

// Drops the connects that did not finish the handshake (ENet's and then Hello) in time, and
// those of an address beyond the newest few of it. A spoofed connect never finishes, so it
// only ever holds a slot for a short while, and never one of another address.
void Link::limit_pending() {
    const std::uint32_t now = enet_time_get() | 1; // 0 marks a slot without a pending connect
    pending_since_.resize(enet_->peerCount);
    const auto pending = [this](std::size_t i) { return pending_since_[i] != 0; };
    for (std::size_t i = 0; i < enet_->peerCount; ++i) {
        ENetPeer* peer = &enet_->peers[i];
        std::uint32_t& since = pending_since_[i];
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || player_of(peer) != 0)
            since = 0;
        else if (since == 0)
            since = now;
    }
    for (std::size_t i = 0; i < enet_->peerCount; ++i) {
        if (!pending(i)) continue;
        int newer = 0;
        for (std::size_t j = 0; j < enet_->peerCount; ++j)
            if (j != i && pending(j) &&
                enet_->peers[j].address.host == enet_->peers[i].address.host &&
                (pending_since_[j] > pending_since_[i] ||
                 (pending_since_[j] == pending_since_[i] && j > i)))
                ++newer;
        if (now - pending_since_[i] > PENDING_MS || newer >= PENDING_PER_ADDRESS) {
            enet_peer_reset(&enet_->peers[i]);
            pending_since_[i] = 0;
        }
    }
}

// Each joiner that has not been heard playing since the Start is sent its Welcome and the
// Start again, in that order and in one datagram as a rule.
void Link::repeat_start() {
    const std::uint32_t now = enet_time_get();
    if (!start_ || now - start_repeated_ < START_REPEAT_MS) return;
    start_repeated_ = now;
    for (int p : players())
        if (const auto i = static_cast<std::size_t>(p); awaiting_start_[i]) {
            send_to(peer_of(p), welcomes_[i], true);
            send_to(peer_of(p), *start_, true);
        }
}

int Link::pending_connects() const {
    return static_cast<int>(std::count_if(pending_since_.begin(), pending_since_.end(),
                                          [](std::uint32_t since) { return since != 0; }));
}

void Link::drop(int player) {
    ENetPeer* peer = hosting_ ? peer_of(player) : nullptr;
    if (!peer) return;
    peers_[static_cast<std::size_t>(player)] = nullptr;
    enet_peer_disconnect(peer, 0);
}

void Link::on_connect(ENetPeer* peer, std::uint32_t data, std::vector<LinkEvent>&) {
    if (!hosting_) {
        send_to(peer, Hello{announced_version});
        return;
    }
    tune_for_joining(peer);
    if (data != PROTOCOL_VERSION) enet_peer_disconnect(peer, REFUSED_PROTOCOL | PROTOCOL_VERSION);
    // An accepted peer says Hello next; until then it has no player number.
}

void Link::on_disconnect(ENetPeer* peer, std::uint32_t data, std::vector<LinkEvent>& out) {
    if (hosting_) {
        if (const int player = player_of(peer))
            lose(player, player_text(player) + (data == LEAVING ? " left" : " lost the connection"),
                 out);
        return;
    }
    const bool welcomed = local_player_ != 0;
    if (welcomed && !peers_[1]) return; // already reported when the host said goodbye
    std::string why;
    if (data & REFUSED_PROTOCOL)
        why = "refused: the host speaks network protocol " + std::to_string(data & 0xffff) +
              ", this game speaks " + std::to_string(PROTOCOL_VERSION);
    else if (!refusal_.empty())
        why = refusal_;
    else if (data == LEAVING)
        why = "the host left";
    else
        why = welcomed ? "lost the connection to the host" : "could not reach the host";
    peers_.fill(nullptr);
    out.push_back({LinkEvent::Disconnected, 1, {}, why});
}

void Link::on_packet(ENetPeer* peer, const Message& message, std::vector<LinkEvent>& out) {
    if (hosting_)
        on_host_packet(peer, message, out);
    else
        on_joiner_packet(peer, message, out);
}

// The host hears Hello from a new peer, and Input, Checksum and Bye from an accepted one,
// each naming its sender; anything else is dropped.
void Link::on_host_packet(ENetPeer* peer, const Message& message, std::vector<LinkEvent>& out) {
    const int from = player_of(peer);
    if (from == 0) {
        if (const Hello* hello = std::get_if<Hello>(&message))
            accept(peer, *hello, out);
        else
            ++dropped_;
        return;
    }
    if (subject(message) != from) {
        ++dropped_;
        return;
    }
    if (std::holds_alternative<Bye>(message)) {
        enet_peer_disconnect(peer, 0);
        lose(from, player_text(from) + " left", out);
        return;
    }
    if (const Input* input = std::get_if<Input>(&message)) {
        input_loss_[static_cast<std::size_t>(from)].arrived(input->frame);
        awaiting_start_[static_cast<std::size_t>(from)] = false; // it plays
        for (int p : players())
            if (p != from) send_to(peer_of(p), message);
    }
    out.push_back({LinkEvent::Received, from, message, {}});
}

// A joiner hears only the host: Welcome or Refuse first, then Start and the Input, Checksum
// and Bye of any player but itself.
void Link::on_joiner_packet(ENetPeer* host, const Message& message, std::vector<LinkEvent>& out) {
    if (local_player_ == 0) {
        if (const Welcome* welcome = std::get_if<Welcome>(&message)) {
            local_player_ = welcome->player;
            peers_[1] = host;
            tune_for_playing(host);
            out.push_back({LinkEvent::Connected, 1, message, {}});
        } else if (const Refuse* refuse = std::get_if<Refuse>(&message)) {
            refusal_ = refusal_text(refuse->reason, refuse->host_version, announced_version);
        } else {
            ++dropped_;
        }
        return;
    }
    // The host repeats the Welcome with the Start until this machine is heard playing.
    if (const Welcome* welcome = std::get_if<Welcome>(&message);
        welcome && welcome->player == local_player_)
        return;
    const int about = subject(message);
    if (about == 0 || about == local_player_) {
        ++dropped_;
        return;
    }
    if (const Input* input = std::get_if<Input>(&message))
        input_loss_[static_cast<std::size_t>(about)].arrived(input->frame);
    if (!std::holds_alternative<Bye>(message)) {
        out.push_back({LinkEvent::Received, about, message, {}});
    } else if (about != 1) {
        input_loss_[static_cast<std::size_t>(about)] = {};
        out.push_back({LinkEvent::Disconnected, about, message, player_text(about) + " left"});
    } else {
        // The host said goodbye: the link ends now rather than when its disconnect arrives.
        peers_.fill(nullptr);
        enet_peer_disconnect_now(host, 0);
        out.push_back({LinkEvent::Disconnected, 1, {}, "the host left"});
    }
}

void Link::accept(ENetPeer* peer, const Hello& hello, std::vector<LinkEvent>& out) {
    if (hello.game_version != announced_version) return refuse(peer, RefuseReason::GameVersion);
    if (started_) return refuse(peer, RefuseReason::Started);
    int player = 0;
    for (int p = 2; p <= max_peers_ + 1 && player == 0; ++p)
        if (!connected(p)) player = p;
    if (player == 0) return refuse(peer, RefuseReason::Full);
    peers_[static_cast<std::size_t>(player)] = peer;
    tune_for_playing(peer);
    input_loss_[static_cast<std::size_t>(player)] = {};
    const Welcome welcome{player, static_cast<int>(players().size()) + 1};
    welcomes_[static_cast<std::size_t>(player)] = welcome;
    send_to(peer, welcome);
    out.push_back({LinkEvent::Connected, player, welcome, {}});
}

void Link::refuse(ENetPeer* peer, RefuseReason reason) {
    send_to(peer, Refuse{reason, announced_version});
    enet_peer_disconnect_later(peer, 0);
}

// The host forgets a player and, before the match, tells the others; in a match the match
// tells them the frame from which the player stands still.
void Link::lose(int player, const std::string& why, std::vector<LinkEvent>& out) {
    peers_[static_cast<std::size_t>(player)] = nullptr;
    if (!started_) send_all(Bye{player});
    out.push_back({LinkEvent::Disconnected, player, {}, why});
}

} // namespace net
