// A game's side of the lobby, on the socket of its link: the host registers a room and keeps
// it alive; a joiner asks for a room by its code, then tries to reach the host directly and
// falls back to the lobby's relay for that pair when no direct path opens in time.
//
// The lobby's datagrams share the link's ENet socket, so the lobby sees the very address the
// other side must reach, and punches leave from it. They are taken out of ENet's way as they
// arrive: a punch is answered at once, the rest waits for pump().
#pragma once

#include "net/link.h"
#include "net/lobby/lobby_wire.h"

#include <chrono>
#include <deque>
#include <string>
#include <vector>

struct _ENetEvent;

namespace lobby {

class LobbyClient {
  public:
    using Clock = std::chrono::steady_clock;

    // A hosting link registers a room for max_players (2-4).
    LobbyClient(net::Link& link, const Endpoint& lobby, int max_players);
    // A join_later link asks for the room of code; relay_only skips the direct path.
    LobbyClient(net::Link& link, const Endpoint& lobby, const std::string& code, bool relay_only);
    ~LobbyClient();
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // Acts on what arrived and sends what is due; call it every few milliseconds while the
    // link is polled, until the match starts.
    void pump();

    // The host's room code once the lobby confirmed it; empty before, as a joiner that asks
    // for an unconfirmed room is told there is none.
    std::string code() const { return state_ == State::Hosting ? code_ : std::string{}; }
    // A joiner's link was told where to connect.
    bool connecting() const { return state_ == State::Connecting; }
    bool relayed() const { return relayed_; }
    // Why the lobby could not be used, one line; empty while all is well.
    const std::string& error() const { return error_; }

    // The timing, in milliseconds.
    static constexpr int RESEND_MS = 250;
    static constexpr int GIVE_UP_MS = 5000;
    static constexpr int PUNCH_MS = 100;
    static constexpr int DIRECT_WAIT_MS = 1500;
    static constexpr int RENEW_MS = 5000;

  private:
    enum class State { Registering, Confirming, Hosting, Asking, Punching, Connecting, Failed };
    struct Target {
        Endpoint address;
        Clock::time_point until;
    };
    struct Arrival {
        Endpoint from;
        Message message;
    };

    static int intercept(_ENetHost* host, _ENetEvent* event);
    void attach();
    void send(const Endpoint& to, const Message& message);
    void on_message(const Endpoint& from, const Message& message, Clock::time_point now);
    void fail(const std::string& why);
    void connect_to(const Endpoint& where, bool relayed);

    net::Link& link_;
    Endpoint lobby_;
    int max_players_ = 0;
    std::string wanted_code_; // a joiner's
    bool relay_only_ = false;
    State state_;
    std::string code_;
    std::string error_;
    bool relayed_ = false;
    Clock::time_point began_;
    Clock::time_point last_sent_{};
    Clock::time_point last_punch_{};
    Clock::time_point punch_until_{};
    Endpoint host_; // a joiner's host, as the lobby saw it
    std::uint16_t relay_port_ = 0;
    bool host_answered_ = false;        // a punch from the host's address arrived
    std::vector<Target> punch_targets_; // the host's joiners and their relays
    std::deque<Arrival> inbox_;
};

} // namespace lobby
