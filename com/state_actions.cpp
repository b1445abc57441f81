/*
 * The actions a computer player takes in each decision state. Each one looks up the player and its
 * brain, runs a search or picks a target, and then either returns a direction or queues walk and
 * bomb commands. Searches start from the brain's planned-blast overlay, with the player's tile
 * marked SEARCH_HERE. A direction becomes a command as CMD_WALK_UP plus the direction.
 */
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/search_support.h"
#include "kit/kit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The nearest other player still standing; of equally near ones the later in the list.
Entity* nearest_opponent(const Entity& player) {
    const Tile own = entity_tile(player);
    int best_dc = FIELD_COLUMNS;
    int best_dr = FIELD_ROWS;
    Entity* best = nullptr;
    for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p == &player || p->hp <= 0) continue;
        const Tile t = entity_tile(*p);
        const int dc = std::abs(t.column - own.column);
        const int dr = std::abs(t.row - own.row);
        // A player replaces the best only when neither its column nor its row distance is larger.
        // With a best of dc 2 and dr 5, a player at dc 3 and dr 0 is not taken. The starting
        // bounds let the first standing player through.
        if (dc <= best_dc && dr <= best_dr) {
            best = p;
            best_dc = dc;
            best_dr = dr;
        }
    }
    return best;
}

} // namespace

Mind mind_of(int number) {
    Mind m{find_player(number), find_com_brain(number)};
    // Returns an empty Mind when either part is missing, so callers need to check only m.player.
    if (!m.player || !m.brain) return {};
    return m;
}

int bombs_laid_by(int number) {
    int n = 0;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (b->bomb_owner == number && !b->removed) ++n;
    return n;
}

bool bomb_queued(const ComBrain& b) {
    // Only the first queue_length entries are live commands.
    const auto end = b.queue.begin() + b.queue_length;
    return std::find(b.queue.begin(), end, CMD_BOMB) != end;
}

SearchGrid search_start(const Entity& player, const Entity& brain) {
    SearchGrid grid = planned_blast_overlay(brain);
    grid_cell(grid, entity_tile(player)) = SEARCH_HERE;
    return grid;
}

int walk_direction(const Entity& player, const Entity* step) {
    if (!step) return COM_NO_ACTION;
    const int dir = direction_toward(player.x, player.y, step->x, step->y);
    // Any result outside DIR_UP to DIR_RIGHT means no move.
    return dir >= DIR_UP && dir <= DIR_RIGHT ? dir : COM_NO_ACTION;
}

bool enqueue_walk(int number, const Entity& player, const Entity* step) {
    const int dir = walk_direction(player, step);
    if (dir == COM_NO_ACTION) return false;
    // The walk commands must follow the same order as the directions for this sum to pick the
    // right one.
    com_enqueue(number, CMD_WALK_UP + dir);
    return true;
}

int com_act_flee(int number) {
    const Entity* player = find_player(number);
    if (!player) return COM_NO_ACTION;
    return walk_direction(*player, find_escape(number, 0, 0));
}

int com_act_item(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return COM_NO_ACTION;
    return walk_direction(*m.player,
                          search_item(number, search_start(*m.player, *m.brain), 0).first_step);
}

void com_act_far(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const Entity* target = nearest_opponent(*m.player);
    if (!target) return;
    // A bomb that would hit the target from here is queued instead of a walk.
    if (bomb_would_hit(number, target, 0)) {
        com_enqueue(number, CMD_BOMB);
        return;
    }
    enqueue_walk(number, *m.player, next_waypoint(*m.player, *target));
}

void com_act_near(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const SearchResult r = search_attack(number, search_start(*m.player, *m.brain), SearchResult{});
    if (!r.first_step) return;
    // Bombs only when the search named a target; otherwise the player just walks the first step of
    // the path.
    if (r.target && bomb_would_hit(number, r.target, 0)) {
        com_enqueue(number, CMD_BOMB);
        return;
    }
    enqueue_walk(number, *m.player, r.first_step);
}

void com_random_step(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const SearchGrid overlay = planned_blast_overlay(*m.brain);
    const int mask = walk_mask(*m.player);
    const Tile here = entity_tile(*m.player);
    int free_dirs[4] = {};
    int count = 0;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir)
        if (tile_is_free(overlay, neighbour(here, dir), mask)) free_dirs[count++] = dir;
    // Picks one of the free directions at random; nothing is queued when all four are blocked.
    if (count > 0) com_enqueue(number, CMD_WALK_UP + free_dirs[kit::random(count - 1)]);
}

void com_act_blocks(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const SearchResult r = search_block(number, search_start(*m.player, *m.brain), SearchResult{});
    if (!r.first_step) return;
    enqueue_walk(number, *m.player, r.first_step);
    // Unlike com_act_near, the walk is queued first and the bomb goes in behind it.
    if (r.target && bomb_would_hit(number, r.target, 0)) com_enqueue(number, CMD_BOMB);
}
