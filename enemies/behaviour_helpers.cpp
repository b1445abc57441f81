/*
 * Shared pieces the enemy behaviours call: starting a shot at the enemy's centre or its tile's
 * centre, finding and facing a player in the enemy's row or column, explosions that credit nobody,
 * and looping frame counters. player_in_line joins in_line with a filter such as below_one_hp to
 * choose a target.
 */
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/shot_patterns.h"
#include "app/assets.h"
#include "enemies/behaviours.h"
#include "field/field.h"

#include <cstdlib>

namespace {

// Fixes the order in which players are checked, so player 1 wins when both are in line.
constexpr int LINE_PLAYERS[] = {1, 2};

} // namespace

void fire_at_centre(Entity& enemy, int pattern) {
    start_shot_pattern(pattern, enemy, enemy.x + 16, enemy.y + 16);
}

void fire_at_tile_centre(Entity& enemy, int pattern) {
    const Tile t = entity_tile(enemy);
    start_shot_pattern(pattern, enemy, t.column * TILE_SIZE + 16, t.row * TILE_SIZE + 16);
}

Entity* first_player() {
    for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (!p->removed) return p;
    return nullptr;
}

bool in_line(const Entity& enemy, const Entity& player, int reach) {
    const Tile e = entity_tile(enemy);
    const Tile p = entity_tile(player);
    if (p.column == e.column) return std::abs(p.row - e.row) <= reach;
    if (p.row == e.row) return std::abs(p.column - e.column) <= reach;
    return false;
}

int facing(const Entity& enemy, const Entity& player) {
    const Tile e = entity_tile(enemy);
    const Tile p = entity_tile(player);
    if (p.column == e.column) return p.row < e.row ? DIR_UP : DIR_DOWN;
    // Any player off the enemy's column is taken as left or right, so callers must first check
    // in_line.
    return p.column < e.column ? DIR_LEFT : DIR_RIGHT;
}

Entity* player_in_line(const Entity& enemy, int reach, bool (*ignored)(const Entity&)) {
    for (int number : LINE_PLAYERS) {
        Entity* p = find_player(number);
        if (!p || p->removed || ignored(*p)) continue;
        if (in_line(enemy, *p, reach)) return p;
    }
    return nullptr;
}

bool below_one_hp(const Entity& player) {
    return player.hp < 1;
}

bool hp_minus_one(const Entity& player) {
    return player.hp == -1;
}

void explode_enemy(Entity& enemy, int flame_length, bool pierce) {
    enemy.bomb_owner = 0;
    enemy.flame_length = flame_length;
    enemy.pierce = pierce;
    explode(enemy);
    play_se(SE_EXPLODE);
}

void count_from_one(int& counter, int cycle) {
    // With a cycle of 32, a counter at 32 goes to 1 and one at 0 goes to 1, so 0 only ever appears
    // at the start.
    counter = counter % cycle + 1;
}

void count_from_zero(int& counter, int cycle) {
    // With a cycle of 32, 31 wraps to 0.
    counter = (counter + 1) % cycle;
}

// Frames 0 to 3 are row 0 and 4 to 7 are row 1; going down, f = 0 gives 3 and going right, f = 0
// gives 7, so those directions roll backward.
int rolling_frame(int dir, int f) {
    switch (dir) {
    case DIR_LEFT:
        return f + 4;
    case DIR_DOWN:
        return 3 - f;
    case DIR_RIGHT:
        return 7 - f;
    default:
        return f;
    }
}
