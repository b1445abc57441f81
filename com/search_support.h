// What the searches share: the searching player and its masks, grid cells and neighbours,
// the danger a step meets and the choice among candidates.
#pragma once

#include "com/search.h"

struct Searcher {
    Entity* player = nullptr;
    int number = 0;
    int step_time = 0;
    int mood = 0;
    // Walls and fire, plus soft blocks and bombs unless the player passes them.
    int mask = 0;
    // The floor tile of every tile, looked up once per search.
    std::array<Entity*, FIELD_TILES> floors{};
};

// False when the player or its brain is missing.
bool make_searcher(int number, Searcher& out);
// What stops the player's own walking: walls, plus soft blocks and bombs it cannot pass.
int walk_mask(const Entity& player);
// A tile a computer player may step onto now: nothing in the way, no danger and not in
// its own planned blast.
bool tile_is_free(const SearchGrid& overlay, Tile t, int mask);

Tile neighbour(Tile t, int dir);
// The grid value of a tile; 0 off the field.
int grid_at(const SearchGrid& grid, Tile t);
int& grid_cell(SearchGrid& grid, Tile t);
// The tile of the first cell holding SEARCH_HERE, or false when there is none.
bool find_current_cell(const SearchGrid& grid, Tile& out);
// Moves the search from here to the tile, marking here with its depth on the path; the
// returned value undoes it.
struct GridStep {
    int here_value;
    int to_value;
};
GridStep step_search(SearchGrid& grid, Tile here, Tile to, int depth);
void undo_step(SearchGrid& grid, Tile here, Tile to, GridStep undo);
// The danger met on a tile: the map's value plus the time term when threatened, at least
// the planned blast's value - 49 on a tile of the player's own planned bomb.
int effective_danger(const SearchGrid& grid, Tile t, int time_term);
Entity* floor_at(const Searcher& s, Tile t);
// Marks the tiles 1 to length of each arm of a blast cross from a tile, each arm stopping
// before the field's edge, a wall, a soft block or a bomb.
void mark_blast_cross(SearchGrid& grid, Tile from, int length, int value);
// A threatened tile is crossed only when the player is through it before this many frames.
constexpr int BURN_TIME = 180;
// No search chooses a candidate dearer than this.
constexpr int COST_CEILING = 10000;

// Takes the candidate when it is cheaper than the best so far (at most 10000); on equal cost
// an even mood takes the later candidate and an odd mood keeps the earlier.
void keep_cheapest(SearchResult& best, const SearchResult& candidate, int mood);
