/*
 * Runs every bomb through a per-frame state machine keyed on `motion`. `update_bombs` ages each
 * fuse, lets the owner's remote act, and sets off bombs whose counter passed `FUSE_LIMIT` or whose
 * hp reached zero. It then moves the rest: resting bombs ride conveyors, sliding ones advance
 * until blocked or asked to stop, and flying ones step toward a landing tile along an arc, hopping
 * on past blockers and wrapping at the edges. Player code starts slides with `kick_bomb` and
 * flights with `punch_bomb`. `kick_seq` orders one kicker's slides so the first can be found, and
 * `bombs_meet_fire` and `draw_bombs` read the same records afterwards.
 */
#include "actors/bombs.h"

#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "app/assets.h"
#include "field/field.h"
#include "field/stage_objects.h"
#include "ui/texts.h"

#include <algorithm>

namespace {

constexpr int FIELD_RIGHT = (FIELD_COLUMNS - 1) * TILE_SIZE; // 512
constexpr int FIELD_BOTTOM = (FIELD_ROWS - 1) * TILE_SIZE;   // 448
// A flight may not end on any of these tiles; `fly` hands such a landing to `bounce`.
constexpr int BOUNCE_BLOCKERS = OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB;

int bomb_frame(int frame) {
    return assets().bomb[static_cast<std::size_t>(frame)];
}

// Snaps the bomb to the tile `entity_tile` reports. Zeroing `kick_seq` takes it out of
// `oldest_sliding_bomb`'s search.
void stop_sliding(Entity& b) {
    const Tile t = entity_tile(b);
    b.x = t.column * TILE_SIZE;
    b.y = t.row * TILE_SIZE;
    b.slide_dir = DIR_NONE;
    b.kick_seq = 0;
    b.motion = BOMB_RESTING;
}

// A pending stop request wins over movement. Otherwise a blocked `try_move` ends the slide on the
// current tile, and any other result becomes the new position.
void slide(Entity& b) {
    if (b.stop_request) {
        stop_sliding(b);
        return;
    }
    const MoveResult m = try_move(KIND_BOMB, b.x, b.y, b.slide_dir, SLIDE_SPEED, BOMB_MOVE_MASK);
    if (m.kind == MoveKind::Blocked) {
        stop_sliding(b);
        return;
    }
    b.x = m.x;
    b.y = m.y;
}

// Moves the bomb toward the landing point; true on arrival.
bool fly_step(Entity& b) {
    // Each case moves `FLIGHT_SPEED` pixels while more than a step remains, then lands exactly on
    // the target. For example, flying down from y 0 to 96 takes 15 steps to 90, and the 16th call
    // sets 96 and reports arrival. The default case serves `DIR_RIGHT`.
    switch (b.fly_dir) {
    case DIR_UP:
        if (b.fly_target_y < b.y - FLIGHT_SPEED) {
            b.y -= FLIGHT_SPEED;
            return false;
        }
        b.y = b.fly_target_y;
        return true;
    case DIR_LEFT:
        if (b.fly_target_x < b.x - FLIGHT_SPEED) {
            b.x -= FLIGHT_SPEED;
            return false;
        }
        b.x = b.fly_target_x;
        return true;
    case DIR_DOWN:
        if (b.y + FLIGHT_SPEED < b.fly_target_y) {
            b.y += FLIGHT_SPEED;
            return false;
        }
        b.y = b.fly_target_y;
        return true;
    default:
        if (b.x + FLIGHT_SPEED < b.fly_target_x) {
            b.x += FLIGHT_SPEED;
            return false;
        }
        b.x = b.fly_target_x;
        return true;
    }
}

// Landing on a wall, a block or a bomb hops one tile further; past the field's edge the
// bomb comes round from the opposite edge.
void bounce(Entity& b) {
    // Origin and target both shift one tile along the flight. The position itself stays, so the
    // following steps carry the bomb one more tile.
    const int dx = dir_dx(b.fly_dir) * TILE_SIZE;
    const int dy = dir_dy(b.fly_dir) * TILE_SIZE;
    b.fly_origin_x += dx;
    b.fly_origin_y += dy;
    b.fly_target_x += dx;
    b.fly_target_y += dy;
    // For example, a bomb thrown up past the top reappears at `FIELD_BOTTOM` with its target one
    // tile above it.
    if (b.fly_dir == DIR_UP && b.fly_target_y < 0) {
        b.y = b.fly_origin_y = FIELD_BOTTOM;
        b.fly_target_y = FIELD_BOTTOM - TILE_SIZE;
    } else if (b.fly_dir == DIR_LEFT && b.fly_target_x < 0) {
        b.x = b.fly_origin_x = FIELD_RIGHT;
        b.fly_target_x = FIELD_RIGHT - TILE_SIZE;
    } else if (b.fly_dir == DIR_DOWN && b.fly_target_y > FIELD_BOTTOM) {
        b.y = b.fly_origin_y = 0;
        b.fly_target_y = TILE_SIZE;
    } else if (b.fly_dir == DIR_RIGHT && b.fly_target_x > FIELD_RIGHT) {
        b.x = b.fly_origin_x = 0;
        b.fly_target_x = TILE_SIZE;
    }
}

// The arc: up to 16 pixels high for sideways throws, a sideways hop of 8 for throws up or down.
void place_on_arc(Entity& b) {
    // The offset o is 4hm/S − 4hm²/S². It is zero at m = 0 and at m = S, and it peaks at h
    // halfway. For a sideways throw (h 16, S 96): m 48 gives 32 − 16 = 16, and m 24 gives 16 − 4 =
    // 12.
    constexpr double SPAN = THROW_DISTANCE;
    const bool vertical = b.fly_dir == DIR_UP || b.fly_dir == DIR_DOWN;
    int flown = 0;
    switch (b.fly_dir) {
    case DIR_UP:
        // `flown` is the distance covered from the origin along the flight direction, so it grows
        // from zero in every case.
        flown = b.fly_origin_y - b.y;
        break;
    case DIR_LEFT:
        flown = b.fly_origin_x - b.x;
        break;
    case DIR_DOWN:
        flown = b.y - b.fly_origin_y;
        break;
    default:
        flown = b.x - b.fly_origin_x;
        break;
    }
    const double h = vertical ? 8.0 : 16.0;
    const double m = flown;
    const int o = static_cast<int>(4 * h * m / SPAN - 4 * h * m * m / (SPAN * SPAN));
    // Up and down throws bow the drawn position to the left of the line; sideways throws lift it
    // above the origin row. `fly_draw_x`/`fly_draw_y` feed only `draw_bombs`.
    b.fly_draw_x = vertical ? b.fly_origin_x - o : b.x;
    b.fly_draw_y = vertical ? b.y : b.fly_origin_y - o;
}

// On arrival the landing tile's mask decides what happens. A blocker bounces the bomb on and the
// arc continues. A clear tile ends the flight with `fly_dir` `DIR_NONE` and `motion`
// `BOMB_LANDED`, so drawing switches back to x and y.
void fly(Entity& b) {
    if (fly_step(b)) {
        const Tile t = entity_tile(b);
        if (mask_at(t.column, t.row) & BOUNCE_BLOCKERS) {
            bounce(b);
        } else {
            b.fly_dir = DIR_NONE;
            b.motion = BOMB_LANDED;
            return;
        }
    }
    place_on_arc(b);
}

// The remote: a bomb whose owner has one (or has gone) never goes off by time, and each press
// of the owner's Remote sets off its oldest bomb.
void serve_remote(Entity& b) {
    // The reset at `REMOTE_FUSE_CYCLE` keeps the counter below `FUSE_LIMIT`. Bombs are served in
    // list order (oldest laid first), and moving the latch to 2 lets one press set off only the
    // first bomb to see it. A flying bomb that takes the press stays armed until it has landed and
    // rests.
    Entity* owner = find_player(b.bomb_owner);
    const bool remote = !owner || owner->remote;
    if (!remote) return;
    if (b.counter == REMOTE_FUSE_CYCLE) b.counter = 0;
    if (owner && owner->remote_latch == 1) {
        b.hp = 0;
        owner->remote_latch = 2;
    }
}

} // namespace

