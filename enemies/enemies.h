// The enemy engine, bullets and shot patterns as the world sees them. Enemies have not
// arrived yet: every call does nothing and the enemy and bullet lists stay empty.
#pragma once

#include "actors/entity.h"

Entity* spawn_enemy(int row, int column, int type, int kind);
void update_enemies();
void check_enemy_contacts();
// Pass 0 draws before the players, pass 1 after them.
void draw_enemies(int pass);

ShotPatternFn shot_pattern_function(int pattern);

void reset_bullets();
void update_bullets();
void draw_bullets();
// The hearts a bullet takes from a player it touches; 0 when it does not touch it.
int bullet_damage_to(const Entity& bullet, const Entity& player);
