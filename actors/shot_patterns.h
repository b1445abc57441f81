// The running shot-pattern instances and the ten pattern slots of the enemy that started them.
#pragma once

struct Entity;

// Starts a pattern for the enemy at (x, y); returns the new instance's id, or -1 when every
// slot of the enemy holds a running instance.
int start_shot_pattern(int pattern, Entity& enemy, int x, int y);
// The first free slot of the enemy (clearing slots whose instance has ended), or -1.
int find_free_pattern_slot(Entity& enemy);
void stop_shot_patterns(Entity& enemy);
void run_shot_patterns();
