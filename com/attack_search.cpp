#include "actors/lists.h"
#include "actors/queries.h"
#include "com/search_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int STAY = 4;
// An opponent is bombed only from a tile whose danger is at most this; what is left of it
// lowers the cost.
constexpr int ATTACK_CALM = 60;

Entity* opponent_on(Tile t, int number) {
    const PlayersOnTile on = players_on_tile(t.column, t.row);
    for (int i = 0; i < on.count; ++i) {
        Entity* p = on.players[static_cast<std::size_t>(i)];
        if (p->number != number) return p;
    }
    return nullptr;
}

// One attack search: the searcher and what the hit tests have answered so far. A test
// depends only on the tile and the step it is made at, so each is made once per search.
struct AttackSearch {
    Searcher s;
    std::array<std::int8_t, FIELD_TILES*(SEARCH_DEPTH + 1)> hits;
};

// Whether a bomb laid from the tile, d steps from now, would hit the opponent: the player
// stands on the tile for the moment of the test.
bool would_hit_from(AttackSearch& a, Tile t, const Entity& opponent, int d) {
    std::int8_t& known =
        a.hits[static_cast<std::size_t>(tile_index(t.column, t.row) * (SEARCH_DEPTH + 1) + d)];
    if (known >= 0) return known == 1;
    Entity& p = *a.s.player;
    const int x = p.x;
    const int y = p.y;
    p.x = t.column * TILE_SIZE;
    p.y = t.row * TILE_SIZE;
    const bool hit = bomb_would_hit(a.s.number, &opponent, d);
    p.x = x;
    p.y = y;
    known = hit ? 1 : 0;
    return hit;
}

// Tiles from here to the nearest other player, dying ones included.
int distance_to_opponents(Tile here, int number) {
    int nearest = FIELD_COLUMNS + FIELD_ROWS;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p->number == number) continue;
        const Tile t = entity_tile(*p);
        nearest = std::min(nearest, std::abs(t.column - here.column) + std::abs(t.row - here.row));
    }
    return nearest;
}

SearchResult attack_from(AttackSearch& a, SearchGrid& grid, Tile here, const SearchResult& in) {
    const Searcher& s = a.s;
    const int d = in.depth + 1;
    // Candidates lie only on opponents' tiles: a walk that cannot reach one in the steps
    // left finds nothing.
    if (d > SEARCH_DEPTH || distance_to_opponents(here, s.number) > SEARCH_DEPTH - d + 1) return {};
    const int open_mask = s.mask & ~OCC_FLAME;
    SearchResult best;
    for (int k = DIR_UP; k <= STAY; ++k) {
        const Tile t = k == STAY ? here : neighbour(here, k);
        const int e = effective_danger(grid, t, s.step_time * d);
        const int g = grid_at(grid, t);
        if (!(g == 0 || g == SEARCH_HERE || g >= SEARCH_PLANNED)) continue;
        if (mask_at(t.column, t.row) & s.mask) continue;
        // Staying is judged by the sides up, left and right.
        const int penalty = three_sides_open(k == STAY ? DIR_UP : k, t.column, t.row, open_mask)
                                ? OPEN_GROUND_COST
                                : 0;
        Entity* floor = floor_at(s, t);
        if (!floor) continue;
        SearchResult candidate = in;
        candidate.first_step = floor;
        candidate.depth = d;
        Entity* opponent = opponent_on(t, s.number);
        if (e <= ATTACK_CALM && opponent && would_hit_from(a, t, *opponent, d)) {
            candidate.cost = penalty + e - ATTACK_CALM;
            candidate.target = opponent;
        } else {
            if (s.step_time * (d + 1) + e >= BURN_TIME) continue;
            SearchResult j = in;
            j.depth = d;
            j.cost = in.cost + penalty + e;
            // Staying searches on from the same cell, one step of time later.
            SearchResult r;
            if (k == STAY) {
                r = attack_from(a, grid, here, j);
            } else {
                const GridStep undo = step_search(grid, here, t, d);
                r = attack_from(a, grid, t, j);
                undo_step(grid, here, t, undo);
            }
            if (!r.first_step) continue;
            candidate.depth = r.depth;
            candidate.cost = r.cost;
            candidate.target = r.target;
        }
        keep_cheapest(best, candidate, s.mood);
    }
    return best;
}

} // namespace

SearchResult search_attack(int number, const SearchGrid& grid, const SearchResult& incoming) {
    AttackSearch a;
    SearchGrid work = grid;
    Tile here;
    if (!make_searcher(number, a.s) || !find_current_cell(work, here)) return {};
    a.hits.fill(-1);
    return attack_from(a, work, here, incoming);
}
