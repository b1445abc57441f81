#include "com/paths.h"

#include "actors/lists.h"
#include "actors/queries.h"
#include "com/search_support.h"

#include <functional>
#include <queue>
#include <vector>

namespace {

// Opening a soft block costs about this many steps: the bomb's fuse spent in safety.
constexpr int SOFT_BLOCK_STEPS = 12;

using TileGrid = std::array<int, FIELD_TILES>;

std::size_t index_of(Tile t) {
    return static_cast<std::size_t>(tile_index(t.column, t.row));
}

Tile tile_at(std::size_t i) {
    const int n = static_cast<int>(i);
    return {n / FIELD_ROWS, n % FIELD_ROWS};
}

// The tiles where other players still standing are.
std::array<bool, FIELD_TILES> opponent_tiles(int number) {
    std::array<bool, FIELD_TILES> on{};
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->number != number && p->hp > 0) on[index_of(entity_tile(*p))] = true;
    return on;
}

// Whether a soft block on the tile must be opened before the player can walk there.
bool must_open(const Entity& player, Tile t) {
    return !player.pass_block && (mask_at(t.column, t.row) & OCC_SOFT_BLOCK) != 0;
}

// What entering a tile costs on a way dug toward an opponent: a step, and the wait for a bomb
// where a soft block must be opened that no blast threatens yet (bombs, flames and their
// blasts pass long before the way is walked); -1 through a wall.
int dig_step_cost(const Entity& player, Tile t) {
    if (mask_at(t.column, t.row) & OCC_WALL) return -1;
    if (danger_at(t.column, t.row) > 0) return 1;
    return 1 + (must_open(player, t) ? SOFT_BLOCK_STEPS : 0);
}

// Spreads the cheapest costs outward from the tiles already costed (the rest -1), where going
// from tile i on to a tile beside it costs step(i, j); a step of -1 does not go.
template <class Step> void spread_costs(TileGrid& cost, Step step) {
    using Entry = std::pair<int, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (std::size_t i = 0; i < cost.size(); ++i)
        if (cost[i] >= 0) open.push({cost[i], i});
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        if (c != cost[i]) continue;
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
            const Tile t = neighbour(tile_at(i), dir);
            if (!on_field(t.column, t.row)) continue;
            const std::size_t j = index_of(t);
            const int s = step(i, j);
            if (s < 0 || (cost[j] >= 0 && cost[j] <= c + s)) continue;
            cost[j] = c + s;
            open.push({c + s, j});
        }
    }
}

} // namespace

std::array<int, FIELD_TILES> dig_cost_to_opponents(const Entity& player) {
    const std::array<bool, FIELD_TILES> opponents = opponent_tiles(player.number);
    TileGrid cost;
    cost.fill(-1);
    // The way ends where a bomb of the player's would reach an opponent: on the opponent's
    // tile or in line with it within the flame length, up to the first soft block, whose
    // opening is the last dig needed.
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        if (!opponents[i]) continue;
        cost[i] = 0;
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
            Tile t = tile_at(i);
            for (int k = 0; k < player.fire; ++k) {
                t = neighbour(t, dir);
                if (!on_field(t.column, t.row) || (mask_at(t.column, t.row) & OCC_WALL)) break;
                cost[index_of(t)] = 0;
                if (mask_at(t.column, t.row) & OCC_SOFT_BLOCK) break;
            }
        }
    }
    // Outward from the opponents: a tile costs what entering the tile it leads to costs,
    // leaving out bombs, flames and their blasts, which pass long before the way is walked.
    spread_costs(cost, [&](std::size_t i, std::size_t) {
        return opponents[i] ? 1 : dig_step_cost(player, tile_at(i));
    });
    return cost;
}
