// The behaviours named in the enemy type table, and the small pieces they share.
#pragma once

#include "actors/entity.h"
#include "enemies/movement.h"

#include <cstddef>

// Scratch integers of an enemy, by the names the behaviours give them.
enum EnemyScratch : std::size_t {
    SC_STATE = 0,
    SC_TIMER = 1,
    SC_WAIT = 2,
    // self_destruct
    SC_WALK_TIME = 3,
    SC_FUSE = 4,
    SC_BOOM = 5,
    // shock_burst
    SC_BURST = 3,
    // hop
    SC_START_X = 3,
    SC_START_Y = 4,
    SC_PROGRESS = 5,
    // charge
    SC_DISTANCE = 3,
    // golem_boss
    SC_JUMP_TIMER = 3,
    SC_JUMP_WAIT = 4,
    SC_SAVED_Y = 5,
    // leviathan_boss
    SC_SWIM_DIR = 3,
    // trap_ball
    SC_LAST_HP = 3,
    SC_LAST_COLUMN = 4,
    SC_LAST_ROW = 5,
};

inline int& state(Entity& e) {
    return e.scratch[SC_STATE];
}
inline int& timer(Entity& e) {
    return e.scratch[SC_TIMER];
}
// The length of the current phase (named so as not to hide the C library's wait).
inline int& wait_of(Entity& e) {
    return e.scratch[SC_WAIT];
}

// Shot pattern ids the behaviours start.
enum ShotPatternId {
    PATTERN_SPARK_CROSS = 0,
    PATTERN_SPEAR = 1,
    PATTERN_SHOT_STAR = 2,
    PATTERN_SNOW_STREAM = 3,
    PATTERN_FIRE_CROSS = 4,
    PATTERN_TORNADO_ROW = 5,
    PATTERN_TORNADO_STAR = 6,
    PATTERN_LOG_SOURCE = 7,
    PATTERN_AVALANCHE = 8,
    PATTERN_LASER = 9,
    PATTERN_MAGMA_SHOT = 10,
    PATTERN_MAGMA_CROSS = 11,
    PATTERN_BUBBLE_FAN = 12,
    PATTERN_CRYSTAL_FAN = 13,
    PATTERN_CRYSTAL_FREEZE = 14,
    PATTERN_COUNT = 15,
};

// ---- shared pieces ----
// Starts a shot pattern at the enemy's centre (x + 16, y + 16).
void fire_at_centre(Entity& enemy, int pattern);
// Starts a shot pattern at the centre of the enemy's tile.
void fire_at_tile_centre(Entity& enemy, int pattern);
// The first entity of the player list, or none.
Entity* first_player();
// The player's tile lies in the enemy's column or row, at most reach tiles away.
bool in_line(const Entity& enemy, const Entity& player, int reach);
// The direction from the enemy's tile toward a player in line with it.
int facing(const Entity& enemy, const Entity& player);
// Players 1 and 2 in that order, leaving out those the rule ignores: the first in line within
// reach, or none.
Entity* player_in_line(const Entity& enemy, int reach, bool (*ignored)(const Entity&));
bool below_one_hp(const Entity& player);
bool hp_minus_one(const Entity& player);
// A cross of flames at the enemy's tile that credits nobody.
void explode_enemy(Entity& enemy, int flame_length, bool pierce);
// Advances a counter that runs 1, 2, ..., 32, 1, ... or 0, 1, ..., 31, 0, ...
void count_from_one(int& counter, int cycle);
void count_from_zero(int& counter, int cycle);
// A rolling frame of a sheet whose rows 0 and 1 roll: f forward going up or left, backward
// going down or right.
int rolling_frame(int dir, int f);

// ---- ordinary enemies ----
void chase_player(Entity& enemy);
void laser_walk(Entity& enemy);
void chase_avoiding_danger(Entity& enemy);
void eat_bombs(Entity& enemy);
void self_destruct(Entity& enemy);
void shock_burst(Entity& enemy);
void vanish(Entity& enemy);
void ambush(Entity& enemy);
void flicker(Entity& enemy);
void throw_spear(Entity& enemy);
void hop(Entity& enemy);
void charge(Entity& enemy);
void blizzard(Entity& enemy);
void cross_fire(Entity& enemy);

// ---- bosses ----
void wind_boss(Entity& enemy);
void golem_boss(Entity& enemy);
void leviathan_boss(Entity& enemy);
void witch_boss(Entity& enemy);

// ---- gimmick controllers ----
void tornado_turret(Entity& enemy);
void log_source(Entity& enemy);
void magma_vent(Entity& enemy);
void avalanche_source(Entity& enemy);
void revive_blocks(Entity& enemy);
void trap_ball(Entity& enemy);
