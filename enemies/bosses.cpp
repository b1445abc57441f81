#include "actors/lists.h"
#include "actors/queries.h"
#include "enemies/behaviours.h"
#include "enemies/enemy_types.h"
#include "enemies/movement.h"
#include "field/field.h"
#include "field/trig.h"
#include "input/input.h"
#include "kit/kit.h"
#include "ui/texts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int ANY_DISTANCE = FIELD_COLUMNS + FIELD_ROWS;
constexpr int GOLEM_CHARGE_SPEED = 6;
constexpr int GOLEM_JUMP_WAIT = 300;
constexpr double PI = std::numbers::pi;

// ---- golem ----

// A charging golem sets off a bomb and sets fire to a soft block in its way.
void smash_ahead(const Entity& e, int dir) {
    const Tile t = entity_tile(e);
    const int c = t.column + dir_dx(dir);
    const int r = t.row + dir_dy(dir);
    if (!(mask_at(c, r) & (OCC_SOFT_BLOCK | OCC_BOMB))) return;
    if (Entity* bomb = find_entity_at(KIND_BOMB, r, c)) bomb->hp = 0;
    if (Entity* block = find_entity_at(KIND_SOFT_BLOCK, r, c)) block->hp = 0;
}

// The first of players 1 and 2 in line that the golem can charge at: a lone wall right next
// to it in that direction stops it.
bool brace_for_charge(Entity& e) {
    for (int number : {1, 2}) {
        const Entity* p = find_player(number);
        if (!p || p->removed || below_one_hp(*p) || !in_line(e, *p, ANY_DISTANCE)) continue;
        const int t = facing(e, *p);
        const Tile here = entity_tile(e);
        if (mask_at(here.column + dir_dx(t), here.row + dir_dy(t)) == OCC_WALL) continue;
        e.dir = t;
        e.immune = true;
        timer(e) = 0;
        wait_of(e) = 120;
        state(e) = 1;
        return true;
    }
    return false;
}

void golem_walk(Entity& e) {
    int& jump_timer = e.scratch[SC_JUMP_TIMER];
    const int jump_wait = e.scratch[SC_JUMP_WAIT] == 0 ? GOLEM_JUMP_WAIT : e.scratch[SC_JUMP_WAIT];
    if (jump_timer > jump_wait) {
        e.scratch[SC_SAVED_Y] = e.y;
        timer(e) = 0;
        wait_of(e) = 330;
        jump_timer = 0;
        state(e) = 4;
    } else if (!on_grid(e)) {
        ++timer(e);
        ++jump_timer;
    } else {
        brace_for_charge(e);
    }
    if (state(e) == 0) chase(e, first_player(), false);
}

void golem_charge(Entity& e, int dir) {
    smash_ahead(e, dir);
    const MoveResult m = try_move(e.kind, e.x, e.y, dir, GOLEM_CHARGE_SPEED, OCC_WALL);
    if (m.kind == MoveKind::Blocked) {
        state(e) = 3;
        wait_of(e) = 180;
        timer(e) = 0;
        return;
    }
    ++timer(e);
    e.x = m.x;
    e.y = m.y;
}

// Leaps off the top of the screen and lands on the same spot 150 frames later with a quake
// that freezes every player, spraying magma in a cross. True once the jump is over.
bool golem_jump(Entity& e) {
    if (timer(e) > wait_of(e)) {
        input_enable_all();
        timer(e) = e.scratch[SC_JUMP_TIMER] = 0;
        e.scratch[SC_JUMP_WAIT] = GOLEM_JUMP_WAIT;
        state(e) = 0;
        return true;
    }
    if (timer(e) >= 90 && timer(e) < 240) {
        e.immune = true;
        e.contact_damage = 0;
        const int s = timer(e) - 90;
        e.y = e.scratch[SC_SAVED_Y] -
              static_cast<int>(std::floor(12.8 * s - 0.08533333333333333 * s * s));
    }
    if (timer(e) == 240) {
        // The arc is followed up to timer 239, 12 pixels short of the ground: land on the spot.
        e.y = e.scratch[SC_SAVED_Y];
        start_shake(7, 12, 120);
        input_disable_all();
        e.immune = false;
        e.contact_damage = enemy_type(e.type).contact_damage;
        fire_at_tile_centre(e, PATTERN_MAGMA_CROSS);
    }
    ++timer(e);
    return false;
}