// Returns null if allocation fails; whether the tile is free is left to the caller. With no player
// of that number, `flame_length` is 0, and the kicker starts as the owner.
Entity* lay_bomb(int column, int row, int number) {
    Entity* b = list_append(LIST_BOMBS, KIND_BOMB);
    if (!b) return nullptr;
    const Entity* owner = find_player(number);
    b->x = column * TILE_SIZE;
    b->y = row * TILE_SIZE;
    b->invuln_limit = 180;
    b->bomb_owner = b->kicker = number;
    b->flame_length = owner ? owner->fire : 0;
    b->motion = BOMB_RESTING;
    b->slide_dir = b->fly_dir = DIR_NONE;
    b->image = bomb_frame(0);
    play_se(SE_SET_BOMB);
    return b;
}

// The new sequence number is one above this kicker's highest. For example, bombs holding 0, 2 and
// 3 give 4, so larger means kicked later. Clearing `stop_request` keeps an old stop from ending
// the new slide at once.
void kick_bomb(Entity& bomb, const Entity& player) {
    int latest = 0;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (b->kicker == player.number) latest = std::max(latest, b->kick_seq);
    bomb.motion = BOMB_SLIDING;
    bomb.kicker = player.number;
    bomb.kick_seq = latest + 1;
    bomb.slide_dir = player.dir;
    bomb.stop_request = false;
}

