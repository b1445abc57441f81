/*
 * Builds a network session from FinderOptions. It picks how the link opens, attaches an optional
 * lobby client, and, when hosting, a local-network answerer. It then serves the waiting loop: pump
 * advances the lobby and answers discovery, while news hands out each status line once.
 */
#include "net/net_finder.h"

#include "net/lobby/udp.h"

#include <unistd.h>

namespace {

// The machine's name as a game on the local network is listed by.
std::string machine_name() {
    // The buffer is one byte larger than gethostname may write and starts zeroed, so the name
    // stays terminated even when cut. Non-printable bytes become '?'.
    char name[lobby::TEXT_BYTES + 1] = {};
    gethostname(name, lobby::TEXT_BYTES);
    std::string printable;
    for (const char* c = name; *c; ++c) printable.push_back(*c >= 0x20 && *c <= 0x7e ? *c : '?');
    return printable;
}

} // namespace

std::unique_ptr<NetFinder> NetFinder::open(const FinderOptions& options, std::string& error) {
    std::unique_ptr<NetFinder> finder(new NetFinder());
    finder->options_ = options;
    // A room code with no host flag opens a link whose peer is learned later through the lobby;
    // otherwise the link joins join_host directly.
    if (options.host)
        finder->link_ =
            net::Link::host(options.port, options.max_players - 1, error, options.bind_address);
    else if (!options.room.empty())
        finder->link_ = net::Link::join_later(error);
    else
        finder->link_ = net::Link::join(options.join_host, options.port, error);
    if (!finder->link_) return nullptr;
    if (!options.lobby.empty()) {
        lobby::Endpoint at;
        if (!lobby::resolve(options.lobby, lobby::DEFAULT_LOBBY_PORT, at, error)) return nullptr;
        finder->lobby_ =
            options.host
                ? std::make_unique<lobby::LobbyClient>(*finder->link_, at, options.max_players)
                : std::make_unique<lobby::LobbyClient>(*finder->link_, at, options.room,
                                                       options.relay);
    }
    if (options.host) {
        std::string why;
        finder->answerer_ = lobby::DiscoveryAnswerer::open(lobby::DISCOVERY_PORT, why);
        // A failed answerer does not stop hosting; its reason waits in pending_news_ for the next
        // call to news.
        if (!finder->answerer_)
            finder->pending_news_ = "not answering on the local network: " + why;
    }
    return finder;
}

bool NetFinder::pump(std::string& error) {
    if (lobby_) {
        lobby_->pump();
        if (!lobby_->error().empty()) {
            error = lobby_->error();
            return false;
        }
    }
    if (answerer_)
        answerer_->pump({machine_name(), static_cast<int>(link_->players().size()) + 1,
                         options_.max_players, link_->port(), link_->announced_version});
    return true;
}

std::string NetFinder::news() {
    std::string line;
    line.swap(pending_news_);
    // Pending news comes first, then the room code once, then the path once the lobby is
    // connecting.
    if (!line.empty() || !lobby_) return line;
    if (!told_room_ && !lobby_->code().empty()) {
        told_room_ = true;
        return "room " + lobby_->code();
    }
    if (!told_path_ && lobby_->connecting()) {
        told_path_ = true;
        return lobby_->relayed() ? "path relayed" : "path direct";
    }
    return {};
}

std::string NetFinder::room_code() const {
    return lobby_ ? lobby_->code() : std::string{};
}
