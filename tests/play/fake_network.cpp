/*
 * Plays one match among several rollback sessions in one process, each with its own game, and
 * carries their messages through a pretend network kept as a multimap ordered by arrival time.
 * Each tick first hands every due message to its receiver. It then ticks each running session with
 * the word from hands and queues what that session sent, with delay, jitter and loss drawn from
 * one seeded generator. Machines count from 0 and players from 1, so machine i plays player i + 1,
 * and machine 0 is the host in star mode.
 */
#include "tests/play/fake_network.h"

#include <map>

namespace {

struct InFlight {
    int to;
    SessionMessage message;
    bool pass_on; // the host passes it on to the other joiners when it arrives
};

} // namespace

MatchRun play_match(int players, int last_frame, const Impairment& net, std::uint64_t seed,
                    const GameMaker& make, const Hands& hands, bool shared_world,
                    const MatchHooks& hooks) {
    MatchRun run;
    // Loss and jitter share this generator, so a run repeats only when the same sends happen in
    // the same order.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> jitter(0, net.jitter_ms);
    for (int i = 0; i < players; ++i) {
        RollbackConfig config;
        for (int p = 1; p <= players; ++p) config.players[static_cast<std::size_t>(p)] = true;
        config.local_player = i + 1;
        config.last_frame = last_frame;
        if (hooks.configure) hooks.configure(config);
        run.games.push_back(make(config));
        run.sessions.push_back(std::make_unique<RollbackSession>(config, *run.games.back()));
    }
    // Delivery time in ms, then sending order: messages due at once arrive in the order sent.
    std::multimap<std::pair<int, long>, InFlight> flight;
    long sent = 0;
    const auto send = [&](int now, int to, const SessionMessage& m, bool pass_on) {
        // Drops skip the loss draw entirely, so they are never lost and use up no random number.
        if (m.kind != SessionMessage::DROP && chance(rng) < net.loss) return;
        InFlight f{to, m, pass_on};
        if (!net.acks) f.message.acks = {};
        flight.emplace(std::make_pair(now + net.one_way_ms + jitter(rng), sent++), std::move(f));
    };
    // Joiners wait the one-way delay in ticks, rounded up: 50 ms gives (3000 + 999) / 1000 = 3
    // ticks.
    const int joiners_start = net.star ? (net.one_way_ms * 60 + 999) / 1000 : 0;
    const int limit = last_frame * 4 + 600;
    for (int tick = 0; tick < limit; ++tick) {
        const int now = tick * 1000 / 60;
        const auto alive = [&](int i) { return !hooks.alive || hooks.alive(i, tick); };
        for (auto it = flight.begin(); it != flight.end() && it->first.first <= now;) {
            const InFlight& f = it->second;
            if (!alive(f.to)) {
                it = flight.erase(it);
                continue;
            }
            run.sessions[static_cast<std::size_t>(f.to)]->receive(f.message);
            // Only the host receives pass_on messages; it forwards their inputs at once to every
            // joiner but the sender, and each copy is delayed and may be lost on its own.
            if (f.pass_on && f.message.kind == SessionMessage::INPUT)
                for (int to = 1; to < players; ++to)
                    if (to != f.message.player - 1) send(now, to, f.message, false);
            it = flight.erase(it);
        }
        bool all_done = true;
        for (int i = 0; i < players; ++i) {
            RollbackSession& s = *run.sessions[static_cast<std::size_t>(i)];
            if (!alive(i) || (i > 0 && tick < joiners_start)) continue;
            if (shared_world) run.games[static_cast<std::size_t>(i)]->restore(s.slot_of(s.frame()));
            s.tick(hands(i + 1, tick));
            for (const SessionMessage& m : s.take_outgoing()) {
                if (net.star && i > 0)
                    send(now, 0, m, true);
                else
                    for (int to = 0; to < players; ++to)
                        if (to != i) send(now, to, m, false);
            }
            all_done = all_done && s.finished();
        }
        run.ticks = tick + 1;
        if (hooks.after_tick) hooks.after_tick(run);
        if (all_done) break;
    }
    return run;
}
