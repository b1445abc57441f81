/*
 * Runs the simulator as one machine of a network battle on the loopback, and can list the games
 * hosted on the local network. run_network_sim opens a NetFinder and pumps its lobby until a
 * net::Start arrives, or until the host has all its players and sends one. play_match then drives
 * a NetMatch at real-time ticks, prints the last frame's dump and the session's counts, and writes
 * a replay when asked. run_network_menus_sim plays scripted menu frames until NetFront yields a
 * start, then plays the match the same way. SIGINT and SIGTERM only set g_stop_signal, which every
 * loop checks at the top of each pass.
 */
#include "tools/sim/sim_net.h"

#include "app/replay.h"
#include "net/lobby/discovery.h"
#include "net/net_finder.h"
#include "net/net_front.h"
#include "net/net_match.h"
#include "tools/sim/sim_dump.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// 16667 microseconds is one sixtieth of a second, so the loops run at 60 ticks per second of real
// time.
constexpr auto TICK = std::chrono::microseconds(16667);
// Bounds both the lobby's wait for players and how far play_match may fall behind its schedule.
constexpr auto WAIT_LIMIT = std::chrono::seconds(30);

// Status 2 keeps a setup or link failure apart from 1, which play_match returns for a desync.
int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo-sim: %s\n", message.c_str());
    return 2;
}

// SIGINT and SIGTERM end the session between two ticks, so that the link says goodbye.
volatile std::sig_atomic_t g_stop_signal = 0;

// The handler only records the signal; the loops read it between ticks, where they can return.
void on_stop_signal(int signal) {
    g_stop_signal = signal;
}

int stopped() {
    std::fprintf(stderr, "tarvo-sim: stopped by signal %d\n", static_cast<int>(g_stop_signal));
    // The usual shell convention: SIGINT, signal 2, gives status 130.
    return 128 + g_stop_signal;
}

// An explicit slot list wins; otherwise the first net_players slots are MAN and the rest OFF, so
// net_players 2 gives MAN, MAN, OFF, OFF. Slots are numbered from 1, and args.slots from 0.
GameSettings sim_settings(const SimArgs& args) {
    GameSettings s;
    for (int p = 1; p <= 4; ++p) {
        const auto i = static_cast<std::size_t>(p);
        s.slot_modes[i] = args.slots.empty() ? (p <= args.net_players ? SLOT_MAN : SLOT_OFF)
                                             : slot_kind(args.slots[i - 1]);
    }
    return s;
}

// Plays frames frames of the match, then keeps answering a little longer so the others
// finish too; prints the dump of the last frame and what the session did. Returns the exit
// status.
int play_match(net::Link& link, const net::Start& start, const std::vector<net::LinkEvent>& early,
               int frames, const std::string& record_path,
               const std::function<InputWord(int tick)>& local) {
    NetMatch match(link, start, frames);
    // Events that arrived in the lobby after the Start are handed over before the first tick.
    for (const net::LinkEvent& e : early) match.take(e);
    auto next = Clock::now();
    // 120 ticks is two seconds. It counts down only after the session has finished, so this
    // machine keeps answering its peers.
    int grace = 120;
    for (int tick = 1; grace > 0; ++tick) {
        if (g_stop_signal) return stopped();
        match.tick(local(tick));
        if (match.over()) return fail(match.end_reason());
        if (match.session().finished()) --grace;
        // next advances one TICK per pass, so this trips only when the ticks have fallen 30
        // seconds behind their schedule.
        if (Clock::now() > next + WAIT_LIMIT) return fail("the match did not end in time");
        next += TICK;
        std::this_thread::sleep_until(next);
    }
    const RollbackSession& s = match.session();
    // Puts the game back to the state the session holds for the last frame, so the dump describes
    // that frame and not the grace ticks after it.
    match.game().restore(s.slot_of(frames));
    std::cout << dump_frame(frames) << '\n';
    std::fprintf(
        stderr,
        "tarvo-sim: frames %d, stalls %d, waits %d, rollbacks %d (%d frames, longest %d), refused "
        "%d + %llu, desync %d\n",
        s.stats().frames, s.stats().stalls, s.stats().waits, s.stats().rollbacks,
        s.stats().resimulated, s.stats().longest_rollback, s.stats().refused,
        static_cast<unsigned long long>(link.dropped()), s.stats().desync_frame);
    if (!record_path.empty()) {
        Replay replay;
        replay.start.kind = START_BATTLE;
        replay.start.seed = start.seed;
        replay.start.settings = start.settings;
        // The replay holds only the confirmed inputs, together with the Start's seed and settings.
        replay.frames = s.confirmed_inputs();
        std::string error;
        if (!save_replay(record_path, replay, error)) return fail(error);
    }
    return s.stats().desync_frame ? 1 : 0;
}

} // namespace

