#include "actors/queries.h"
#include "app/assets.h"
#include "enemies/behaviours.h"
#include "enemies/enemy_types.h"
#include "enemies/movement.h"
#include "field/field.h"
#include "kit/kit.h"

#include <vector>

namespace {

constexpr int SOLID = OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB;

// Puts the enemy on a random tile without a wall, block or bomb; stays put when there is none.
void teleport(Entity& e) {
    std::vector<Tile> free;
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r)
            if (!(mask_at(c, r) & SOLID)) free.push_back({c, r});
    if (free.empty()) return;
    const Tile t = free[static_cast<std::size_t>(kit::random(static_cast<int>(free.size()) - 1))];
    e.x = t.column * TILE_SIZE;
    e.y = t.row * TILE_SIZE;
    play_se(SE_WARP);
}

void become_harmless(Entity& e) {
    e.immune = true;
    e.contact_damage = 0;
}

void become_harmful(Entity& e) {
    e.immune = false;
    e.contact_damage = enemy_type(e.type).contact_damage;
}

// The leap: s pixels along dir, lifted by an arc of height h (32 sideways, 16 up or down).
void place_on_jump_arc(Entity& e) {
    const int s = e.scratch[SC_PROGRESS];
    const bool sideways = e.dir == DIR_LEFT || e.dir == DIR_RIGHT;
    const double h = sideways ? 32.0 : 16.0;
    const int lift = static_cast<int>(h / 16.0 * s - h / 1024.0 * s * s);
    e.x = e.scratch[SC_START_X] + dir_dx(e.dir) * s;
    e.y = e.scratch[SC_START_Y] + dir_dy(e.dir) * s;
    if (sideways)
        e.y -= lift;
    else
        e.x -= lift;
}

bool can_land_two_ahead(const Entity& e) {
    const Tile t = entity_tile(e);
    const int c = t.column + 2 * dir_dx(e.dir);
    const int r = t.row + 2 * dir_dy(e.dir);
    return on_field(c, r) && !tile_blocks(c, r, SOLID);
}

} // namespace

// Walks for 6 to 11 seconds, then vanishes for 6: unhittable and harmless, it warps to a
// random free tile half way through.
void vanish(Entity& e) {
    if (state(e) == 0) {
        if (wait_of(e) == 0) wait_of(e) = (kit::random(5) + 6) * 60;
        if (timer(e) <= wait_of(e) || !on_grid(e)) {
            wander(e);
        } else {
            become_harmless(e);
            state(e) = 1;
            timer(e) = 0;
        }
    } else {
        if (timer(e) == 180) teleport(e);
        if (timer(e) >= 360) {
            become_harmful(e);
            state(e) = timer(e) = 0;
            wait_of(e) = (kit::random(5) + 6) * 60;
        }
    }
    ++timer(e);
    if (state(e) == 1) show_frame(e, ENEMY_GHOST_EX, timer(e) % 15 > 7 ? 4 : (timer(e) / 15) % 4);
}

// Sleeps as a rock until a player comes within 2 tiles, wakes for 2 seconds, walks about 7
// seconds and falls asleep again at a grid point.
void ambush(Entity& e) {
    if (state(e) == 0) {
        timer(e) = 0;
        if (count_players_near(2, &e) >= 1) {
            e.dir = DIR_LEFT;
            wait_of(e) = 120;
            state(e) = 2;
        }
    } else if (state(e) == 2) {
        if (timer(e) > wait_of(e)) {
            wait_of(e) = kit::random(6) + 420;
            state(e) = 1;
            timer(e) = 0;
        }
    } else {
        wander(e);
        if (timer(e) > wait_of(e) && on_grid(e)) {
            e.dir = DIR_UP;
            state(e) = wait_of(e) = timer(e) = 0;
        }
    }
    ++timer(e);
    if (state(e) != 1) show_frame(e, ENEMY_ROCKROCK_EX, (timer(e) % 120) / 30 + e.dir * 4);
}

// Alternates between opaque and faint phases of 2 to 7 seconds; faint is only a look.
void flicker(Entity& e) {
    if (wait_of(e) == 0) wait_of(e) = kit::random(5) * 60 + 120;
    if (timer(e) > wait_of(e)) {
        e.alpha = state(e) == 0 ? 64 : 255;
        state(e) = 1 - state(e);
        wait_of(e) = kit::random(5) * 60 + 120;
        timer(e) = 0;
    }
    wander(e);
    ++timer(e);
}

// Every 5 to 8 seconds of walking it crouches and leaps two tiles ahead, over whatever lies on
// the tile between.
void hop(Entity& e) {
    switch (state(e)) {
    case 0:
        if (wait_of(e) == 0) wait_of(e) = kit::random(180) + 300;
        wander(e);
        if (timer(e) > wait_of(e) && on_grid(e)) {
            if (can_land_two_ahead(e)) {
                state(e) = 1;
                wait_of(e) = 60;
            } else {
                wait_of(e) = kit::random(180) + 300;
            }
            timer(e) = 0;
        }
        break;
    case 1:
        if (timer(e) > 60) {
            become_harmless(e);
            state(e) = 2;
            e.scratch[SC_START_X] = e.x;
            e.scratch[SC_START_Y] = e.y;
            e.scratch[SC_PROGRESS] = timer(e) = 0;
        }
        break;
    case 2:
        place_on_jump_arc(e);
        if (++e.scratch[SC_PROGRESS] > 64) {
            become_harmful(e);
            state(e) = 3;
            wait_of(e) = 60;
            timer(e) = 0;
        }
        break;
    default:
        if (timer(e) > 60) {
            state(e) = timer(e) = 0;
            wait_of(e) = kit::random(180) + 300;
        }
        break;
    }
    ++timer(e);
    if (state(e) == 1 || state(e) == 3) show_frame(e, e.type, e.dir * 4 + 3);
    if (state(e) == 2) show_frame(e, e.type, e.dir * 4 + 1);
}
