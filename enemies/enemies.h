// The enemy engine, bullets and shot patterns as the world sees them: spawning, the per-frame
// passes, contact and flame damage, drawing, and the count the story flow watches.
#pragma once

#include "actors/entity.h"

constexpr int ENEMY_DEATH_TIME = 80;
constexpr int ENEMY_INVULN_LIMIT = 180;

// A new enemy of the type standing on the tile's grid point; none when memory runs out.
Entity* spawn_enemy(int row, int column, int type, int kind);
void update_enemies();
// Contact damage to players and flame damage to enemies, after the occupancy rebuild.
void check_enemy_contacts();
// One point of flame damage; flame_kind (flame or switch flame) names the killer's flames.
void damage_enemy(Entity& enemy, int flame_kind);
// Pass 0 draws before the players, pass 1 after them.
void draw_enemies(int pass);
// Monsters in the enemy list, dying ones included; gimmick controllers are not counted.
int count_live_enemies();

ShotPatternFn shot_pattern_function(int pattern);

// Back to the default bullet rules, at every stage set-up.
void reset_bullets();
void update_bullets();
void draw_bullets();
// The hearts a bullet takes from a player it touches; 0 when it does not touch it.
int bullet_damage_to(const Entity& bullet, const Entity& player);
