/*
 * Runs enemy bullets for the current stage, from the type table and from a per-stage copy of each
 * type's stats (`g_stats`). `spawn_bullet` appends a bullet to the bullet list. `update_bullets`
 * moves each bullet with its type's rule once a frame and drops it when `advance` reports it gone.
 * `draw_bullets` draws round bullets rotated and beams as four-cornered quads. `bullet_damage_to`
 * turns a touch into hearts. `reset_bullets` puts `g_stats` back to the table values, and a new
 * bullet has no image until `show_bullet_frame` gives it one.
 */
#include "enemies/bullets.h"
#include "field/trig.h"

#include "actors/lists.h"
#include "app/assets.h"
#include "app/debug.h"
#include "enemies/enemies.h"
#include "field/field.h"
#include "kit/kit.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

// Each row lands at the index of its own id, so every id in the table must lie in 0 to
// BULLET_TYPE_COUNT - 1; the table's ids 0 to 12 match their positions.
std::array<BulletStats, BULLET_TYPE_COUNT> default_stats() {
    std::array<BulletStats, BULLET_TYPE_COUNT> stats{};
    for (const BulletType& t : BULLET_TYPES)
        stats[static_cast<std::size_t>(t.id)] = {t.hp, t.damage, t.pass_walls, t.pass_soft_blocks,
                                                 t.pass_bombs};
    return stats;
}

// The type table is constant-initialised, so it is ready before this copy is made.
std::array<BulletStats, BULLET_TYPE_COUNT> g_stats = default_stats();

bool known_type(int type) {
    return type >= 0 && type < BULLET_TYPE_COUNT;
}

// Floors rather than truncates, so a point half a tile left of the field maps to column -1 instead
// of column 0.
int floor_tile(double v) {
    return static_cast<int>(std::floor(v / TILE_SIZE));
}

// Sets the occupancy bits that stop this bullet. For example, type 4 passes soft blocks and bombs
// but not walls, so its mask is OCC_WALL alone.
int blocking_mask(const BulletStats& s) {
    int mask = 0;
    if (!s.pass_walls) mask |= OCC_WALL;
    if (!s.pass_soft_blocks) mask |= OCC_SOFT_BLOCK;
    if (!s.pass_bombs) mask |= OCC_BOMB;
    return mask;
}

// The screen is taken as 0 to SCREEN_W - 1 and 0 to SCREEN_H - 1, both ends inclusive.
bool off_screen(const Entity& b) {
    return b.fx < 0 || b.fx > kit::SCREEN_W - 1 || b.fy < 0 || b.fy > kit::SCREEN_H - 1;
}

// Moves the bullet and says whether it is gone: flown its range, off the screen, on a tile
// it cannot pass, marked dead, or burnt.
bool advance(Entity& b) {
    // The tile is taken before the rule moves the bullet, so the blocking and flame tests below
    // use the tile the bullet started the frame on.
    const int column = floor_tile(b.fx);
    const int row = floor_tile(b.fy);
    const BulletStats& stats = bullet_stats(b.type);
    BULLET_TYPES[b.type].rule(b);
    if (b.shape == SHAPE_BEAM) update_beam_quads(b);
    // Off the field the occupancy is -1, which has every bit set, so any nonzero blocking mask
    // removes the bullet there.
    const std::int32_t occupancy = on_field(column, row) ? mask_at(column, row) : -1;
    if (b.travelled >= b.range || off_screen(b) || (occupancy & blocking_mask(stats)) || b.dead)
        return true;
    // After a flame hit, invuln counts up from 1 and drops back to 0 once it passes invuln_limit.
    // With the limit of 180, it goes from 1 to 181 and clears, 180 frames later.
    if (b.invuln > 0 && ++b.invuln > b.invuln_limit) b.invuln = 0;
    if (b.immune || b.invuln != 0 || !(occupancy & (OCC_FLAME | OCC_SWITCH_FLAME))) return false;
    // Each flame hit costs one hp; a bullet still alive starts its invulnerability so the same
    // flame cannot hit it again next frame.
    if (--b.hp <= 0) return true;
    b.invuln = 1;
    return false;
}

void draw_round(const Entity& b, bool debug) {
    // Blending goes back to Normal, 255 after the sprite, so later draws are not faded by this
    // bullet's alpha.
    kit::set_blend(kit::Blend::Alpha, b.alpha);
    kit::draw_rota(b.fx, b.fy, b.scale, b.angle, b.image);
    kit::set_blend(kit::Blend::Normal, 255);
    if (debug)
        kit::draw_circle_outline(static_cast<int>(b.fx), static_cast<int>(b.fy), b.radius,
                                 kit::rgb(255, 255, 255));
}

// Truncates toward zero, which for negative coordinates differs from floor_tile.
int px(double v) {
    return static_cast<int>(v);
}

