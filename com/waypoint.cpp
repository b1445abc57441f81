#include "actors/queries.h"
#include "com/search_support.h"
#include "kit/kit.h"

// The next tile toward a far target: straight at it when free, else on along the way the
// player faces, else to a random side, else to the other side.
Entity* next_waypoint(const Entity& player, const Entity& target) {
    const Entity* brain = find_com_brain(player.number);
    if (!brain) return nullptr;
    const SearchGrid overlay = planned_blast_overlay(*brain);
    const int mask = walk_mask(player);
    const Tile here = entity_tile(player);
    auto free_toward = [&](int dir) { return tile_is_free(overlay, neighbour(here, dir), mask); };
    int f = direction_toward(player.x, player.y, target.x, target.y);
    if (!free_toward(f)) {
        if (free_toward(player.dir)) {
            f = player.dir;
        } else {
            f = kit::random(1) == 1 ? (f + 1) % 4 : (f + 3) % 4;
            if (!free_toward(f)) {
                f = (f + 2) % 4;
                if (!free_toward(f)) return nullptr;
            }
        }
    }
    if (f == DIR_NONE) return nullptr;
    const Tile next = neighbour(here, f);
    return find_entity_at(KIND_FLOOR, next.row, next.column);
}
