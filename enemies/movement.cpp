/*
 * Moves enemies over the tile grid and picks their walking frames. movement_mask and
 * count_open_sides read the occupancy grid through tile_blocks. step commits one try_move result
 * to the entity, and straight_step searches the four directions starting from the current one.
 * walk_straight, wander and chase are built from these, and each ends with walk_animation, which
 * sets the frame through show_frame. wander and chase keep per-enemy state in wander_cooldown and
 * chase_lock: each is 0 when idle, counts up from a small start while active, and is cleared once
 * it passes its limit.
 */
#include "enemies/movement.h"

#include "actors/entity.h"
#include "app/assets.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "kit/kit.h"

#include <cstdlib>

namespace {

// After a random turn, wander goes straight until wander_cooldown, started at 2 and raised on each
// straight frame, passes this value and is cleared.
constexpr int WANDER_COOLDOWN = 180;
// Once chase_lock is 1, it rises on each corridor-following frame; past this value it is cleared,
// and chase may steer at junctions again.
constexpr int CHASE_LOCK = 300;

// Moves the enemy when try_move lets it go in dir; false when refused.
bool step(Entity& e, int dir, int mask) {
    // Straight and Corrected results both carry the new position, so either is copied as is; dir
    // changes even when a corner slide only shifted the body sideways.
    const MoveResult m = try_move(e.kind, e.x, e.y, dir, e.speed, mask);
    if (m.kind == MoveKind::Blocked) return false;
    e.x = m.x;
    e.y = m.y;
    e.dir = dir;
    return true;
}

// Tries the current direction first, then rotates one way or the other at random.
void straight_step(Entity& e, int mask) {
    e.moving = 1;
    const int r = kit::random(1);
    for (int i = 0; i < 4; ++i) {
        // The order is the current direction, one perpendicular, the reverse, then the other
        // perpendicular. For example, with dir DIR_LEFT (1), r 0 tries 1, 2, 3, 0 and r 1 tries 1,
        // 0, 3, 2. Adding 4 keeps the modulo operand non-negative.
        const int candidate = r == 0 ? (e.dir + i) % 4 : (e.dir - i + 4) % 4;
        if (step(e, candidate, mask)) return;
    }
    // All four sides refused: the enemy stays where it is and is marked as not moving.
    e.moving = 0;
}

// Four frames of 8 ticks each from the enemy's own sheet.
void walk_animation(Entity& e) {
    // counter runs 0 to 31, so each frame lasts 8 ticks; dir 2 at counter 17 shows frame 2 * 4 + 2
    // = 10 of the 16-frame sheet.
    e.counter = e.counter + 1 >= 32 ? 0 : e.counter + 1;
    show_frame(e, e.type, e.dir * 4 + e.counter / 8);
}

bool is_neighbour(Tile a, Tile b) {
    // Manhattan distance 1, so only edge-sharing tiles count, not diagonal ones.
    return std::abs(a.column - b.column) + std::abs(a.row - b.row) == 1;
}

} // namespace

int movement_mask(const Entity& enemy) {
    const EnemyType& t = enemy_type(enemy.type);
    int mask = OCC_WALL;
    if (!t.pass_soft_blocks) mask |= OCC_SOFT_BLOCK;
    if (!t.pass_bombs) mask |= OCC_BOMB;
    return mask;
}

bool on_grid(const Entity& enemy) {
    const Tile t = entity_tile(enemy);
    // With speed 2 and tile column 3 (x 96), x must lie within 94 to 98, so a step of speed pixels
    // cannot jump past the grid point unseen.
    return std::abs(enemy.x - t.column * TILE_SIZE) <= enemy.speed &&
           std::abs(enemy.y - t.row * TILE_SIZE) <= enemy.speed;
}

OpenSides count_open_sides(const Entity& enemy) {
    const Tile t = entity_tile(enemy);
    const int mask = movement_mask(enemy);
    OpenSides open;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        if (tile_blocks(t.column + dir_dx(dir), t.row + dir_dy(dir), mask)) continue;
        ++open.count;
        // Bit 1 << dir, with dir 0 to 3 in Direction order.
        open.bits |= 1 << dir;
    }
    return open;
}

