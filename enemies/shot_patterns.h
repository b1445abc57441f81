// The shot pattern table: named attacks whose programs create bullets, once or over many
// frames, from a running instance (start point, owner's facing, frame counter, scratch).
#pragma once

#include "actors/entity.h"
#include "enemies/behaviours.h"

struct ShotPattern {
    int id;
    const char* name;
    ShotPatternFn program;
};

extern const ShotPattern SHOT_PATTERNS[PATTERN_COUNT + 1];

bool spark_cross(Entity& instance);
bool spear(Entity& instance);
bool shot_star(Entity& instance);
bool snow_stream(Entity& instance);
bool fire_cross(Entity& instance);
bool tornado_row(Entity& instance);
bool tornado_star(Entity& instance);
bool hang_logs(Entity& instance);
bool avalanche(Entity& instance);
bool laser(Entity& instance);
bool magma_shot(Entity& instance);
bool magma_cross(Entity& instance);
bool bubble_fan(Entity& instance);
bool crystal_fan(Entity& instance);
bool crystal_freeze(Entity& instance);
