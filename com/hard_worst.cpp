#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/hard.h"
#include "com/search.h"
#include "com/search_support.h"
#include "com/timeline.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The steps an opponent is taken to walk before it lays a bomb that may seal the player in.
constexpr int SEAL_REACH = 2;

// Calls f(tile, steps) for each tile an opponent can walk to within SEAL_REACH steps, its own
// first.
template <class F> void for_each_reach(const Entity& opponent, F f) {
    const Tile at = entity_tile(opponent);
    const int mask = walk_mask(opponent) | OCC_FLAME;
    for (int dc = -SEAL_REACH; dc <= SEAL_REACH; ++dc) {
        for (int dr = -SEAL_REACH; dr <= SEAL_REACH; ++dr) {
            const int steps = std::abs(dc) + std::abs(dr);
            const Tile t{at.column + dc, at.row + dr};
            if (steps > SEAL_REACH || !on_field(t.column, t.row)) continue;
            // Only straight lines and the tiles beside them: both tiles between must be open.
            const Tile mid = std::abs(dc) >= std::abs(dr)
                                 ? Tile{at.column + (dc > 0) - (dc < 0), at.row}
                                 : Tile{at.column, at.row + (dr > 0) - (dr < 0)};
            if (steps > 0 && ((mask_at(t.column, t.row) & mask) ||
                              (steps > 1 && (mask_at(mid.column, mid.row) & mask))))
                continue;
            f(t, steps);
        }
    }
}

// The ground left to a walker in the model once an opponent near enough, with a bomb at hand,
// walks up to SEAL_REACH steps and lays one there; the worst of them.
int worst_ground(const Entity& player, const Timeline& t, const Walker& w) {
    int worst = survive(t, w).tiles;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p && worst > 0; p = p->next) {
        if (p == &player || p->hp <= 0 || bombs_laid_by(p->number) >= p->bombs) continue;
        const Tile at = entity_tile(*p);
        if (std::abs(at.column - w.at.column) + std::abs(at.row - w.at.row) > 2 * SEAL_REACH + 1)
            continue;
        for_each_reach(*p, [&](Tile b, int steps) {
            if (worst == 0) return;
            Timeline with_bomb = t;
            if (add_timed_bomb(with_bomb,
                               {tile_index(b.column, b.row), p->fire, p->number,
                                FUSE_LIMIT + 1 + steps * step_time(*p), NEVER, p->pierce}))
                worst = std::min(worst, survive(with_bomb, w).tiles);
        });
    }
    return worst;
}

} // namespace

const Entity* step_before_sealed(const Entity& player) {
    const Timeline& t = timeline_for(player.number);
    const Walker stay = walker_of(player);
    if (survive(t, stay).tiles == 0 || worst_ground(player, t, stay) > 0) return nullptr;
    const Entity* best = nullptr;
    int most = 0;
    const int mask = walk_mask(player) | OCC_FLAME;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile to = neighbour(stay.at, dir);
        if (!on_field(to.column, to.row) || (mask_at(to.column, to.row) & mask)) continue;
        Walker go = stay;
        go.from = stay.at;
        go.at = to;
        go.start = stay.step / 2;
        const int ground = worst_ground(player, t, go);
        if (ground > most) {
            most = ground;
            best = find_entity_at(KIND_FLOOR, to.row, to.column);
        }
    }
    return best;
}
