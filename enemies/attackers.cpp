#include "enemies/behaviours.h"
#include "enemies/enemy_types.h"
#include "enemies/movement.h"
#include "field/field.h"
#include "kit/kit.h"

#include <algorithm>

namespace {

constexpr int ANY_DISTANCE = FIELD_COLUMNS + FIELD_ROWS;

// The lit-fuse picture: the ex sheet of a bomb enemy (an ex type shows its own).
int fuse_sheet(int type) {
    switch (type) {
    case ENEMY_BOMBOM:
        return ENEMY_BOMBOM_EX;
    case ENEMY_RED_BOMBOM:
        return ENEMY_RED_BOMBOM_EX;
    default:
        return type;
    }
}

bool tile_ahead_free(const Entity& e, int blockers) {
    const Tile t = entity_tile(e);
    const int c = t.column + dir_dx(e.dir);
    const int r = t.row + dir_dy(e.dir);
    return on_field(c, r) && !(mask_at(c, r) & blockers);
}

} // namespace

// Walks 8 to 13 seconds, then fuses for 2 seconds, blasts a cross of reach 3 that it survives
// and waits 3 seconds before walking again.
void self_destruct(Entity& e) {
    int& walk_time = e.scratch[SC_WALK_TIME];
    int& fuse = e.scratch[SC_FUSE];
    int& boom = e.scratch[SC_BOOM];
    if (walk_time <= 0) walk_time = (kit::random(5) + 8) * 60;
    if (++timer(e) <= walk_time || !on_grid(e)) {
        wander(e);
        return;
    }
    e.immune = true;
    show_frame(e, fuse_sheet(e.type), 0);
    if (++fuse <= 120) return;
    if (++boom == 1) explode_enemy(e, 3, e.type == ENEMY_RED_BOMBOM);
    if (boom > 180) {
        walk_time = (kit::random(5) + 8) * 60;
        timer(e) = fuse = boom = 0;
        e.immune = false;
    }
}

// Wanders, then stands crackling for 3 seconds and looses sparks in a cross 1 second in.
void shock_burst(Entity& e) {
    int& burst = e.scratch[SC_BURST];
    if (wait_of(e) <= 0) wait_of(e) = (kit::random(5) + 8) * 60;
    if (++timer(e) <= wait_of(e) || !on_grid(e)) {
        wander(e);
        return;
    }
    if (++burst == 60)
        for (int i = 0; i < 4; ++i) fire_at_centre(e, PATTERN_SPARK_CROSS);
    if (burst >= 180) {
        burst = timer(e) = 0;
        wait_of(e) = (kit::random(5) + 8) * 60;
    }
    show_frame(e, ENEMY_KURAGERU_EX, (burst / 15) % 4);
}

// Throws a spear at a player anywhere in its row or column, unless a bomb or the field's edge
// is right in front of it.
void throw_spear(Entity& e) {
    if (state(e) == 0) {
        Entity* p = on_grid(e) ? player_in_line(e, ANY_DISTANCE, below_one_hp) : nullptr;
        if (p) {
            e.dir = facing(e, *p);
            state(e) = 1;
            wait_of(e) = 180;
            timer(e) = 0;
        } else {
            wander(e);
        }
    } else {
        if (timer(e) == 90 && tile_ahead_free(e, OCC_BOMB)) fire_at_centre(e, PATTERN_SPEAR);
        if (timer(e) > 180) state(e) = wait_of(e) = timer(e) = 0;
    }
    ++timer(e);
    if (state(e) == 1) {
        const int f = timer(e) <= 90 ? 0 : std::min(3, (timer(e) - 90) / 7);
        show_frame(e, ENEMY_MERMAN_EX, e.dir * 4 + f);
    }
}

// Growls for a second at a player in line within 5 tiles, then dashes up to 5 tiles.
void charge(Entity& e) {
    int& distance = e.scratch[SC_DISTANCE];
    if (wait_of(e) == 0) wait_of(e) = 60;
    if (state(e) == 0) {
        Entity* p = on_grid(e) ? player_in_line(e, 5, hp_minus_one) : nullptr;
        if (p) {
            e.dir = facing(e, *p);
            state(e) = 1;
            timer(e) = 0;
        } else {
            wander(e);
        }
    } else if (state(e) == 1) {
        if (timer(e) > wait_of(e)) {
            state(e) = 2;
            distance = timer(e) = wait_of(e) = 0;
        }
    } else {
        if (tile_ahead_free(e, OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB)) {
            e.x += dir_dx(e.dir) * 5;
            e.y += dir_dy(e.dir) * 5;
        }
        distance += 5;
        if (distance > 160) state(e) = timer(e) = wait_of(e) = 0;
    }
    ++timer(e);
    if (state(e) != 0) {
        count_from_one(e.counter, 32);
        const int f = state(e) == 1 ? 3 : (e.counter / 4) % 4;
        show_frame(e, e.type, e.dir * 4 + f);
    }
}

// Winds up for a second at a player in line within 3 tiles, then blows a stream of snowballs.
void blizzard(Entity& e) {
    if (wait_of(e) == 0) wait_of(e) = 60;
    if (state(e) == 0) {
        Entity* p =
            timer(e) > wait_of(e) && on_grid(e) ? player_in_line(e, 3, hp_minus_one) : nullptr;
        if (p) {
            e.dir = facing(e, *p);
            state(e) = 1;
            wait_of(e) = 60;
            timer(e) = 0;
        } else {
            wander(e);
        }
    } else if (state(e) == 1) {
        if (timer(e) > wait_of(e)) {
            fire_at_centre(e, PATTERN_SNOW_STREAM);
            state(e) = 2;
            wait_of(e) = 180;
            timer(e) = 0;
        }
    } else if (timer(e) > wait_of(e)) {
        state(e) = 0;
        wait_of(e) = 60;
        timer(e) = 0;
    }
    ++timer(e);
    if (state(e) != 0) {
        count_from_zero(e.counter, 32);
        show_frame(e, ENEMY_SNOWMAN_EX, e.dir * 4 + e.counter / 8);
    }
}

// Chases the first player; every 7 to 14 seconds it stops, faces down and fires a cross of
// fireballs.
void cross_fire(Entity& e) {
    if (wait_of(e) == 0) wait_of(e) = kit::random(420) + 420;
    if (state(e) == 0) {
        chase(e, first_player(), false);
        if (timer(e) > wait_of(e) && on_grid(e)) {
            e.dir = DIR_DOWN;
            wait_of(e) = 120;
            state(e) = 1;
            timer(e) = 0;
        }
    } else if (state(e) == 1) {
        if (timer(e) > 120) {
            fire_at_centre(e, PATTERN_FIRE_CROSS);
            wait_of(e) = 180;
            state(e) = 2;
            timer(e) = 0;
        }
    } else if (timer(e) > 180) {
        wait_of(e) = kit::random(420) + 420;
        state(e) = 0;
        timer(e) = 0;
    }
    ++timer(e);
    if (state(e) != 0) {
        count_from_one(e.counter, 32);
        show_frame(e, ENEMY_GUARD_KNIGHT_EX, e.dir * 4 + 1 + (e.counter / 16) % 2);
    }
}
