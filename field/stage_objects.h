// Stage objects: exits, conveyors, falling pressure blocks, the sudden-death spiral, caution
// marks and regrowing soft blocks. Each type's behaviour comes from its row of the table.
#pragma once

#include "actors/entity.h"

enum StageObjectTypeId {
    SOBJ_SUDDEN_DEATH = 0,
    SOBJ_PRESSURE_BLOCK = 1,
    SOBJ_EXIT = 2,
    SOBJ_CONVEYOR = 3,
    SOBJ_CAUTION = 4,
    SOBJ_BLOCK_REVIVAL = 5,
    SOBJ_COUNT = 6,
};

// The creator's arguments: a tile and a direction, or the sudden-death start delay in a.
struct StageObjectArgs {
    int a = 0;
    int b = 0;
    int c = 0;
};

struct StageObjectType {
    int id;
    bool (*init)(Entity&, const StageObjectArgs&);
    StageObjectFn update;
    StageObjectDrawFn draw;
};

// Rows in id order.
extern const StageObjectType STAGE_OBJECT_TYPES[SOBJ_COUNT];

Entity* create_stage_object(int type, int a = 0, int b = 0, int c = 0);
void update_stage_objects();
// Layer 0 is drawn right after the floor, layer 1 last.
void draw_stage_objects(int layer);
// Moves the entity one pixel along the first conveyor on its tile that lets it; true when a
// conveyor stood there and let it step.
bool ride_conveyor(Entity& e);
