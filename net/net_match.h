// A network battle: the rollback session between the link's messages and the game. The
// host plays slot 1; joiners fill the other MAN slots in the order they joined. The host
// decides when a player is lost; a joiner that loses the host ends its match.
#pragma once

#include "net/link.h"
#include "net/play_game.h"
#include "net/rollback.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The host's match: its settings with slot 1 played by the host, the joiners (ascending
// player numbers, the order they joined) on the next MAN slots, MAN slots nobody plays off.
net::Start make_start(const GameSettings& settings, const std::vector<int>& joiners,
                      std::uint64_t seed);
// The host's battle scene has begun: the match's start, sent to every joiner of the link;
// none (and nothing sent) when nobody has joined.
std::optional<net::Start> start_for_joiners(net::Link& link, const GameSettings& settings,
                                            std::uint64_t seed);

class NetMatch {
  public:
    // Starts the battle of the Start message on this machine; last_frame 0 plays on.
    NetMatch(net::Link& link, const net::Start& start, int last_frame = 0);

    // One tick of the 60 Hz loop: link events in, the local player's word in, frames
    // played, messages out.
    void tick(InputWord local);
    // One event of the link (tick polls them itself; this is for events polled before).
    void take(const net::LinkEvent& event);
    // Draws each remote player's connection, lost players and a desync over the picture.
    void draw_status() const;
    // A joiner's match ends when the host is gone; then why, in one line (for the caller to
    // show).
    bool over() const { return !end_reason_.empty(); }
    const std::string& end_reason() const { return end_reason_; }

    const RollbackSession& session() const { return *session_; }
    RollbackGame& game() { return *game_; }
    int local_slot() const { return local_slot_; }
    const std::array<bool, 5>& lost() const { return lost_; }

  private:
    void send(const SessionMessage& message);
    void end(const std::string& why);
    void note_losses();

    net::Link& link_;
    std::array<int, 5> slot_of_player_{}; // link player number -> slot
    std::array<int, 5> player_of_slot_{};
    int local_slot_ = 0;
    std::array<bool, 5> lost_{};
    bool desync_logged_ = false;
    std::string end_reason_;
    std::unique_ptr<PlayGame> game_;
    std::unique_ptr<RollbackSession> session_;
};
