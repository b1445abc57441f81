/*
 * Helpers shared by the depth-first searches: a Searcher snapshot of the player, reads and tests
 * on the search grid, and paired step and undo marks that move the SEARCH_HERE cell forward and
 * back. Each step_search must be undone with undo_step in reverse order, so the grid returns to
 * its state before that step.
 */
#include "com/search_support.h"

#include "actors/entity.h"
#include "actors/lists.h"
#include "actors/queries.h"

bool make_searcher(int number, Searcher& out) {
    Entity* player = find_player(number);
    const Entity* brain = find_com_brain(number);
    if (!player || !brain) return false;
    out.player = player;
    out.number = number;
    out.step_time = step_time(*player);
    out.mood = brain->brain.mood;
    // Flames block walking as well as whatever blocks this player.
    out.mask = walk_mask(*player) | OCC_FLAME;
    out.floors.fill(nullptr);
    // The first floor of the list on each tile, as find_entity_at would give it.
    for (Entity* f = entity_list(LIST_FLOORS).head; f; f = f->next) {
        if (f->removed) continue;
        Entity*& slot = out.floors[static_cast<std::size_t>(
            tile_index(entity_tile(*f).column, entity_tile(*f).row))];
        if (!slot) slot = f;
    }
    return true;
}

int walk_mask(const Entity& player) {
    int mask = OCC_WALL;
    if (!player.pass_block) mask |= OCC_SOFT_BLOCK;
    if (!player.pass_bomb) mask |= OCC_BOMB;
    return mask;
}

bool tile_is_free(const SearchGrid& overlay, Tile t, int mask) {
    // Free only when unblocked, without danger, and at grid 0, so it is not on the path, not the
    // current cell and not in the planned blast.
    return !(mask_at(t.column, t.row) & mask) && danger_at(t.column, t.row) <= 0 &&
           grid_at(overlay, t) == 0;
}

Tile neighbour(Tile t, int dir) {
    return {t.column + dir_dx(dir), t.row + dir_dy(dir)};
}

// Off the field reads as 0; grid_cell below has no such check.
int grid_at(const SearchGrid& grid, Tile t) {
    return on_field(t.column, t.row) ? grid[static_cast<std::size_t>(tile_index(t.column, t.row))]
                                     : 0;
}

int& grid_cell(SearchGrid& grid, Tile t) {
    return grid[static_cast<std::size_t>(tile_index(t.column, t.row))];
}

bool find_current_cell(const SearchGrid& grid, Tile& out) {
    for (int i = 0; i < FIELD_TILES; ++i) {
        if (grid[static_cast<std::size_t>(i)] != SEARCH_HERE) continue;
        // Indices are column-major, so the column is i / FIELD_ROWS and the row is i % FIELD_ROWS.
        out = {i / FIELD_ROWS, i % FIELD_ROWS};
        return true;
    }
    return false;
}

int effective_danger(const SearchGrid& grid, Tile t, int time_term) {
    int e = danger_at(t.column, t.row);
    if (e > 0) e += time_term;
    const int g = grid_at(grid, t);
    // A planned-blast cell holds danger + 50, so g - 49 is that danger + 1, and the larger value
    // wins: danger 3 with time_term 2 gives 5, which beats 4 from a cell of 53.
    if (g >= SEARCH_PLANNED && g - (SEARCH_PLANNED - 1) > e) e = g - (SEARCH_PLANNED - 1);
    return e;
}

Entity* floor_at(const Searcher& s, Tile t) {
    return on_field(t.column, t.row)
               ? s.floors[static_cast<std::size_t>(tile_index(t.column, t.row))]
               : nullptr;
}

GridStep step_search(SearchGrid& grid, Tile here, Tile to, int depth) {
    const GridStep undo{grid_cell(grid, here), grid_cell(grid, to)};
    // The tile left keeps its path depth, so it is no longer free and the path cannot loop back
    // onto it.
    grid_cell(grid, here) = depth;
    grid_cell(grid, to) = SEARCH_HERE;
    return undo;
}

void undo_step(SearchGrid& grid, Tile here, Tile to, GridStep undo) {
    grid_cell(grid, to) = undo.to_value;
    grid_cell(grid, here) = undo.here_value;
}

void mark_blast_cross(SearchGrid& grid, Tile from, int length, int value) {
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        Tile t = from;
        for (int i = 1; i <= length; ++i) {
            t = neighbour(t, dir);
            // A wall, soft block or bomb stops the flame and is not marked itself; the centre tile
            // is never marked.
            if (mask_at(t.column, t.row) & (OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB)) break;
            grid_cell(grid, t) = value;
        }
    }
}

void keep_cheapest(SearchResult& best, const SearchResult& candidate, int mood) {
    if (!candidate.first_step || candidate.cost > COST_CEILING) return;
    // On equal cost, an even mood takes the new candidate and an odd mood keeps the one found
    // first.
    const bool take = !best.first_step || candidate.cost < best.cost ||
                      (candidate.cost == best.cost && mood % 2 == 0);
    if (take) best = candidate;
}
