// How a machine finds its network battle: hosting (with a room at a lobby when one is named,
// and answering games that look on the local network), or joining by address or by a
// lobby's room code. The game's loop and the simulator both wait through it until the match
// starts.
#pragma once

#include "net/link.h"
#include "net/lobby/discovery.h"
#include "net/lobby/lobby_client.h"

#include <memory>
#include <string>

struct FinderOptions {
    bool host = false;
    std::uint16_t port = 0; // hosting: where to listen; joining by address: the host's port
    int max_players = net::MAX_PLAYERS;
    std::string bind_address; // hosting: one interface, or empty for all
    std::string join_host;    // joining by address
    std::string lobby;        // HOST[:PORT]: the lobby of the room
    std::string room;         // joining by room code
    bool relay = false;       // through the lobby's relay even where a direct path opens
};

class NetFinder {
  public:
    // Returns null with a one-line reason in error.
    static std::unique_ptr<NetFinder> open(const FinderOptions& options, std::string& error);

    net::Link& link() { return *link_; }
    // Every frame until the match starts: the lobby's steps and the local network's answers.
    // False with a one-line reason in error when the lobby could not be used.
    bool pump(std::string& error);
    // One line the player should read, each once ("room CODE", "path direct", "path
    // relayed", or why the local network is not answered); empty when there is none.
    std::string news();
    // The room code once the lobby confirmed it; empty before or without a lobby.
    std::string room_code() const;
    // The match began: no more answers to the local network.
    void started() { answerer_.reset(); }

  private:
    NetFinder() = default;
    FinderOptions options_;
    // In this order, so that the lobby's client lets go of the link's socket first.
    std::unique_ptr<net::Link> link_;
    std::unique_ptr<lobby::LobbyClient> lobby_;
    std::unique_ptr<lobby::DiscoveryAnswerer> answerer_;
    std::string pending_news_;
    bool told_room_ = false;
    bool told_path_ = false;
};
