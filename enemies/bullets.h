// Bullets: the projectiles of enemy attacks, round (a hit circle) or beams (a rectangle
// hanging from a pivot), each moved by the rule of its type.
#pragma once

#include "actors/entity.h"

enum BulletTypeId {
    BULLET_SPARK = 0,
    BULLET_SPEAR = 1,
    BULLET_SHOT = 2,
    BULLET_SNOWBALL = 3,
    BULLET_FIREBALL = 4,
    BULLET_TORNADO = 5,
    BULLET_TORNADO_STAR = 6,
    BULLET_LOG = 7,
    BULLET_AVALANCHE = 8,
    BULLET_LASER = 9,
    BULLET_BUBBLE = 10,
    BULLET_CRYSTAL = 11,
    BULLET_FREEZE_CRYSTAL = 12,
    BULLET_TYPE_COUNT = 13,
};

enum BulletShape { SHAPE_ROUND = 0, SHAPE_BEAM = 1 };

// Bullet scratch: the log's state, and the timer and limit of logs and the crystals' age.
constexpr std::size_t BULLET_STATE = 0;
constexpr std::size_t BULLET_TIMER = 10;
constexpr std::size_t BULLET_LIMIT = 11;

constexpr int BULLET_INVULN_LIMIT = 180;

using BulletRule = void (*)(Entity&);

struct BulletType {
    int id;
    const char* name;
    int width;
    int height;
    int radius;
    int alpha;
    int hp;
    int damage;
    int speed;
    bool pass_walls;
    bool pass_soft_blocks;
    bool pass_bombs;
    BulletRule rule;
};

extern const BulletType BULLET_TYPES[BULLET_TYPE_COUNT];

// What a bullet of the type may take and do in the current stage, reset at stage set-up.
struct BulletStats {
    int hp;
    int damage;
    bool pass_walls;
    bool pass_soft_blocks;
    bool pass_bombs;
};
const BulletStats& bullet_stats(int type);

// A new bullet at the tail of the bullet list; none when the type is unknown or memory runs
// out. A beam hangs from (x, y) with its tip beam_length pixels along the heading.
Entity* spawn_bullet(int type, double x, double y, double heading, int shape, double beam_length,
                     int range, bool immune);
// The heading of a facing direction: up 3pi/2, left pi, down pi/2, anything else 0.
double facing_heading(int dir);
// The sprite and hit rectangles of a beam from its tip, heading and scale.
void update_beam_quads(Entity& bullet);
// The body centre of the entity lies in or within 8 pixels of the beam's hit rectangle.
bool beam_hits(const Entity& entity, const Entity& bullet);
// Shows frame n of the bullet's own sheet.
void show_bullet_frame(Entity& bullet, int n);

// ---- update rules ----
void fly_straight(Entity& bullet);
void fly_straight_animated(Entity& bullet);
void roll_snowball(Entity& bullet);
void fly_fireball(Entity& bullet);
void fly_in_bursts(Entity& bullet);
void drop_log(Entity& bullet);
void slide_avalanche(Entity& bullet);
void sweep_laser(Entity& bullet);
void drift_bubble(Entity& bullet);
void home_crystal(Entity& bullet);
void grow_freeze_crystal(Entity& bullet);
