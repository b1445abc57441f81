/*
 * Finds a soft block to bomb by a depth-first walk from the player's cell over a working copy of
 * the search grid. A branch ends when a neighbouring soft block is found, with the bomb laid on
 * the tile the walk stands on. Of the finds, the shallowest wins and a coin breaks ties.
 * step_search and undo_step mark each step and then remove the mark, so each branch starts from
 * the grid as its parent saw it. search_block returns an empty result when no searcher or current
 * cell can be made.
 */
#include "actors/queries.h"
#include "com/search_support.h"
#include "kit/kit.h"

#include <array>

namespace {

// Of the candidates the shallowest; a coin decides between equally shallow ones, heads for
// the first and tails for the last.
SearchResult shallowest_by_coin(const std::array<SearchResult, 4>& found, int count) {
    if (count == 0) return {};
    int least = found[0].depth;
    int ties = 0;
    for (int i = 0; i < count; ++i) {
        const int depth = found[static_cast<std::size_t>(i)].depth;
        if (depth < least) {
            least = depth;
            ties = 0;
        }
        if (depth == least) ++ties;
    }
    // The coin is drawn only when there is a tie. For depths 3, 2, 2: least drops to 2 at index 1
    // and ties ends at 2. A 1 from kit::random(1) stops at index 1; any other result keeps the
    // last, index 2.
    const bool first = ties > 1 && kit::random(1) == 1;
    SearchResult best;
    for (int i = 0; i < count; ++i) {
        const SearchResult& c = found[static_cast<std::size_t>(i)];
        if (c.depth != least) continue;
        best = c;
        if (first) break;
    }
    return best;
}

SearchResult block_from(const Searcher& s, SearchGrid& grid, Tile here, const SearchResult& in) {
    const int d = in.depth;
    // Past SEARCH_DEPTH the branch returns an empty result, whose null first_step the caller
    // treats as nothing found.
    if (d > SEARCH_DEPTH) return {};
    // Soft blocks do not stop this search: they are what it looks for.
    const int mask = s.mask & ~OCC_SOFT_BLOCK;
    std::array<SearchResult, 4> found{};
    int count = 0;
    for (int k = DIR_UP; k <= DIR_RIGHT; ++k) {
        const Tile t = neighbour(here, k);
        const std::int32_t o = mask_at(t.column, t.row);
        const int g = grid_at(grid, t);
        if (!(g == 0 || g >= SEARCH_PLANNED) || (o & mask)) continue;
        // Only tiles with no danger at this moment are used, either as a step or as the block
        // beside one.
        if (effective_danger(grid, t, 0) != 0) continue;
        SearchResult candidate = in;
        if (o & OCC_SOFT_BLOCK) {
            // The bomb goes down where the player stands now.
            candidate.first_step = floor_at(s, here);
            // If no floor lies under the player, first_step is null and the candidate is dropped
            // by the check below.
            candidate.target = find_entity_at(KIND_SOFT_BLOCK, t.row, t.column);
        } else {
            candidate.first_step = floor_at(s, t);
            if (!candidate.first_step) continue;
            SearchResult j = in;
            j.depth = d + 1;
            // The step is marked at depth d + 1 and removed after the recursion, so the other
            // directions search an unchanged grid.
            const GridStep undo = step_search(grid, here, t, d + 1);
            const SearchResult r = block_from(s, grid, t, j);
            undo_step(grid, here, t, undo);
            if (!r.first_step) continue;
            candidate.depth = r.depth;
            candidate.cost = r.cost;
            candidate.target = r.target;
        }
        // There is one candidate at most per direction, so four slots always suffice.
        if (candidate.first_step) found[static_cast<std::size_t>(count++)] = candidate;
    }
    return shallowest_by_coin(found, count);
}

} // namespace

SearchResult search_block(int number, const SearchGrid& grid, const SearchResult& incoming) {
    Searcher s;
    SearchGrid work = grid;
    Tile here;
    if (!make_searcher(number, s) || !find_current_cell(work, here)) return {};
    return block_from(s, work, here, incoming);
}
