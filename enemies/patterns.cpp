#include "enemies/bullets.h"
#include "enemies/shot_patterns.h"
#include "field/field.h"
#include "field/stage_objects.h"
#include "kit/kit.h"
#include "ui/texts.h"

#include <numbers>
#include <vector>

namespace {

constexpr double PI = std::numbers::pi;
constexpr int FULL_RANGE = 544;
constexpr double CROSS[] = {0.0, PI / 2.0, PI, 3.0 * PI / 2.0};

// A round bullet from the instance's start point: range 544, not burnt by flames, unless the
// pattern says otherwise.
Entity* round_bullet(const Entity& s, int type, double heading, int range = FULL_RANGE,
                     bool immune = true) {
    return spawn_bullet(type, s.x, s.y, heading, SHAPE_ROUND, 0.0, range, immune);
}

Entity* falling_beam(int type, double x, double y, double beam_scale) {
    Entity* b = spawn_bullet(type, x, y, PI / 2.0, SHAPE_BEAM, 0.0, FULL_RANGE, true);
    if (b) b->beam_scale = beam_scale;
    return b;
}

void cross_of(const Entity& s, int type, int range = FULL_RANGE) {
    for (double heading : CROSS) round_bullet(s, type, heading, range);
}

bool finish(Entity& s) {
    s.finished = true;
    return true;
}

int& at(Entity& s, std::size_t i) {
    return s.scratch[i];
}

int log_wait() {
    return 720 + kit::random(600);
}

int avalanche_quiet() {
    return 1200 + kit::random(600);
}

// Seven caution marks one row further down the field every 6 frames.
void warn_of_avalanche(Entity& s, int t) {
    if (t == 0) {
        at(s, 1) = 6 + kit::random(4);
        at(s, 2) = 0;
    }
    if (t % 6 != 0) return;
    for (int c = at(s, 1) - 3; c <= at(s, 1) + 3; ++c)
        create_stage_object(SOBJ_CAUTION, c, at(s, 2));
    ++at(s, 2);
}

} // namespace

bool spark_cross(Entity& s) {
    cross_of(s, BULLET_SPARK, 96);
    return finish(s);
}

bool spear(Entity& s) {
    round_bullet(s, BULLET_SPEAR, facing_heading(s.dir), FULL_RANGE, false);
    return finish(s);
}

bool shot_star(Entity& s) {
    for (int k = 0; k < 8; ++k) round_bullet(s, BULLET_SHOT, k * PI / 4.0);
    return finish(s);
}

// One snowball every 10 frames for 150 frames: sixteen in all.
bool snow_stream(Entity& s) {
    if (s.counter % 10 == 0) round_bullet(s, BULLET_SNOWBALL, facing_heading(s.dir), 96);
    if (s.counter > 149) finish(s);
    return true;
}

bool fire_cross(Entity& s) {
    cross_of(s, BULLET_FIREBALL);
    return finish(s);
}

// Three tornadoes abreast, one tile ahead and one to each side, all flying ahead.
bool tornado_row(Entity& s) {
    const double heading = facing_heading(s.dir);
    for (int d : {s.dir, (s.dir + 1) % 4, (s.dir + 3) % 4}) {
        Entity* b =
            spawn_bullet(BULLET_TORNADO, s.x + TILE_SIZE * dir_dx(d), s.y + TILE_SIZE * dir_dy(d),
                         heading, SHAPE_ROUND, 0.0, FULL_RANGE, true);
        if (b) b->angle = 0.0;
    }
    return finish(s);
}

bool tornado_star(Entity& s) {
    for (int k = 0; k < 8; ++k)
        if (Entity* b = round_bullet(s, BULLET_TORNADO_STAR, k * PI / 4.0)) b->angle = 0.0;
    return finish(s);
}

// Never finishes: hangs a log, and once it has fallen, the next one.
bool hang_logs(Entity& s) {
    int& timer = at(s, 10);
    int& wait = at(s, 11);
    if (wait == 0) wait = log_wait();
    if (timer == 0) {
        if (Entity* log = falling_beam(BULLET_LOG, s.x, s.y, 0.8))
            log->scratch[BULLET_LIMIT] = wait;
        timer = 1;
    } else if (timer > wait + 300) {
        wait = log_wait();
        timer = 0;
    } else {
        ++timer;
    }
    return true;
}

