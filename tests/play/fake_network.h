// Sessions of one match in one process, joined by a pretend network that delays, drops and
// reorders their messages, driven tick by tick at 60 Hz of pretend time.
#pragma once

#include "net/rollback.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

struct Impairment {
    int one_way_ms = 0; // half the round trip
    int jitter_ms = 0;  // extra delay drawn from 0..jitter; reorders messages
    double loss = 0.0;  // share of messages lost
    bool acks = true;   // false: the acknowledgements are lost on the way, as over a
                        // transport whose input messages carry none
    bool star = false;  // true: as the real link, the joiners reach only machine 1 (the host),
                        // which passes their inputs on to the others at its next tick; each hop
                        // is delayed and lossy on its own, so joiner to joiner takes two. The
                        // joiners start one way later than the host, when its start arrives
};

struct MatchRun {
    std::vector<std::unique_ptr<RollbackGame>> games;
    std::vector<std::unique_ptr<RollbackSession>> sessions;
    int ticks = 0;
};

using GameMaker = std::function<std::unique_ptr<RollbackGame>(const RollbackConfig&)>;

// More to a match: each machine's config before its session is made; whether a machine still
// runs at a tick (a machine that stops neither ticks nor sends, and what reaches it is lost);
// a look at every machine after each tick.
struct MatchHooks {
    std::function<void(RollbackConfig&)> configure;
    std::function<bool(int machine, int tick)> alive;
    std::function<void(const MatchRun&)> after_tick;
};
// The word a player presses at a tick.
using Hands = std::function<InputWord(int player, int tick)>;

// Plays a match of `players` sessions up to last_frame, all starting from the world as it
// is now. With shared_world the sessions take turns in the one game world: each tick
// starts by putting that session's latest moment back. Drops travel reliably, as over the
// link; everything else may be lost.
MatchRun play_match(int players, int last_frame, const Impairment& net, std::uint64_t seed,
                    const GameMaker& make, const Hands& hands, bool shared_world,
                    const MatchHooks& hooks = {});
