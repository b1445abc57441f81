#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "enemies/behaviours.h"
#include "enemies/enemy_types.h"
#include "enemies/movement.h"
#include "field/field.h"
#include "field/stage_objects.h"
#include "kit/kit.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int TURRET_INTERVAL = 120;
constexpr int ERUPTION_TIME = 120;
constexpr int MAX_SOFT_BLOCKS = 70;
constexpr int TRAP_BLAST_REACH = 13;

// A centre piece next to the vent, or a middle piece of an arm running toward it.
bool blast_reaches(int side, const Entity& vent) {
    const Tile t = entity_tile(vent);
    const Entity* f = find_entity_at(KIND_FLAME, t.row + dir_dy(side), t.column + dir_dx(side));
    if (!f) return false;
    return f->dir == FLAME_ROW_CENTRE ||
           (f->dir == FLAME_ROW_MIDDLE && (f->flame_dir + 2) % 4 == side);
}

void start_once(Entity& e, int pattern) {
    if (state(e) != 0) return;
    fire_at_centre(e, pattern);
    state(e) = 1;
}

// Revives a block on a random empty tile, away from column 0 and row 0.
void revive_one_block() {
    if (list_count(LIST_SOFT_BLOCKS) >= MAX_SOFT_BLOCKS) return;
    std::vector<Tile> empty;
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r)
            if (mask_at(c, r) == 0) empty.push_back({c, r});
    if (empty.empty()) return;
    const Tile t = empty[static_cast<std::size_t>(kit::random(static_cast<int>(empty.size()) - 1))];
    if (t.column > 0 && t.row > 0) create_stage_object(SOBJ_BLOCK_REVIVAL, t.column, t.row);
}

// The ball has come within 3 pixels of the grid point of a tile it was not resting on.
bool reached_new_tile(const Entity& e) {
    const Tile t = entity_tile(e);
    if (t.column == e.scratch[SC_LAST_COLUMN] && t.row == e.scratch[SC_LAST_ROW]) return false;
    return std::abs(e.x - t.column * TILE_SIZE) <= 3 && std::abs(e.y - t.row * TILE_SIZE) <= 3;
}

void remember_tile(Entity& e) {
    const Tile t = entity_tile(e);
    e.scratch[SC_LAST_COLUMN] = t.column;
    e.scratch[SC_LAST_ROW] = t.row;
}

void own_loop_frame(Entity& e) {
    count_from_zero(e.counter, 32);
    show_frame(e, e.type, e.dir * 4 + e.counter / 8);
}

} // namespace

// Never moves; a row of tornadoes every 2 seconds.
void tornado_turret(Entity& e) {
    if (timer(e) >= TURRET_INTERVAL) {
        fire_at_centre(e, PATTERN_TORNADO_ROW);
        timer(e) = 0;
    }
    ++timer(e);
    count_from_one(e.counter, 32);
    show_frame(e, e.type, rolling_frame(e.dir, (e.counter % 32) / 8));
}

void log_source(Entity& e) {
    start_once(e, PATTERN_LOG_SOURCE);
}

void avalanche_source(Entity& e) {
    start_once(e, PATTERN_AVALANCHE);
}

// Erupts fireballs in its fixed direction for 2 seconds when a blast reaches the next tile.
void magma_vent(Entity& e) {
    e.dir = e.type - ENEMY_MAGMA_VENT_UP;
    if (state(e) == 0) {
        for (int side = DIR_UP; side <= DIR_RIGHT; ++side) {
            if (!blast_reaches(side, e)) continue;
            state(e) = 1;
            wait_of(e) = ERUPTION_TIME;
            timer(e) = 0;
            break;
        }
    } else if (timer(e) < wait_of(e)) {
        if (timer(e) % 6 == 0) fire_at_centre(e, PATTERN_MAGMA_SHOT);
        ++timer(e);
    } else {
        state(e) = timer(e) = 0;
    }
    own_loop_frame(e);
}

// Every 15 to 20 seconds a soft block grows back on an empty tile.
void revive_blocks(Entity& e) {
    if (wait_of(e) == 0) wait_of(e) = kit::random(300) + 900;
    if (timer(e) < wait_of(e)) {
        ++timer(e);
        return;
    }
    revive_one_block();
    timer(e) = 0;
    wait_of(e) = kit::random(300) + 900;
}

// Rolls one tile at a time and rests on each; a flame makes it roll on one tile and blast a
// cross of reach 13 a second later.
void trap_ball(Entity& e) {
    e.immune = false;
    int& last_hp = e.scratch[SC_LAST_HP];
    if (last_hp == 0) last_hp = e.hp;
    const Tile here = entity_tile(e);
    if (e.scratch[SC_LAST_COLUMN] == 0) e.scratch[SC_LAST_COLUMN] = here.column;
    if (e.scratch[SC_LAST_ROW] == 0) e.scratch[SC_LAST_ROW] = here.row;
    switch (state(e)) {
    case 0:
        wander(e);
        if (reached_new_tile(e)) {
            remember_tile(e);
            state(e) = 1;
            wait_of(e) = 120;
            timer(e) = 0;
        }
        break;
    case 1:
        if (timer(e) < wait_of(e)) {
            ++timer(e);
        } else {
            state(e) = timer(e) = 0;
        }
        own_loop_frame(e);
        break;
    default:
        if (timer(e) == 0) {
            if (!reached_new_tile(e)) {
                wander(e);
                break;
            }
            remember_tile(e);
        }
        if (timer(e) == 60) explode_enemy(e, TRAP_BLAST_REACH, false);
        if (timer(e) > wait_of(e)) {
            state(e) = timer(e) = 0;
        } else {
            ++timer(e);
        }
        break;
    }
    if (e.hp < last_hp) {
        e.immune = true;
        state(e) = 2;
        timer(e) = 0;
        wait_of(e) = 180;
    }
    last_hp = e.hp;
}