void walk_straight(Entity& enemy) {
    straight_step(enemy, movement_mask(enemy));
    walk_animation(enemy);
}

void wander(Entity& enemy) {
    const OpenSides open = count_open_sides(enemy);
    if (on_grid(enemy) && open.count >= 3 && enemy.wander_cooldown == 0 && kit::random(1) == 1) {
        // k selects the k-th open side in direction order. With bits 1 + 2 + 8 (up, left, right)
        // and k 2, up and left use up k, down is skipped, and right is chosen.
        int k = kit::random(open.count - 1);
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
            if (!(open.bits & (1 << dir)) || k-- > 0) continue;
            enemy.dir = dir;
            break;
        }
        // No try_move here: the move relies on count_open_sides having found the chosen side open.
        enemy.x += dir_dx(enemy.dir) * enemy.speed;
        enemy.y += dir_dy(enemy.dir) * enemy.speed;
        enemy.wander_cooldown = 2;
    } else {
        straight_step(enemy, movement_mask(enemy));
        // A zero cooldown is never advanced, so zero means ready to turn again.
        if (enemy.wander_cooldown > 0 && ++enemy.wander_cooldown > WANDER_COOLDOWN)
            enemy.wander_cooldown = 0;
    }
    walk_animation(enemy);
}

void chase(Entity& enemy, const Entity* target, bool avoid_danger) {
    if (!target) return;
    int mask = movement_mask(enemy);
    if (avoid_danger) mask |= OCC_FLAME;
    enemy.moving = 1;
    // Within 8 pixels, want is DIR_NONE (4), and want % 4 below turns that into DIR_UP.
    const int want = direction_toward(enemy.x, enemy.y, target->x, target->y);
    const Tile here = entity_tile(enemy);
    const Tile there = entity_tile(*target);
    bool stopped = false;
    // Next to the target, blocked toward it and aligned on one axis: the enemy stops steering and
    // starts the lock, so it follows the corridor instead of pushing into the obstacle.
    if (is_neighbour(here, there) &&
        try_move(enemy.kind, enemy.x, enemy.y, want % 4, enemy.speed, mask).kind ==
            MoveKind::Blocked &&
        (enemy.x == target->x || enemy.y == target->y)) {
        enemy.chase_lock = 1;
        stopped = true;
    }
    const OpenSides open = count_open_sides(enemy);
    if (open.count >= 3 && !stopped && enemy.chase_lock <= 0) {
        bool moved =
            step(enemy, want % 4, mask) || (enemy.dir != want && step(enemy, enemy.dir, mask));
        if (!moved) {
            // A turn of 1 or 3 rotates want one way or the other, and want + 2 is its reverse,
            // tried last.
            const int turn = kit::random(1) == 1 ? 1 : 3;
            moved = step(enemy, (want + turn) % 4, mask) || step(enemy, (want + 2) % 4, mask);
        }
        if (!moved) enemy.moving = 0;
    } else {
        straight_step(enemy, mask);
        // A plain enemy at a dead end starts the lock, so it walks back out instead of steering
        // toward the target again.
        if (enemy.kind == KIND_ENEMY && open.count == 1 && enemy.chase_lock == 0)
            enemy.chase_lock = 1;
        if (enemy.chase_lock > 0 && ++enemy.chase_lock > CHASE_LOCK) enemy.chase_lock = 0;
    }
    walk_animation(enemy);
}

void show_frame(Entity& enemy, int sheet_type, int index) {
    const EnemyType& t = enemy_type(sheet_type);
    enemy.width = t.width;
    enemy.height = t.height;
    enemy.draw_dx = t.draw_dx;
    enemy.draw_dy = t.draw_dy;
    // Size and draw offsets are set for any sheet_type; the image comes from the assets only for a
    // sheet in range and an index from 0 to 15.
    const bool known = sheet_type >= 0 && sheet_type < ENEMY_SHEETS && index >= 0 && index < 16;
    enemy.image =
        known ? assets()
                    .enemies[static_cast<std::size_t>(sheet_type)][static_cast<std::size_t>(index)]
              : kit::INVALID;
}
