#include "actors/entity.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/search_support.h"

#include <algorithm>

namespace {

constexpr int BOMB_MOVE_STEPS = 3;

// The direction from the player's tile to a tile beside it, or DIR_NONE.
int direction_beside(Tile from, Tile to) {
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir)
        if (neighbour(from, dir) == to) return dir;
    return DIR_NONE;
}

// Costs only grow along a path, so a way dearer than the bound, the cheapest way already
// found at this or an outer step, can change no choice and is not followed.
SearchResult escape_from(const Searcher& s, SearchGrid& grid, Tile here, const SearchResult& in,
                         int bound) {
    const int d = in.depth + 1;
    if (d > SEARCH_DEPTH) return {};
    const Tile own = entity_tile(*s.player);
    int mask = s.mask;
    SearchResult best;
    for (int k = DIR_UP; k <= DIR_RIGHT; ++k) {
        const Tile t = neighbour(here, k);
        const std::int32_t o = mask_at(t.column, t.row);
        const int e = effective_danger(grid, t, s.step_time * d);
        const int g = grid_at(grid, t);
        SearchResult j = in;
        j.depth = d;
        int penalty = 0;
        // A bomb in the way may be kicked or punched aside, at the price of three steps.
        if ((o & OCC_BOMB) && !in.no_bomb_moves) {
            if (s.player->kick && can_kick_bomb(k, t.column, t.row)) {
                mask &= ~OCC_BOMB;
                penalty = BOMB_MOVE_STEPS * s.step_time;
            } else if (s.player->punch && g == 0 && can_punch_bomb(k, t.column, t.row)) {
                mask &= ~OCC_BOMB;
                penalty = BOMB_MOVE_STEPS * s.step_time;
                const int punch = direction_beside(own, t);
                if (punch != DIR_NONE) j.punch_dir = punch;
            }
        }
        if (!(g == 0 || g >= SEARCH_PLANNED) || (o & mask)) continue;
        if (three_sides_open(k, t.column, t.row, mask & ~OCC_FLAME)) penalty += OPEN_GROUND_COST;
        Entity* floor = floor_at(s, t);
        if (!floor) continue;
        SearchResult candidate = j;
        candidate.first_step = floor;
        if (e == 0) {
            candidate.cost = in.cost + penalty;
        } else {
            // Through a threatened tile only when the player can be past it before it burns.
            if (s.step_time * (d + 1) + e >= BURN_TIME) continue;
            j.cost = in.cost + penalty + e;
            const int nearer = best.first_step ? std::min(bound, best.cost) : bound;
            if (j.cost > nearer) continue;
            const GridStep undo = step_search(grid, here, t, d);
            const SearchResult r = escape_from(s, grid, t, j, nearer);
            undo_step(grid, here, t, undo);
            if (!r.first_step) continue;
            candidate.depth = r.depth;
            candidate.cost = r.cost;
            candidate.punch_dir = r.punch_dir;
        }
        keep_cheapest(best, candidate, s.mood);
    }
    return best;
}

} // namespace

SearchResult search_escape(int number, const SearchGrid& grid, const SearchResult& incoming) {
    Searcher s;
    SearchGrid work = grid;
    Tile here;
    if (!make_searcher(number, s) || !find_current_cell(work, here)) return {};
    return escape_from(s, work, here, incoming, COST_CEILING);
}

Entity* find_escape(int number, int range, int delay) {
    Searcher s;
    if (!make_searcher(number, s)) return nullptr;
    const Tile own = entity_tile(*s.player);
    SearchGrid grid{};
    grid_cell(grid, own) = SEARCH_HERE;
    SearchResult start;
    if (range > 0) {
        int d = danger_at(own.column, own.row);
        if (d > 0) d += delay * s.step_time;
        mark_blast_cross(grid, own, range, d + SEARCH_PLANNED);
        start.no_bomb_moves = true;
    }
    const SearchResult r = escape_from(s, grid, own, start, COST_CEILING);
    if (!r.first_step) return nullptr;
    if (r.punch_dir >= DIR_UP && r.punch_dir <= DIR_RIGHT) {
        com_enqueue(number, CMD_FACE_UP + r.punch_dir);
        com_enqueue(number, CMD_PUNCH);
    }
    return r.first_step;
}
