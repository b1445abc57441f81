// Runs links (and relays, and whatever else a test steps) on the loopback address together,
// collecting each link's events, until a condition holds or a deadline passes.
#pragma once

#include "net/link.h"
#include "tools/netrelay/relay.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct Loopback {
    std::vector<std::unique_ptr<net::Link>> links;
    std::vector<std::vector<net::LinkEvent>> events; // per link, in arrival order
    std::vector<std::unique_ptr<netrelay::Relay>> relays;
    std::function<void()> step; // more to do every round, such as a raw ENet host

    // A host on 127.0.0.1 at a free port; link 0.
    net::Link& host(int max_peers) {
        std::string error;
        add(net::Link::host(0, max_peers, error, "127.0.0.1"), error);
        return *links.back();
    }
    // A joiner of the host, directly or through relay r.
    net::Link& join(int relay = -1) {
        return join_port(relay < 0 ? links.at(0)->port() : relays.at(relay)->port());
    }
    net::Link& join_port(std::uint16_t port) {
        std::string error;
        add(net::Link::join("127.0.0.1", port, error), error);
        return *links.back();
    }
    // Closes link i as a program ending would.
    void close(std::size_t i) { links.at(i).reset(); }

    void round() {
        for (std::size_t i = 0; i < links.size(); ++i)
            if (links[i])
                for (net::LinkEvent& e : links[i]->poll()) events[i].push_back(std::move(e));
        for (auto& r : relays) r->pump();
        if (step) step();
    }
    // Runs rounds until done() holds; false when the deadline passed first.
    bool until(const std::function<bool()>& done, int max_ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            round();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Link i's first event of a kind about a player, or null.
    const net::LinkEvent* find(std::size_t i, net::LinkEvent::Kind kind, int player) const {
        for (const net::LinkEvent& e : events.at(i))
            if (e.kind == kind && e.player == player) return &e;
        return nullptr;
    }
    bool has(std::size_t i, net::LinkEvent::Kind kind, int player) const {
        return find(i, kind, player) != nullptr;
    }
    // Waits until link i has an event of the kind about the player.
    const net::LinkEvent* wait_for(std::size_t i, net::LinkEvent::Kind kind, int player,
                                   int max_ms = 5000) {
        until([&] { return has(i, kind, player); }, max_ms);
        return find(i, kind, player);
    }

  private:
    void add(std::unique_ptr<net::Link> link, const std::string& error) {
        if (!link) throw std::runtime_error(error);
        links.push_back(std::move(link));
        events.emplace_back();
    }
};