int golem_jump_frame(int t) {
    if ((t >= 90 && t <= 105) || (t >= 225 && t <= 239)) return 9;
    if ((t >= 106 && t <= 120) || (t >= 210 && t <= 224)) return 10;
    if (t >= 121 && t <= 209) return 11;
    return 8;
}

// ---- leviathan ----

int swim_speed(int t) {
    return t / 30 < 5 ? std::min(5, t / 30) : std::min(5, (600 - t) / 30);
}

// Turns the diagonal on the first wall of its box that it meets.
void bounce(Entity& e) {
    int& d = e.scratch[SC_SWIM_DIR];
    const bool right = e.x + 31 >= 480;
    const bool bottom = e.y + 31 >= 448;
    const bool left = e.x <= 64;
    const bool top = e.y <= 96;
    int turn = 0;
    switch (d) {
    case 0:
        turn = right ? 1 : bottom ? -1 : 0;
        break;
    case 1:
        turn = bottom ? 1 : left ? -1 : 0;
        break;
    case 2:
        turn = left ? 1 : top ? -1 : 0;
        break;
    default:
        turn = top ? 1 : right ? -1 : 0;
        break;
    }
    d = (d + turn + 4) % 4;
}

void leviathan_swim(Entity& e) {
    if (timer(e) == 0) e.scratch[SC_SWIM_DIR] = kit::random(3);
    if (timer(e) > wait_of(e)) {
        e.angle = 0.0;
        wait_of(e) = kit::random(60) + 300;
        state(e) = timer(e) = 0;
        return;
    }
    const int g = swim_speed(timer(e));
    const double a = (e.scratch[SC_SWIM_DIR] * 90 + 45) * PI / 180.0;
    e.x += static_cast<int>(trig_cos(a) * g);
    e.y += static_cast<int>(trig_sin(a) * g);
    bounce(e);
    ++timer(e);
    e.angle += (g + 1) * (PI / 18.0);
    if (e.angle >= 2.0 * PI) e.angle -= 2.0 * PI;
}

// ---- witch ----

void witch_fly_on(Entity& e) {
    timer(e) = 0;
    wait_of(e) = kit::random(60) + 180;
    state(e) = 0;
    chase(e, first_player(), false);
}

void witch_turn_to_nearest(Entity& e) {
    const Entity* p = nearest_player(&e);
    if (!p) return;
    const int d = direction_toward(e.x, e.y, p->x, p->y);
    if (d != DIR_NONE) e.dir = d;
}

} // namespace

// Hunts the first player and blows tornadoes at any player it lines up with: three abreast,
// or eight in a star once it is down to 2 hit points.
void wind_boss(Entity& e) {
    if (state(e) == 0) {
        Entity* p = on_grid(e) ? player_in_line(e, ANY_DISTANCE, below_one_hp) : nullptr;
        if (p) {
            e.dir = facing(e, *p);
            state(e) = 1;
            wait_of(e) = 60;
            timer(e) = 0;
        } else {
            chase(e, first_player(), false);
        }
    } else if (state(e) == 1) {
        if (timer(e) > wait_of(e)) {
            const bool strong = e.hp > 2;
            fire_at_centre(e, strong ? PATTERN_TORNADO_ROW : PATTERN_TORNADO_STAR);
            wait_of(e) = strong ? 60 : 90;
            state(e) = 2;
            timer(e) = 0;
        }
    } else if (timer(e) > wait_of(e)) {
        state(e) = timer(e) = 0;
    }
    ++timer(e);
    if (state(e) != 0) {
        count_from_one(e.counter, 32);
        show_frame(e, ENEMY_WIND_EX, e.dir * 4 + 1 + (e.counter / 16) % 2);
    }
}

