// The connection between the machines of a network battle, on ENet over UDP.
//
// One machine hosts (player 1) and the others join it; the joiners talk only to the host, and
// the host passes each joiner's inputs on to the others. The link does the handshake itself:
// a joiner of another protocol version or game build is refused with a one-line reason, and
// the host numbers the accepted joiners 2-4 in the order they joined (the lowest free number
// first). Every packet is decoded and checked before use; whatever fails a check, does not
// fit the sender's role or names a frame outside the match's window is dropped and counted.
// A connect that does not finish its handshake soon is dropped, and one source address holds
// only a few unfinished connects, so spoofed connects cannot keep a real joiner out. The link
// reads and writes no file.
#pragma once

#include "net/loss_window.h"
#include "net/protocol.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace net {

constexpr std::uint16_t DEFAULT_PORT = 27960;

struct LinkEvent {
    enum Kind { Connected, Disconnected, Received };
    Kind kind = Received;
    int player = 0;   // the remote player the event is about
    Message message;  // Received: the message; Connected on a joiner: the host's Welcome;
                      // Disconnected on a joiner of another player: the host's Bye
    std::string text; // Disconnected: why, one line
};

// How well a player is reached, for the HUD: the round trip of the ENet connection it comes
// through, and the share of its input messages lost over the last two seconds.
struct LinkQuality {
    int round_trip_ms = 0;
    int loss_percent = 0;
};

class Link {
  public:
    // Listens on the port (0: any free one) for up to max_peers joiners (1-3). bind_address
    // may name one interface, such as "127.0.0.1"; empty means every interface. Returns null
    // with a one-line reason in error when the port cannot be opened.
    static std::unique_ptr<Link> host(std::uint16_t port, int max_peers, std::string& error,
                                      const std::string& bind_address = "");
    // Starts joining the host; the Connected event (or Disconnected with the reason) follows
    // from poll(). Returns null with a one-line reason when the address cannot be resolved
    // (ENet as packaged speaks IPv4 only, so an IPv6 address is refused here).
    static std::unique_ptr<Link> join(const std::string& host_name, std::uint16_t port,
                                      std::string& error);
    // A joiner that does not know its host yet (the lobby tells it): connect() starts the
    // handshake. Returns null with a one-line reason when the socket cannot be opened.
    static std::unique_ptr<Link> join_later(std::string& error);
    // Starts a join_later joiner's handshake, once; false with a one-line reason.
    bool connect(const std::string& host_name, std::uint16_t port, std::string& error);
    // Says goodbye to every peer and closes the socket.
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Everything that arrived since the last call; never waits.
    std::vector<LinkEvent> poll();
    // Sends at once: Input messages unreliably and unsequenced (each repeats the recent past,
    // and the receiver sorts them by frame), all others reliably and in order. A joiner's only
    // peer is player 1. Sending Start closes the host's lobby to new joiners; from then on,
    // until a joiner's first Input arrives, the host repeats that joiner's Welcome and the
    // Start unsequenced every START_REPEAT_MS, so that a lost one costs the joiner a tick or
    // two rather than ENet's retransmission (several round trips on a young connection),
    // which every other machine would wait out. Returns false for an invalid message or a
    // player not connected.
    bool send(int player, const Message& message);
    bool send_all(const Message& message);

    bool is_host() const { return hosting_; }
    // This machine's player number: 1 on the host, 0 on a joiner until it is welcomed.
    int local_player() const { return local_player_; }
    // The port the host listens on.
    std::uint16_t port() const;
    bool connected(int player) const;
    // The remote players connected now, in ascending order.
    std::vector<int> players() const;
    // A joiner reaches every other player through the host, so the round trip it reports is
    // always the host's; the loss is each player's own, on the whole way.
    LinkQuality quality(int player) const;
    // The ENet host underneath, for the lobby's path finding that shares its socket.
    _ENetHost* enet_host() const { return enet_; }
    // Packets dropped because they failed a check or did not fit the sender's role.
    std::uint64_t dropped() const { return dropped_; }
    // From now on, Input and Checksum messages naming a frame outside [low, high], or
    // acknowledging one past high, are dropped and counted, and the host passes none of them
    // on. (An acknowledgement may lag any amount: a lost player's words end where it stands
    // still from.)
    void set_frame_window(int low, int high);
    // The host forgets a player and disconnects it, without an event or a goodbye to the
    // others (the match tells them the frame from which the player stands still).
    void drop(int player);
    // Unfinished connects the host holds now.
    int pending_connects() const;

    // The game version announced in Hello and compared against joiners; tests change it.
    std::string announced_version = game_version();

    static constexpr std::uint32_t START_REPEAT_MS = 20;

  private:
    Link() = default;
    _ENetPeer* peer_of(int player) const;
    int player_of(const _ENetPeer* peer) const;
    // A repeat goes unsequenced, as inputs do.
    bool send_to(_ENetPeer* peer, const Message& message, bool repeat = false);
    bool send_to_players(const std::vector<int>& players, const Message& message);
    void on_connect(_ENetPeer* peer, std::uint32_t data, std::vector<LinkEvent>& out);
    void on_disconnect(_ENetPeer* peer, std::uint32_t data, std::vector<LinkEvent>& out);
    void on_packet(_ENetPeer* peer, const Message& message, std::vector<LinkEvent>& out);
    void on_host_packet(_ENetPeer* peer, const Message& message, std::vector<LinkEvent>& out);
    void on_joiner_packet(_ENetPeer* host, const Message& message, std::vector<LinkEvent>& out);
    void accept(_ENetPeer* peer, const Hello& hello, std::vector<LinkEvent>& out);
    void refuse(_ENetPeer* peer, RefuseReason reason);
    void lose(int player, const std::string& why, std::vector<LinkEvent>& out);
    bool in_window(const Message& message) const;
    void limit_pending();
    void repeat_start();

    _ENetHost* enet_ = nullptr;
    bool hosting_ = false;
    bool started_ = false;
    int max_peers_ = 0;
    int local_player_ = 0;
    // Element n is the peer of player n (1-4); a joiner keeps only the host, as player 1.
    std::array<_ENetPeer*, MAX_PLAYERS + 1> peers_{};
    std::array<LossWindow, MAX_PLAYERS + 1> input_loss_{};
    std::string refusal_; // the reason the host gave, until the disconnect arrives
    std::uint64_t dropped_ = 0;
    int window_low_ = 0;
    int window_high_ = MAX_FRAME;
    // Per ENet peer slot: when the host first saw its unfinished connect (0: none).
    std::vector<std::uint32_t> pending_since_;
    // The host's Welcome to each player, and once the match is started, the Start, the
    // players it still repeats them to and when it last did.
    std::array<Welcome, MAX_PLAYERS + 1> welcomes_{};
    std::optional<Start> start_;
    std::array<bool, MAX_PLAYERS + 1> awaiting_start_{};
    std::uint32_t start_repeated_ = 0;
};

} // namespace net
