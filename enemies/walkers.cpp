#include "actors/lists.h"
#include "actors/queries.h"
#include "enemies/behaviours.h"
#include "enemies/movement.h"
#include "field/field.h"

#include <cstdlib>

namespace {

constexpr int LASER_INTERVAL = 180;
constexpr int BOMB_SIGHT = 5;

// The first bomb in the enemy's row or column within five tiles, or none.
const Entity* bomb_in_sight(const Entity& enemy) {
    const Tile e = entity_tile(enemy);
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        if (b->removed) continue;
        const Tile t = entity_tile(*b);
        if (t.column != e.column && t.row != e.row) continue;
        if (std::abs(t.column - e.column) <= BOMB_SIGHT && std::abs(t.row - e.row) <= BOMB_SIGHT)
            return b;
    }
    return nullptr;
}

} // namespace

void chase_player(Entity& enemy) {
    chase(enemy, first_player(), false);
}

void laser_walk(Entity& enemy) {
    if (++enemy.scratch[SC_TIMER] > LASER_INTERVAL) {
        fire_at_centre(enemy, PATTERN_LASER);
        enemy.scratch[SC_TIMER] = 0;
    }
    walk_straight(enemy);
}

// Standing on a threatened tile it runs for the nearest safe one; elsewhere it chases the
// first player without stepping into danger.
void chase_avoiding_danger(Entity& enemy) {
    const Tile t = entity_tile(enemy);
    if (danger_at(t.column, t.row) > 0) {
        const Entity* safe = find_safe_tile(t.column, t.row, movement_mask(enemy));
        chase(enemy, safe ? safe : first_player(), false);
        return;
    }
    chase(enemy, first_player(), true);
}

// Walks up to a bomb in sight and swallows it: the bomb never explodes.
void eat_bombs(Entity& enemy) {
    if (const Entity* bomb = bomb_in_sight(enemy))
        chase(enemy, bomb, false);
    else
        walk_straight(enemy);
    const Tile t = entity_tile(enemy);
    if (!(mask_at(t.column, t.row) & OCC_BOMB)) return;
    if (Entity* eaten = find_entity_at(KIND_BOMB, t.row, t.column)) eaten->removed = true;
}