// Walks toward player 1, charges along a row or column at a player it lines up with until it
// hits a wall, stands stunned and vulnerable, and now and then leaps and lands with a quake.
void golem_boss(Entity& e) {
    const int charge_dir = e.dir >= DIR_NONE ? DIR_UP : e.dir;
    switch (state(e)) {
    case 0:
        golem_walk(e);
        break;
    case 1:
        if (timer(e) > wait_of(e)) {
            state(e) = 2;
            timer(e) = 0;
        } else {
            ++timer(e);
        }
        break;
    case 2:
        golem_charge(e, charge_dir);
        break;
    case 3:
        if (timer(e) == 60) e.immune = false;
        if (timer(e) > wait_of(e)) {
            state(e) = timer(e) = 0;
        } else {
            ++timer(e);
        }
        break;
    default:
        if (golem_jump(e)) return;
        break;
    }
    if (state(e) == 1 || state(e) == 2) {
        count_from_one(e.counter, 32);
        show_frame(e, ENEMY_GOLEM_EX, rolling_frame(e.dir, (e.counter % 32) / 8));
    } else if (state(e) == 3) {
        count_from_one(e.counter, 64);
        show_frame(e, ENEMY_GOLEM, (e.counter % 64) / 16);
    } else if (state(e) == 4) {
        show_frame(e, ENEMY_GOLEM_EX, golem_jump_frame(timer(e)));
    }
}

// Hunts the first player for 5 to 6 seconds, then either blows five volleys of bubbles or
// swims a spinning, bouncing diagonal for 10 seconds.
void leviathan_boss(Entity& e) {
    if (wait_of(e) == 0) wait_of(e) = kit::random(60) + 300;
    switch (state(e)) {
    case 0:
        if (timer(e) < wait_of(e)) {
            ++timer(e);
            chase(e, first_player(), false);
        } else {
            timer(e) = 0;
            const bool swim = kit::random(1) == 1;
            state(e) = swim ? 1 : 2;
            wait_of(e) = swim ? 600 : 180;
        }
        break;
    case 2:
        if (timer(e) == 0) {
            fire_at_tile_centre(e, PATTERN_BUBBLE_FAN);
            timer(e) = 1;
        }
        if (timer(e) >= wait_of(e)) {
            wait_of(e) = kit::random(60) + 300;
            state(e) = timer(e) = 0;
        }
        ++timer(e);
        break;
    default:
        leviathan_swim(e);
        break;
    }
    if (state(e) != 0) show_frame(e, e.type, (e.counter % 32) / 8);
}

// Flies after the first player, out of reach of flames, then lands and casts either three
// homing crystals or a freeze that raises crystals over the walls.
void witch_boss(Entity& e) {
    if (wait_of(e) == 0) wait_of(e) = kit::random(60) + 180;
    switch (state(e)) {
    case 0:
        e.immune = true;
        if (timer(e) > wait_of(e)) {
            timer(e) = 0;
            wait_of(e) = 60;
            state(e) = 1;
        } else {
            ++timer(e);
            chase(e, first_player(), false);
        }
        break;
    case 1:
        if (timer(e) <= wait_of(e)) {
            ++timer(e);
        } else {
            timer(e) = 0;
            const bool freeze = kit::random(1) == 1;
            state(e) = freeze ? 3 : 2;
            wait_of(e) = freeze ? 360 : 180;
            e.immune = false;
        }
        break;
    case 2:
        if (timer(e) > wait_of(e)) {
            witch_fly_on(e);
            break;
        }
        if (timer(e) == 0) witch_turn_to_nearest(e);
        if (timer(e) == 90) fire_at_tile_centre(e, PATTERN_CRYSTAL_FAN);
        ++timer(e);
        break;
    default:
        if (timer(e) > wait_of(e)) {
            witch_fly_on(e);
            break;
        }
        if (timer(e) == 120) fire_at_tile_centre(e, PATTERN_CRYSTAL_FREEZE);
        ++timer(e);
        break;
    }
    const int t = timer(e);
    if (state(e) == 1) {
        show_frame(e, ENEMY_WITCH_LANDING, e.dir * 4 + std::min(3, t / 15));
    } else if (state(e) == 2) {
        show_frame(e, ENEMY_WITCH_EX, e.dir * 4 + (t < 75 ? 0 : std::min(3, (t - 75) / 15 + 1)));
    } else if (state(e) == 3) {
        show_frame(e, ENEMY_WITCH_EX3, (t / 32) % 4);
    }
}
