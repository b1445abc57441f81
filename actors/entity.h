// The one record type for everything on the field, and the twelve lists that hold them.
#pragma once

#include "com/brain.h"

#include <array>

enum EntityKind {
    KIND_FLOOR = 0,
    KIND_WALL = 1,
    KIND_SOFT_BLOCK = 2,
    KIND_FLAME = 3,
    KIND_SWITCH_FLAME = 4,
    KIND_PLAYER = 5,
    KIND_ENEMY = 7,
    KIND_ENEMY_OBJECT = 8,
    KIND_BULLET = 9,
    KIND_ITEM = 11,
    KIND_BOMB = 12,
    KIND_STAGE_OBJECT = 13,
    // Records of the ComBrain and shot-pattern lists, which share the record type.
    KIND_COM_BRAIN = 100,
    KIND_SHOT_PATTERN = 101,
};

// A player's state, kept in scratch[PLAYER_STATE]; its timer and end frame beside it.
enum PlayerState {
    PLAYER_NORMAL = 0,
    PLAYER_SWITCH = 1,
    PLAYER_SWITCH_RIVAL = 2,
    PLAYER_STUNNED = 16,
};
constexpr int PLAYER_STATE = 0;
constexpr int PLAYER_STATE_TIMER = 10;
constexpr int PLAYER_STATE_END = 11;

enum BombMotion {
    BOMB_RESTING = 0,
    BOMB_SLIDING = 2,
    BOMB_FLYING = 3,
    BOMB_LANDED = 4,
};

struct Entity;
using StageObjectFn = void (*)(Entity&);
// Drawing reads an object and never changes it.
using StageObjectDrawFn = void (*)(const Entity&);
// A shot pattern's program: run once per frame with its instance.
using ShotPatternFn = bool (*)(Entity&);

// A corner of a beam's rectangle, in screen pixels.
struct Corner {
    double x = 0.0;
    double y = 0.0;
};

// Every field starts at a defined value; the create operations set what their kind uses.
struct Entity {
    int kind = KIND_FLOOR;
    int x = 0;
    int y = 0;
    double fx = 0.0;
    double fy = 0.0;
    int draw_dx = 0;
    int draw_dy = 0;
    int image = -1;
    int width = 32;
    int height = 32;
    int alpha = 255;
    double angle = 0.0;
    int hp = 1;
    int speed = 0;
    int dir = 0;
    int moving = 0;
    int counter = 0;
    std::array<int, 10> pattern_slots{};
    std::array<int, 20> scratch{};
    int invuln = 0;
    int invuln_limit = 0;
    bool immune = false;

    // players
    int number = 0;
    int slot_mode = 0;
    int death_cause = 0;
    int bombs = 0;
    int fire = 0;
    int speed_level = 0;
    int switch_charges = 0;
    int remote = 0;
    int pass_block = 0;
    int pass_bomb = 0;
    int kick = 0;
    int punch = 0;
    int kick_push = 0;
    int kick_latch = 0;
    int remote_latch = 0;

    // flames
    int flame_owner = 0;
    int flame_dir = 0;

    // bombs
    int bomb_owner = 0;
    int flame_length = 0;
    bool pierce = false;
    int motion = 0;
    int kicker = 0;
    int kick_seq = 0;
    int slide_dir = 4;
    bool stop_request = false;
    int fly_dir = 4;
    int fly_draw_x = 0;
    int fly_draw_y = 0;
    int fly_origin_x = 0;
    int fly_origin_y = 0;
    int fly_target_x = 0;
    int fly_target_y = 0;

    // items and soft blocks
    int item_kind = 0;

    // stage objects
    int sobj_type = 0;
    int layer = 0;
    int done = 0;
    StageObjectFn update_fn = nullptr;
    StageObjectDrawFn draw_fn = nullptr;

    // shot-pattern instances (dir holds the owner's facing at the start, x and y the start)
    int pattern_id = 0;
    int pattern_index = 0;
    bool active = false;
    bool finished = false;
    ShotPatternFn pattern_fn = nullptr;

    // enemies and bullets: the row of their type table
    int type = 0;

    // enemies
    int contact_damage = 0;
    int wander_cooldown = 0;
    int chase_lock = 0;

    // bullets (a beam hangs from its pivot; its corners are recomputed every frame)
    int shape = 0;
    int radius = 0;
    double beam_scale = 1.0;
    double pivot_x = 0.0;
    double pivot_y = 0.0;
    double tip0_x = 0.0;
    double tip0_y = 0.0;
    double tip_x = 0.0;
    double tip_y = 0.0;
    std::array<Corner, 4> quad{};
    std::array<Corner, 4> hit_quad{};
    double heading = 0.0;
    double base_heading = 0.0;
    double scale = 1.0;
    int travelled = 0;
    int range = 0;
    bool dead = false;

    // computer-player brains
    ComBrain brain{};

    // Set when another list's pass wants this record gone: the owner's pass unlinks it.
    bool removed = false;

    Entity* prev = nullptr;
    Entity* next = nullptr;
};