int list_network_games() {
    std::vector<lobby::FoundGame> found;
    std::string error;
    if (!lobby::discover(lobby::DISCOVERY_PORT, 1000, found, error)) return fail(error);
    for (const lobby::FoundGame& g : found)
        std::printf("game %s players %d/%d build %s name %s\n", lobby::to_string(g.game).c_str(),
                    g.answer.players, g.answer.max_players, g.answer.game_version.c_str(),
                    g.answer.name.c_str());
    return 0;
}

int run_network_sim(const SimArgs& args, const std::function<InputWord(int tick)>& local) {
    std::string error;
    FinderOptions find;
    find.host = args.host_port > 0;
    // A positive host_port makes this machine the host on that port; otherwise it joins on
    // join_port.
    find.port = static_cast<std::uint16_t>(find.host ? args.host_port : args.join_port);
    find.max_players = args.net_players;
    find.bind_address = "127.0.0.1";
    find.join_host = args.join_host;
    find.lobby = args.lobby;
    find.room = args.room;
    find.relay = args.relay;
    std::unique_ptr<NetFinder> finder = NetFinder::open(find, error);
    if (!finder) return fail(error);
    net::Link* link = &finder->link();
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);

    // The lobby: the host waits for its players, a joiner for the match's start.
    std::optional<net::Start> start;
    std::vector<net::LinkEvent> early;
    const auto deadline = Clock::now() + WAIT_LIMIT;
    while (!start) {
        if (g_stop_signal) return stopped();
        if (Clock::now() > deadline) return fail("nobody came in time");
        if (!finder->pump(error)) return fail(error);
        for (std::string news = finder->news(); !news.empty(); news = finder->news())
            std::fprintf(stderr, "%s\n", news.c_str());
        for (net::LinkEvent& e : link->poll()) {
            // Only a joiner gives up when its link disconnects; the host keeps waiting.
            if (e.kind == net::LinkEvent::Disconnected && !link->is_host()) return fail(e.text);
            // Events polled before the Start in the same batch are dropped; those after it are
            // kept in early for the match.
            if (const auto* s = std::get_if<net::Start>(&e.message);
                s && e.kind == net::LinkEvent::Received)
                start = *s;
            else if (start)
                early.push_back(std::move(e));
        }
        // The host counts only its peers: with net_players 3 it starts once two have joined.
        // Setting start ends the loop.
        if (link->is_host() && static_cast<int>(link->players().size()) == args.net_players - 1) {
            start = make_start(sim_settings(args), link->players(), args.seed);
            link->send_all(*start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Tells the finder that the lobby is over before the match takes the link.
    finder->started();
    return play_match(*link, *start, early, args.frames, args.record_path, local);
}

int run_network_menus_sim(const SimArgs& args, const std::function<bool(int frame)>& frame,
                          const std::function<InputWord(int tick)>& local) {
    FinderOptions base;
    base.port = static_cast<std::uint16_t>(args.menu_port ? args.menu_port : net::DEFAULT_PORT);
    base.bind_address = "127.0.0.1";
    NetFront front(base);
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    auto next = Clock::now();
    for (int f = 1; f <= args.frames; ++f) {
        if (g_stop_signal) return stopped();
        // A false frame ends the run with 0 here; the caller keeps its own status for a failed
        // picture.
        if (!frame(f)) return 0;
        if (const std::optional<net::Start> start = front.step(args.seed)) {
            std::fprintf(stderr, "tarvo-sim: the match begins after frame %d\n", f);
            // The match lasts args.net_menus frames and records nothing. Its ticks are shifted by
            // f, so tick 1 reads the script at frame f + 1.
            return play_match(front.finder().link(), *start, front.take_early(), args.net_menus, {},
                              [&](int tick) { return local(f + tick); });
        }
        next += TICK;
        std::this_thread::sleep_until(next);
    }
    return 0;
}