// Never finishes: quiet for 20 to 30 seconds, 5 seconds of warning marks and rumbling, then
// 3 seconds of snow bands falling down a seven-tile-wide lane.
bool avalanche(Entity& s) {
    int& state = at(s, 0);
    int& limit = at(s, 11);
    if (limit == 0) limit = avalanche_quiet();
    const int t = at(s, 10);
    int next = t + 1;
    if (state == 0) {
        if (t > limit) {
            state = 1;
            next = 0;
            limit = 300;
        }
    } else if (state == 1) {
        if (t == 0) start_shake(2, 6, 300);
        if (t > limit) {
            state = 2;
            next = 0;
            limit = 180;
        } else {
            warn_of_avalanche(s, t);
        }
    } else {
        if (t == 0) start_shake(5, 6, 300);
        if (t > limit) {
            state = 0;
            next = 0;
            limit = avalanche_quiet();
        } else if (t % 3 == 0) {
            falling_beam(BULLET_AVALANCHE, at(s, 1) * TILE_SIZE + 16, 0, 0.9);
        }
    }
    at(s, 10) = next;
    return true;
}

bool laser(Entity& s) {
    Entity* b = spawn_bullet(BULLET_LASER, s.x, s.y, PI / 2.0, SHAPE_BEAM, 25.0, FULL_RANGE, true);
    if (b) b->beam_scale = 0.8;
    return finish(s);
}

bool magma_shot(Entity& s) {
    round_bullet(s, BULLET_FIREBALL, facing_heading(s.dir));
    return finish(s);
}

// Three crosses of fireballs, 12 frames apart.
bool magma_cross(Entity& s) {
    int& timer = at(s, 10);
    int& limit = at(s, 11);
    if (limit == 0) limit = 24;
    if (timer > limit) return finish(s);
    if (timer % 12 == 0) cross_of(s, BULLET_FIREBALL);
    ++timer;
    return true;
}

// Five volleys of five bubbles fanned out from straight up, each bubble drifting 1 to 9
// tiles.
bool bubble_fan(Entity& s) {
    int& timer = at(s, 10);
    int& interval = at(s, 11);
    int& volleys = at(s, 12);
    if (interval == 0) interval = 30;
    if (timer < interval) {
        ++timer;
    } else {
        for (int k = 0; k < 5; ++k) {
            const int range = (kit::random(8) + 1) * TILE_SIZE;
            Entity* b =
                round_bullet(s, BULLET_BUBBLE, 3.0 * PI / 2.0 + k * 2.0 * PI / 5.0, range, false);
            if (b) b->angle = 0.0;
        }
        timer = 0;
        ++volleys;
    }
    if (volleys > 4) finish(s);
    return true;
}

// Three homing crystals, straight ahead and 45 degrees to each side, growing from nothing.
bool crystal_fan(Entity& s) {
    for (int k = -1; k <= 1; ++k) {
        double heading = facing_heading(s.dir) + k * PI / 4.0;
        if (heading > 2.0 * PI) heading -= 2.0 * PI;
        if (heading < 0.0) heading += 2.0 * PI;
        if (Entity* b = round_bullet(s, BULLET_CRYSTAL, heading)) {
            b->scale = 0.0;
            b->radius = 40 / 3;
        }
    }
    return finish(s);
}

// Ten calls, each raising a crystal over a random wall tile of the inner field.
bool crystal_freeze(Entity& s) {
    std::vector<Tile> walls;
    for (int c = 2; c <= 14; ++c)
        for (int r = 3; r <= 13; ++r)
            if (mask_at(c, r) & OCC_WALL) walls.push_back({c, r});
    if (!walls.empty()) {
        const Tile t =
            walls[static_cast<std::size_t>(kit::random(static_cast<int>(walls.size()) - 1))];
        Entity* b =
            spawn_bullet(BULLET_FREEZE_CRYSTAL, t.column * TILE_SIZE + 16, t.row * TILE_SIZE + 16,
                         facing_heading(s.dir), SHAPE_ROUND, 0.0, FULL_RANGE, true);
        if (b) {
            b->scale = 0.0;
            b->radius = 40 / 3;
        }
    }
    if (s.counter >= 9) finish(s);
    return true;
}
