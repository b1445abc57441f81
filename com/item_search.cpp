/*
 * Finds the shallowest item reachable from the player's tile by a depth-first walk over unmarked,
 * passable, undangerous floor. It returns the floor of the first step and the item's depth. Each
 * step is marked in a working grid and undone afterwards, so a path never crosses itself.
 */
#include "com/search_support.h"

namespace {

SearchResult item_from(const Searcher& s, SearchGrid& grid, Tile here, int d) {
    if (d > SEARCH_DEPTH) return {};
    SearchResult best;
    for (int k = DIR_UP; k <= DIR_RIGHT; ++k) {
        const Tile t = neighbour(here, k);
        const std::int32_t o = mask_at(t.column, t.row);
        if (grid_at(grid, t) != 0 || (o & s.mask) || effective_danger(grid, t, 0) != 0) continue;
        SearchResult candidate;
        candidate.first_step = floor_at(s, t);
        if (!candidate.first_step) continue;
        candidate.depth = d;
        // A tile without an item counts only if an item lies beyond it, and it takes that item's
        // depth.
        if (!(o & OCC_ITEM)) {
            const GridStep undo = step_search(grid, here, t, d + 1);
            const SearchResult r = item_from(s, grid, t, d + 1);
            undo_step(grid, here, t, undo);
            if (!r.first_step) continue;
            candidate.depth = r.depth;
        }
        // The shallowest wins; the first of equally shallow ones.
        if (!best.first_step || candidate.depth < best.depth) best = candidate;
    }
    return best;
}

} // namespace

SearchResult search_item(int number, const SearchGrid& grid, int depth) {
    Searcher s;
    // The walk marks tiles as it goes, so it works on a copy and leaves the caller's grid
    // unchanged.
    SearchGrid work = grid;
    Tile here;
    if (!make_searcher(number, s) || !find_current_cell(work, here)) return {};
    return item_from(s, work, here, depth);
}