// Draws the sprite over `quad`. In debug it marks the pivot in red and the tip in green with
// 5-pixel squares, and fills `hit_quad` as triangles 0-1-2 and 0-3-2.
void draw_beam(const Entity& b, bool debug) {
    const auto& q = b.quad;
    kit::draw_modi(px(q[0].x), px(q[0].y), px(q[1].x), px(q[1].y), px(q[2].x), px(q[2].y),
                   px(q[3].x), px(q[3].y), b.image);
    if (!debug) return;
    kit::fill_box(px(b.pivot_x), px(b.pivot_y), px(b.pivot_x) + 5, px(b.pivot_y) + 5,
                  kit::rgb(255, 0, 0));
    kit::fill_box(px(b.tip_x), px(b.tip_y), px(b.tip_x) + 5, px(b.tip_y) + 5, kit::rgb(0, 255, 0));
    const auto& h = b.hit_quad;
    kit::fill_triangle(px(h[0].x), px(h[0].y), px(h[1].x), px(h[1].y), px(h[2].x), px(h[2].y),
                       kit::rgb(255, 0, 0));
    kit::fill_triangle(px(h[0].x), px(h[0].y), px(h[3].x), px(h[3].y), px(h[2].x), px(h[2].y),
                       kit::rgb(255, 0, 0));
}

} // namespace

void reset_bullets() {
    // Drops every change made to the stats during the stage.
    g_stats = default_stats();
}

const BulletStats& bullet_stats(int type) {
    // An unknown type reads type 0's stats, so callers always get a valid row.
    return g_stats[static_cast<std::size_t>(known_type(type) ? type : 0)];
}

double facing_heading(int dir) {
    switch (dir) {
    case DIR_UP:
        return 3.0 * PI / 2.0;
    case DIR_LEFT:
        return PI;
    case DIR_DOWN:
        return PI / 2.0;
    default:
        return 0.0;
    }
}

Entity* spawn_bullet(int type, double x, double y, double heading, int shape, double beam_length,
                     int range, bool immune) {
    // The type is checked before the list is touched, so an unknown type allocates nothing.
    if (!known_type(type)) return nullptr;
    Entity* b = list_append(LIST_BULLETS, KIND_BULLET);
    if (!b) return nullptr;
    const BulletType& t = BULLET_TYPES[type];
    b->type = type;
    b->fx = x;
    b->fy = y;
    // hp comes from the current stage stats, not from the table, so a change made to g_stats
    // applies to bullets spawned after it.
    b->hp = bullet_stats(type).hp;
    b->width = t.width;
    b->height = t.height;
    b->alpha = t.alpha;
    b->speed = t.speed;
    b->invuln = 0;
    b->invuln_limit = BULLET_INVULN_LIMIT;
    b->immune = immune;
    b->scratch.fill(0);
    b->counter = 0;
    b->shape = shape;
    b->dead = false;
    // Beams get radius 0; their hits go through `beam_hits`, not the circle test.
    b->radius = shape == SHAPE_ROUND ? t.radius : 0;
    b->beam_scale = 1.0;
    b->pivot_x = x;
    b->pivot_y = y;
    // Both tip and its starting copy `tip0` sit `beam_length` pixels from (x, y) along the
    // heading; for a round bullet they are unused by the circle test.
    b->tip0_x = b->tip_x = x + beam_length * trig_cos(heading);
    b->tip0_y = b->tip_y = y + beam_length * trig_sin(heading);
    b->quad = {};
    b->hit_quad = {};
    b->heading = b->base_heading = b->angle = heading;
    b->travelled = 0;
    b->scale = 1.0;
    b->range = range;
    // The bullet stays invisible to drawing code that uses `image` until show_bullet_frame picks a
    // frame.
    b->image = kit::INVALID;
    return b;
}

void show_bullet_frame(Entity& bullet, int n) {
    // Only frames 0 to 15 of a known type are looked up; anything else gives INVALID instead of
    // reading past the sheet.
    const bool known = known_type(bullet.type) && n >= 0 && n < 16;
    bullet.image =
        known ? assets().bullets[static_cast<std::size_t>(bullet.type)][static_cast<std::size_t>(n)]
              : kit::INVALID;
}

void update_bullets() {
    for (Entity* b = entity_list(LIST_BULLETS).head; b;) {
        // Bullets already marked removed, or of an unknown type, are dropped without running a
        // rule.
        const bool gone = b->removed || !known_type(b->type) || advance(*b);
        // The next bullet comes from list_remove's return when this one is dropped, since its own
        // next link is not used after removal.
        b = gone ? list_remove(LIST_BULLETS, b) : b->next;
    }
}

void draw_bullets() {
    const bool debug = debug_on();
    for (const Entity* b = entity_list(LIST_BULLETS).head; b; b = b->next) {
        if (b->removed) continue;
        if (b->shape == SHAPE_BEAM)
            draw_beam(*b, debug);
        else
            draw_round(*b, debug);
    }
}

int bullet_damage_to(const Entity& bullet, const Entity& player) {
    // A bullet marked dead deals nothing, even in the frame before update_bullets drops it.
    if (bullet.removed || bullet.dead) return 0;
    bool hit = false;
    if (bullet.shape == SHAPE_BEAM) {
        hit = beam_hits(player, bullet);
    } else {
        // The player's body centre is taken as (x + 16, y + 16). A hit is a distance below radius
        // + 8, so a radius-8 bullet hits within 16 pixels.
        const double dx = bullet.fx - (player.x + 16);
        const double dy = bullet.fy - (player.y + 16);
        hit = std::sqrt(dx * dx + dy * dy) < bullet.radius + 8;
    }
    return hit ? bullet_stats(bullet.type).damage : 0;
}
