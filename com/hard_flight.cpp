#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/hard.h"
#include "com/paths.h"
#include "com/search_support.h"
#include "com/timeline.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Ground beyond this many tiles is plenty: more does not make a move better, and the moves
// that keep it are told apart by how soon they reach calm ground.
constexpr int ENOUGH_GROUND = 12;
// An opponent this close could lay a bomb in the way before the flight is through.
constexpr int FLIGHT_NEAR = 6;

// The models a move is judged against: as they stand, and with each nearby opponent that has
// a bomb at hand laying it where it stands now.
struct Cases {
    const Timeline* now = nullptr;
    std::array<Timeline, 3> worse;
    int count = 0;

    const Timeline& operator[](int k) const {
        return k == 0 ? *now : worse[static_cast<std::size_t>(k - 1)];
    }
};

Cases worst_cases(const Entity& player) {
    Cases out;
    out.now = &timeline_for(player.number);
    out.count = 1;
    const Tile own = entity_tile(player);
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p && out.count < 4; p = p->next) {
        if (p == &player || p->hp <= 0) continue;
        const Tile at = entity_tile(*p);
        if (std::abs(at.column - own.column) + std::abs(at.row - own.row) > FLIGHT_NEAR ||
            bombs_laid_by(p->number) >= p->bombs || (mask_at(at.column, at.row) & OCC_BOMB))
            continue;
        Timeline& t = out.worse[static_cast<std::size_t>(out.count - 1)];
        t = *out.now;
        if (add_timed_bomb(t, {tile_index(at.column, at.row), p->fire, p->number, FUSE_LIMIT + 1,
                               NEVER, false}))
            ++out.count;
    }
    return out;
}

// A move judged: the ground kept in the worst case, the ground kept as things stand (both no
// more than plenty), where none is kept the ground kept with no frames off the blasts, where
// still none the ground a step taken at once keeps, the steps to calm ground in the worst case
// and the frame up to which a way still holds.
struct Score {
    int worst = 0;
    int ground = 0;
    int thin = 0;
    int late = 0;
    int to_calm = NEVER;
    int lasts = 0;
};

bool better(const Score& a, const Score& b) {
    if (a.worst != b.worst) return a.worst > b.worst;
    if (a.ground != b.ground) return a.ground > b.ground;
    if (a.thin != b.thin) return a.thin > b.thin;
    if (a.late != b.late) return a.late > b.late;
    if (a.to_calm != b.to_calm) return a.to_calm < b.to_calm;
    return a.lasts > b.lasts;
}

// Whether the tile the walker leaves burns before it could stand there for a whole step.
bool burns_within_step(const Timeline& t, const Walker& w) {
    return t.burn_from[static_cast<std::size_t>(tile_index(w.from.column, w.from.row))] <
           w.step + w.margin;
}

// Standing on the tile (or stepping onto it from the player's own) for the time of a step.
Score judge(const Entity& player, const Cases& cases, Tile to) {
    Walker w = walker_of(player);
    const bool step = !(to == w.at);
    if (step) {
        w.from = w.at;
        w.at = to;
    }
    w.start = w.step;
    Score s;
    s.worst = ENOUGH_GROUND;
    s.to_calm = 0;
    for (int k = 0; k < cases.count; ++k) {
        const Survival v = survive(cases[k], w);
        s.worst = std::min(s.worst, std::min(v.tiles, ENOUGH_GROUND));
        s.to_calm = std::max(s.to_calm, v.to_calm);
        if (k > 0) continue;
        s.ground = std::min(v.tiles, ENOUGH_GROUND);
        s.lasts = v.lasts;
    }
    // A way a body only just gets through is still better than none; and with none over a
    // whole step and the tile left burning within one, a step taken at once, the body over the
    // tile beside from half a step on. Only then: a way that late is a last chance, and judged
    // so any earlier it has a flight waver between two tiles.
    if (s.ground == 0) {
        w.margin = 0;
        s.thin = std::min(survive(cases[0], w).tiles, ENOUGH_GROUND);
        if (s.thin == 0 && step && burns_within_step(cases[0], w)) {
            w.start = w.step / 2;
            s.late = std::min(survive(cases[0], w).tiles, ENOUGH_GROUND);
        }
    }
    return s;
}

bool can_step_onto(const Entity& player, Tile t) {
    return on_field(t.column, t.row) &&
           !(mask_at(t.column, t.row) & (walk_mask(player) | OCC_FLAME));
}

} // namespace

FlightMove hard_flight_move(const Entity& player, Tile walking_to) {
    FlightMove out;
    const Tile own = entity_tile(player);
    const bool walking = on_field(walking_to.column, walking_to.row) && !(walking_to == own);
    // The way out to a safe tile goes first, while there is one.
    if (Entity* way = hard_flight_step(player)) {
        out.step = way;
        out.lives = true;
        out.keeps_walk = !walking || entity_tile(*way) == walking_to;
        return out;
    }
    // Else the model judges the moves. Standing first: a step must do better, so the player
    // does not pace between tiles that keep as much ground.
    const Cases cases = worst_cases(player);
    Score best = judge(player, cases, own);
    Tile best_tile = own;
    bool walk_judged = false;
    Score walk;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile t = neighbour(own, dir);
        if (!can_step_onto(player, t)) continue;
        const Score s = judge(player, cases, t);
        if (t == walking_to) {
            walk = s;
            walk_judged = true;
        }
        if (better(s, best)) {
            best = s;
            best_tile = t;
        }
    }
    out.lives = best.worst > 0 || best.ground > 0;
    if (!(best_tile == own)) out.step = find_entity_at(KIND_FLOOR, best_tile.row, best_tile.column);
    // The walk under way holds as long as no move does better than it.
    if (walking) {
        if (!walk_judged) walk = judge(player, cases, walking_to);
        out.keeps_walk = !better(best, walk);
    }
    return out;
}