// Only bombs with a positive `kick_seq` are sliding under this kicker, and the smallest sequence
// number wins.
Entity* oldest_sliding_bomb(int number) {
    Entity* oldest = nullptr;
    for (Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (b->kicker == number && b->kick_seq > 0 && !b->removed &&
            (!oldest || b->kick_seq < oldest->kick_seq))
            oldest = b;
    return oldest;
}

// The flight starts from the bomb's tile corner, not its exact pixel. The target lies
// `THROW_DISTANCE` ahead, clamped to the field. For example, a left throw from x 64 aims at 0, not
// −32.
void punch_bomb(Entity& bomb, const Entity& player) {
    const Tile t = entity_tile(bomb);
    const int x = t.column * TILE_SIZE;
    const int y = t.row * TILE_SIZE;
    bomb.motion = BOMB_FLYING;
    bomb.slide_dir = DIR_NONE;
    bomb.fly_dir = player.dir;
    bomb.fly_draw_x = bomb.fly_origin_x = bomb.fly_target_x = x;
    bomb.fly_draw_y = bomb.fly_origin_y = bomb.fly_target_y = y;
    switch (player.dir) {
    case DIR_UP:
        bomb.fly_target_y = std::max(y - THROW_DISTANCE, 0);
        break;
    case DIR_LEFT:
        bomb.fly_target_x = std::max(x - THROW_DISTANCE, 0);
        break;
    case DIR_DOWN:
        bomb.fly_target_y = std::min(y + THROW_DISTANCE, FIELD_BOTTOM);
        break;
    default:
        bomb.fly_target_x = std::min(x + THROW_DISTANCE, FIELD_RIGHT);
        break;
    }
}

// `motion` is read before the move, so a flight ending this frame has already passed the arming
// test. Flying and landed bombs never go off. Otherwise counter 180 is still armed and 181
// explodes. A fire-raised 175 explodes six updates later.
void update_bombs() {
    for (Entity* b = entity_list(LIST_BOMBS).head; b;) {
        if (b->removed) {
            b = list_remove(LIST_BOMBS, b);
            continue;
        }
        const int motion = b->motion;
        ++b->counter;
        serve_remote(*b);
        const bool armed = motion == BOMB_FLYING || motion == BOMB_LANDED ||
                           (b->counter <= FUSE_LIMIT && b->hp > 0);
        if (!armed) {
            // `explode` reads the bomb's tile, owner, length and pierce, so it must run before
            // `list_remove` frees the record.
            explode(*b);
            play_se(SE_EXPLODE);
            b = list_remove(LIST_BOMBS, b);
            continue;
        }
        switch (motion) {
        case BOMB_RESTING:
            ride_conveyor(*b);
            break;
        case BOMB_SLIDING:
            slide(*b);
            break;
        case BOMB_FLYING:
            fly(*b);
            break;
        case BOMB_LANDED:
            // The landed state lasts one frame, the frame in which `bombs_meet_fire` may stun
            // players under it.
            b->motion = BOMB_RESTING;
            break;
        default:
            break;
        }
        // A pulse once a second: frames 0, 1, 2, 3, 2, 1, 0.
        const int c = b->counter % 60;
        // `dir` picks a row of four frames. For example, c 35 gives 3, c 45 gives (60 − 45) / 10 =
        // 1, and c 59 gives 0.
        b->image = bomb_frame(b->dir * 4 + (c < 40 ? c : 60 - c) / 10);
        b = b->next;
    }
}

// Bombs already at hp 0 or removed are skipped, and so is any tile marked as under a flying bomb.
// Raising the counter to at least `FIRE_IGNITION` moves it past `REMOTE_FUSE_CYCLE`, so the remote
// reset no longer catches it and remote bombs go off too. `max` keeps a counter already further
// along.
void bombs_meet_fire() {
    for (Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        if (b->hp <= 0 || b->removed) continue;
        const Tile t = entity_tile(*b);
        const std::int32_t mask = mask_at(t.column, t.row);
        if (mask & OCC_FLYING_BOMB) continue;
        if (mask & (OCC_FLAME | OCC_SWITCH_FLAME)) {
            b->counter = std::max(b->counter, FIRE_IGNITION);
        } else if ((mask & OCC_PLAYER) && b->motion == BOMB_LANDED) {
            // A bomb landing this frame on a tile with players stuns every one of them.
            const PlayersOnTile on = players_on_tile(t.column, t.row);
            for (int i = 0; i < on.count; ++i)
                stun_player(on.players[static_cast<std::size_t>(i)]->number);
        }
    }
}

// A bomb still in flight is drawn at its arc position; the screen shake moves only x.
void draw_bombs() {
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        if (b->image == kit::INVALID) continue;
        const bool flying = b->fly_dir != DIR_NONE;
        kit::draw_image((flying ? b->fly_draw_x : b->x) + shake_offset(),
                        flying ? b->fly_draw_y : b->y, b->image);
    }
}
