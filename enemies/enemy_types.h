// The enemy type table: one row per kind of enemy, boss or gimmick controller.
#pragma once

#include "actors/entity.h"

enum EnemyTypeId {
    ENEMY_MARUMARU = 0,
    ENEMY_MARUMARU_NEO = 1,
    ENEMY_KOKOKO = 2,
    ENEMY_SLIME = 3,
    ENEMY_GOBLIN = 4,
    ENEMY_BATTON = 5,
    ENEMY_ROCKROCK = 6,
    ENEMY_ROCKROCK_EX = 7,
    ENEMY_PAKUPAKU = 8,
    ENEMY_BOMBOM = 9,
    ENEMY_BOMBOM_EX = 10,
    ENEMY_KURAGERU = 11,
    ENEMY_KURAGERU_EX = 12,
    ENEMY_UNDINE = 13,
    ENEMY_MERMAN = 14,
    ENEMY_MERMAN_EX = 15,
    ENEMY_RABIRABI = 16,
    ENEMY_GHOST = 17,
    ENEMY_GHOST_EX = 18,
    ENEMY_AIRWOLF = 19,
    ENEMY_SNOWMAN = 20,
    ENEMY_SNOWMAN_EX = 21,
    ENEMY_RED_BOMBOM = 22,
    ENEMY_RED_BOMBOM_EX = 23,
    ENEMY_MACH_MARUMARU = 24,
    ENEMY_PIKOROBO = 25,
    ENEMY_SURUSURU = 26,
    ENEMY_GUARD_KNIGHT = 27,
    ENEMY_GUARD_KNIGHT_EX = 28,
    ENEMY_WIND = 29,
    ENEMY_WIND_EX = 30,
    ENEMY_GOLEM = 31,
    ENEMY_GOLEM_EX = 32,
    ENEMY_LEVIATHAN = 33,
    ENEMY_WITCH = 34,
    ENEMY_WITCH_EX = 35,
    ENEMY_WITCH_LANDING = 36,
    ENEMY_WITCH_EX3 = 37,
    ENEMY_TORNADO_TURRET = 38,
    ENEMY_LOG_SOURCE = 39,
    ENEMY_MAGMA_VENT_UP = 40,
    ENEMY_MAGMA_VENT_LEFT = 41,
    ENEMY_MAGMA_VENT_DOWN = 42,
    ENEMY_MAGMA_VENT_RIGHT = 43,
    ENEMY_AVALANCHE_SOURCE = 44,
    ENEMY_BLOCK_REVIVER = 45,
    ENEMY_TRAP_BALL = 46,
};

using EnemyBehaviour = void (*)(Entity&);

// A row of the table. The sprite sheet of a type is the catalogue's sheet of the same id.
struct EnemyType {
    int id;
    const char* name;
    int width;
    int height;
    int draw_dx;
    int draw_dy;
    int hp;
    int contact_damage;
    int speed;
    int score;
    bool pass_soft_blocks;
    bool pass_bombs;
    EnemyBehaviour behaviour;
};

// Types 0 to 46; id 47 closes the table and ends the stage layouts' enemy lists.
constexpr int ENEMY_TYPE_COUNT = 47;
constexpr int ENEMY_TYPE_END = 47;
// Types from here on are gimmick controllers rather than monsters.
constexpr int FIRST_GIMMICK_TYPE = 38;

extern const EnemyType ENEMY_TYPES[ENEMY_TYPE_COUNT + 1];

// The row of a type id; ids outside the table read the closing row.
const EnemyType& enemy_type(int id);
