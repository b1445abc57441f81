// The lobby's traversal on the link's ENet socket.
#include "net/lobby/lobby_client.h"

#include <enet/enet.h>

#include <algorithm>

namespace lobby {

namespace {

// The clients by the ENet host whose datagrams they take; ENet's callback knows only the host.
std::vector<std::pair<ENetHost*, LobbyClient*>>& clients() {
    // One list for every LobbyClient in the process: attach appends and the destructor removes, so
    // the last entry for a host is its newest client.
    static std::vector<std::pair<ENetHost*, LobbyClient*>> all;
    return all;
}

// Messages beyond this many between two pumps are dropped; a punch among them has still been
// answered, since intercept answers before it queues.
constexpr std::size_t INBOX_LIMIT = 32;

// With since at its default epoch this is true at once, which is how last_sent_ = {} forces an
// immediate send.
bool passed(LobbyClient::Clock::time_point since, LobbyClient::Clock::time_point now, int ms) {
    return now - since >= std::chrono::milliseconds(ms);
}

std::string ip_text(const Endpoint& e) {
    const std::string full = to_string(e);
    return full.substr(0, full.rfind(':'));
}

} // namespace

LobbyClient::LobbyClient(net::Link& link, const Endpoint& lobby, int max_players)
    : link_(link), lobby_(lobby), max_players_(max_players), state_(State::Registering),
      began_(Clock::now()) {
    attach();
}

LobbyClient::LobbyClient(net::Link& link, const Endpoint& lobby, const std::string& code,
                         bool relay_only)
    : link_(link), lobby_(lobby), wanted_code_(normal_code(code)), relay_only_(relay_only),
      state_(State::Asking), began_(Clock::now()) {
    attach();
    // An invalid code fails the client at once, so pump never sends a Join; the intercept stays
    // attached until destruction.
    if (!valid_code(wanted_code_))
        fail("not a room code: " + code + " (six letters, no I, L or O)");
}

void LobbyClient::attach() {
    // Every client of the host installs the same static callback; intercept chooses which client
    // handles each datagram.
    link_.enet_host()->intercept = &LobbyClient::intercept;
    clients().emplace_back(link_.enet_host(), this);
}

LobbyClient::~LobbyClient() {
    std::erase_if(clients(), [this](const auto& c) { return c.second == this; });
    ENetHost* host = link_.enet_host();
    // The callback is cleared only when no other client still uses this host, so destroying an
    // older client leaves a newer one working.
    if (std::none_of(clients().begin(), clients().end(),
                     [host](const auto& c) { return c.first == host; }))
        host->intercept = nullptr;
}

int LobbyClient::intercept(ENetHost* host, ENetEvent*) {
    // The newest client of the host takes its datagrams.
    const auto found = std::find_if(clients().rbegin(), clients().rend(),
                                    [host](const auto& c) { return c.first == host; });
    // Returning 0 leaves the datagram to ENet; returning 1 tells ENet it has been taken.
    if (found == clients().rend()) return 0;
    LobbyClient& self = *found->second;
    const std::optional<Message> message = decode({host->receivedData, host->receivedDataLength});
    if (!message) return 0; // ENet's own
    // ENet holds the address in network order and Endpoint in host order, hence the conversion.
    const Endpoint from{ENET_NET_TO_HOST_32(host->receivedAddress.host),
                        host->receivedAddress.port};
    // A punch is answered at once, so that the other side learns of the path soon.
    if (const Punch* punch = std::get_if<Punch>(&*message); punch && !punch->answer)
        self.send(from, Punch{punch->code, true});
    if (self.inbox_.size() < INBOX_LIMIT) self.inbox_.push_back({from, *message});
    return 1;
}

void LobbyClient::send(const Endpoint& to, const Message& message) {
    const std::vector<std::uint8_t> bytes = encode(message);
    // A message that does not encode is not sent at all.
    if (bytes.empty()) return;
    ENetAddress address{};
    address.host = ENET_HOST_TO_NET_32(to.ip);
    address.port = to.port;
    ENetBuffer buffer{};
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    // Sent straight on the ENet socket, so it leaves from the very address the lobby saw for this
    // link.
    enet_socket_send(link_.enet_host()->socket, &address, &buffer, 1);
}

void LobbyClient::fail(const std::string& why) {
    state_ = State::Failed;
    error_ = why;
}

void LobbyClient::connect_to(const Endpoint& where, bool relayed) {
    std::string why;
    // If the link refuses, the client fails with the link's reason and relayed_ keeps its old
    // value.
    if (!link_.connect(ip_text(where), where.port, why)) return fail(why);
    relayed_ = relayed;
    state_ = State::Connecting;
}

void LobbyClient::on_message(const Endpoint& from, const Message& message, Clock::time_point now) {
    if (from == lobby_) {
        if (const Refused* refused = std::get_if<Refused>(&message)) {
            // NoRoom while Confirming means the unconfirmed room was dropped; going back to
            // Registering asks for a fresh code. began_ is not reset, so the give-up clock still
            // runs from construction. Once Connecting, refusals are ignored.
            if (state_ == State::Confirming && refused->reason == LobbyRefusal::NoRoom)
                state_ = State::Registering; // made way before it was confirmed: ask again
            else if (state_ != State::Connecting)
                fail(refusal_text(refused->reason));
        } else if (const Room* room = std::get_if<Room>(&message)) {
            if (state_ == State::Registering) {
                code_ = room->code;
                state_ = State::Confirming;
                // Clearing last_sent_ makes the next pump send the confirming Register at once,
                // not after RESEND_MS.
                last_sent_ = {};
            } else if (state_ == State::Confirming && room->code == code_) {
                state_ = State::Hosting;
                began_ = now;
            }
        } else if (const Peer* peer = std::get_if<Peer>(&message)) {
            // The relay listens on the lobby's own address, at the port the Peer names.
            const Endpoint relay{lobby_.ip, peer->relay_port};
            // Each new address is punched until 2 × DIRECT_WAIT_MS = 3000 ms from now; an address
            // already listed keeps its first deadline, so a repeated Peer does not extend it.
            if (state_ == State::Hosting) {
                // Open the way out towards the joiner and towards its relay.
                for (const Endpoint& e : {peer->address, relay})
                    if (std::none_of(punch_targets_.begin(), punch_targets_.end(),
                                     [&e](const Target& t) { return t.address == e; }))
                        punch_targets_.push_back(
                            {e, now + std::chrono::milliseconds(DIRECT_WAIT_MS * 2)});
            } else if (state_ == State::Asking) {
                // Only the first Peer moves a joiner on; later ones arrive while Punching and are
                // ignored. A Peer at time t allows direct punching until t + 1500 ms.
                host_ = peer->address;
                relay_port_ = peer->relay_port;
                state_ = State::Punching;
                punch_until_ = now + std::chrono::milliseconds(DIRECT_WAIT_MS);
            }
        }
        return;
    }
    // Outside the lobby only a Punch counts, and only one from host_ carrying the wanted code; a
    // first punch and an answer both count.
    const Punch* punch = std::get_if<Punch>(&message);
    if (punch && state_ == State::Punching && from == host_ && punch->code == wanted_code_)
        host_answered_ = true;
}

void LobbyClient::pump() {
    const Clock::time_point now = Clock::now();
    // Every queued message is handled with the same now before anything is sent, so a Room or Peer
    // just received takes effect in this very pump.
    while (!inbox_.empty()) {
        on_message(inbox_.front().from, inbox_.front().message, now);
        inbox_.pop_front();
    }
    // last_sent_ serves both the resend of Register or Join and the Hosting renewal; each state
    // uses only one of them.
    const bool resend = passed(last_sent_, now, RESEND_MS);
    switch (state_) {
    case State::Registering:
    case State::Confirming:
    case State::Asking:
        // 5000 ms after construction without reaching Hosting or Punching, the client fails.
        if (passed(began_, now, GIVE_UP_MS)) return fail("could not reach the lobby");
        if (!resend) return;
        last_sent_ = now;
        if (state_ == State::Asking)
            send(lobby_, Join{wanted_code_, link_.announced_version});
        else
            send(lobby_, Register{state_ == State::Confirming ? code_ : std::string{}, max_players_,
                                  link_.announced_version});
        return;
    case State::Hosting:
        if (passed(last_sent_, now, RENEW_MS)) {
            last_sent_ = now;
            send(lobby_, Register{code_, max_players_, link_.announced_version});
        }
        // Expired targets are dropped before punching, so each joiner address and relay gets a
        // punch every 100 ms for about 3 s, roughly 30 punches.
        std::erase_if(punch_targets_, [now](const Target& t) { return now > t.until; });
        if (!punch_targets_.empty() && passed(last_punch_, now, PUNCH_MS)) {
            last_punch_ = now;
            for (const Target& t : punch_targets_) send(t.address, Punch{code_, false});
        }
        return;
    case State::Punching:
        // The deadline is checked before host_answered_, so a host answer seen only after
        // punch_until_ still leads to the relay; relay_only_ goes to the relay on the first pump
        // in Punching.
        if (relay_only_ || now > punch_until_) return connect_to({lobby_.ip, relay_port_}, true);
        if (host_answered_) return connect_to(host_, false);
        if (passed(last_punch_, now, PUNCH_MS)) {
            last_punch_ = now;
            send(host_, Punch{wanted_code_, false});
        }
        return;
    case State::Connecting:
    // These states send nothing more; queued messages are still drained above.
    case State::Failed:
        return;
    }
}

} // namespace lobby
