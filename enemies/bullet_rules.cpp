#include "actors/lists.h"
#include "actors/queries.h"
#include "enemies/bullets.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/trig.h"
#include "kit/kit.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TURN = 2.0 * PI;

void step_along_heading(Entity& b, int distance) {
    b.fx += distance * trig_cos(b.heading);
    b.fy += distance * trig_sin(b.heading);
    b.travelled += distance;
}

// The default animation: the counter runs 0 to 31 and each frame shows for `ticks` of it.
void animate(Entity& b, int ticks) {
    b.counter = (b.counter + 1) % 32;
    show_bullet_frame(b, b.counter / ticks);
}

Tile current_tile(const Entity& b) {
    return {static_cast<int>(std::floor(b.fx / TILE_SIZE)),
            static_cast<int>(std::floor(b.fy / TILE_SIZE))};
}

double wrap_turn(double a) {
    if (a >= TURN) return a - TURN;
    if (a < 0.0) return a + TURN;
    return a;
}

// The nearest player seen from the crystal's own tile, or none.
const Entity* crystal_target(const Entity& b) {
    const Tile t = current_tile(b);
    Entity probe;
    probe.x = t.column * TILE_SIZE;
    probe.y = t.row * TILE_SIZE;
    return nearest_player(&probe);
}

void steer_toward_target(Entity& b) {
    const Entity* target = crystal_target(b);
    double bearing = target ? trig_atan2(target->y - b.fy, target->x - b.fx) : 0.0;
    if (bearing < 0.0) bearing += TURN;
    double h = b.heading + bearing;
    double l = b.heading - bearing;
    if (h > TURN) h -= TURN;
    if (l < 0.0) l += TURN;
    if (h < l)
        b.heading += PI / 12.0;
    else if (h > l)
        b.heading -= PI / 12.0;
    b.heading = wrap_turn(b.heading);
}

} // namespace

void fly_straight(Entity& b) {
    step_along_heading(b, b.speed);
    show_bullet_frame(b, 0);
}

void fly_straight_animated(Entity& b) {
    step_along_heading(b, b.speed);
    animate(b, 8);
}

// A snowball that reaches a bomb buries it: the bomb never explodes and a soft block without
// an item stands in its place.
void roll_snowball(Entity& b) {
    fly_straight_animated(b);
    const Tile t = current_tile(b);
    if (!(mask_at(t.column, t.row) & OCC_BOMB)) return;
    Entity* bomb = find_entity_at(KIND_BOMB, t.row, t.column);
    if (!bomb) return;
    bomb->removed = true;
    create_soft_block(t.column, t.row);
}

// A fireball bursts on a soft block, item or bomb, and damages it when it stands there alone.
void fly_fireball(Entity& b) {
    fly_straight(b);
    const Tile t = current_tile(b);
    const std::int32_t occupancy = mask_at(t.column, t.row);
    if (!(occupancy & (OCC_SOFT_BLOCK | OCC_ITEM | OCC_BOMB))) return;
    b.dead = true;
    if (occupancy == OCC_SOFT_BLOCK) {
        if (Entity* block = find_entity_at(KIND_SOFT_BLOCK, t.row, t.column)) damage_entity(*block);
    } else if (occupancy == OCC_ITEM) {
        if (Entity* item = find_entity_at(KIND_ITEM, t.row, t.column)) damage_entity(*item);
    } else if (occupancy == OCC_BOMB) {
        if (Entity* bomb = find_entity_at(KIND_BOMB, t.row, t.column)) damage_bomb(*bomb);
    }
}

// Flies one tile, pauses, then flies on for good.
void fly_in_bursts(Entity& b) {
    if (b.counter < 32 / b.speed || b.counter > 60) step_along_heading(b, b.speed);
    ++b.counter;
    show_bullet_frame(b, (b.counter % 32) / 8);
}

// Hangs for its wait, shakes for 2 seconds, then rolls down the screen.
void drop_log(Entity& b) {
    int& state = b.scratch[BULLET_STATE];
    int& timer = b.scratch[BULLET_TIMER];
    int& limit = b.scratch[BULLET_LIMIT];
    if (state == 0 && timer > limit) {
        state = 1;
        timer = 0;
        limit = 120;
    } else if (state == 1 && timer > 120) {
        state = 2;
        timer = 0;
    } else if (state == 2) {
        b.travelled += b.speed;
        b.tip_y += b.speed;
    }
    ++timer;
    b.counter = (b.counter + 1) % 32;
    const int frame = state == 0 ? 0 : state == 1 ? b.counter / 16 : b.counter / 8;
    show_bullet_frame(b, frame);
}

void slide_avalanche(Entity& b) {
    b.travelled += b.speed;
    b.tip_y += b.speed;
    animate(b, 8);
}

// Turns clockwise about its pivot by one degree a frame, a full turn every 360 frames.
void sweep_laser(Entity& b) {
    const double a = b.counter * PI / 180.0;
    b.heading = b.base_heading + a;
    const double dx = b.tip0_x - b.pivot_x;
    const double dy = b.tip0_y - b.pivot_y;
    b.tip_x = b.pivot_x + dx * trig_cos(a) - dy * trig_sin(a);
    b.tip_y = b.pivot_y + dx * trig_sin(a) + dy * trig_cos(a);
    show_bullet_frame(b, ((b.counter + 1) % 32) / 8);
    b.counter = (b.counter + 1) % 360;
}

// Drifts by uneven steps and floats in place once the next step would reach its range.
void drift_bubble(Entity& b) {
    const int step = b.speed + kit::random(b.speed);
    if (b.travelled + step < b.range) step_along_heading(b, step);
    show_bullet_frame(b, 0);
}

// Grows to full size over 160 frames, turns toward the nearest player once a second and spins
// in 30-degree steps.
void home_crystal(Entity& b) {
    const int age = ++b.scratch[BULLET_TIMER];
    if (age % 60 == 0) steer_toward_target(b);
    if (age % 30 == 0) b.angle = wrap_turn(b.angle + PI / 6.0);
    step_along_heading(b, b.speed);
    if (age < 160) {
        b.scale = (age / 40 + 1) * 0.25;
        b.radius = static_cast<int>(b.scale * 40);
    } else {
        b.scale = 1.0;
        b.radius = 40;
    }
    show_bullet_frame(b, 0);
}

// Small for 3 seconds, full size until its 300th frame, then gone.
void grow_freeze_crystal(Entity& b) {
    const int n = b.scratch[BULLET_TIMER];
    if (n + 1 > 300)
        b.dead = true;
    else if ((n + 1) % 15 == 0)
        b.angle = wrap_turn(b.angle + PI / 6.0);
    if (n < 179) {
        b.radius = 40 / 3;
        b.scale = 1.0 / 3.0;
    } else {
        b.radius = 40;
        b.scale = 1.0;
    }
    b.scratch[BULLET_TIMER] = n + 1;
    show_bullet_frame(b, 0);
}
