// The network side of the network battle menus: once a frame it carries out what they asked
// (host, join by address or by room code, look for games nearby), keeps the session of the
// waiting room while the player stays there (or, on the host, walks the battle's rules, slots
// and arena) and writes back what the menus show. A session the player leaves is closed with
// a goodbye to the others; a failure is told on stderr as the link gave it and in the network
// menu in the player's language. A match that begins is handed to the caller.
#pragma once

#include "net/net_finder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A reason the link or the lobby gave, as the window shows it in the player's language; a
// reason without a translation is shown as the link gave it.
std::string shown_reason(const std::string& why);

class NetFront {
  public:
    // base: where a host listens and on which interface, and how many may play. refusal, when
    // not empty, is why every request is refused (a game being recorded keeps to itself).
    explicit NetFront(const FinderOptions& base, std::string refusal = {});
    ~NetFront();
    NetFront(const NetFront&) = delete;
    NetFront& operator=(const NetFront&) = delete;

    // After each frame of the menus. Returns the Start of a match that begins (the battle
    // the host's menus started, or the host's Start on a joiner); finder() then holds its link
    // and take_early() the messages that came with the Start.
    std::optional<net::Start> step(std::uint64_t seed);
    NetFinder& finder() { return *finder_; }
    std::vector<net::LinkEvent> take_early();
    // The match is over and the game is back at its title: the session closes and the
    // network menu opens again, with why (when not empty) shown there.
    void match_over(const std::string& why);

  private:
    void open_session();
    void close_session();
    void fail(const std::string& why);
    void look_for_games();
    std::optional<net::Start> tend_session(std::uint64_t seed);

    FinderOptions base_;
    std::string refusal_;
    std::unique_ptr<NetFinder> finder_;
    std::unique_ptr<lobby::DiscoveryQuery> query_;
    int query_age_ = 0;
    std::vector<net::LinkEvent> early_;
    int scene_before_ = -1;
};
