/*
 * Definitions of the enemy and bullet entry points that do nothing: spawn_enemy and
 * shot_pattern_function give nullptr, bullet_damage_to gives 0.
 */
#include "enemies/enemies.h"

Entity* spawn_enemy(int, int, int, int) {
    return nullptr;
}
void update_enemies() {}
void check_enemy_contacts() {}
void draw_enemies(int) {}

ShotPatternFn shot_pattern_function(int) {
    return nullptr;
}

void reset_bullets() {}
void update_bullets() {}
void draw_bullets() {}
int bullet_damage_to(const Entity&, const Entity&) {
    return 0;
}
