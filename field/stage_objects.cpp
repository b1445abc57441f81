/*
 * Creates, updates, draws and queries stage objects kept in one entity list, calling the per-type
 * functions in STAGE_OBJECT_TYPES.
 */
#include "field/stage_objects.h"

#include "actors/lists.h"
#include "field/field.h"

Entity* create_stage_object(int type, int a, int b, int c) {
    if (type < 0 || type >= SOBJ_COUNT) return nullptr;
    Entity* o = list_append(LIST_STAGE_OBJECTS, KIND_STAGE_OBJECT);
    if (!o) return nullptr;
    o->sobj_type = type;
    // Set before init so that a type's init can override it.
    o->layer = 1;
    const StageObjectType& row = STAGE_OBJECT_TYPES[type];
    // If init fails, the new object is taken back out of the list.
    if (!row.init(*o, {a, b, c})) {
        list_remove(LIST_STAGE_OBJECTS, o);
        return nullptr;
    }
    o->update_fn = row.update;
    o->draw_fn = row.draw;
    return o;
}

// Objects created during the pass (the spiral's falling blocks) first move in the next frame.
void update_stage_objects() {
    const Entity* last = entity_list(LIST_STAGE_OBJECTS).tail;
    for (Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o;) {
        const bool final = o == last;
        if (!o->removed && o->update_fn) o->update_fn(*o);
        // Done or removed objects leave the list here, and the pointer list_remove returns is
        // visited next.
        o = o->done || o->removed ? list_remove(LIST_STAGE_OBJECTS, o) : o->next;
        if (final) break;
    }
}

void draw_stage_objects(int layer) {
    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next)
        if (o->layer == layer && o->draw_fn && !o->removed) o->draw_fn(*o);
}

bool ride_conveyor(Entity& e) {
    const Tile t = entity_tile(e);
    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next) {
        if (o->sobj_type != SOBJ_CONVEYOR || o->removed || entity_tile(*o) != t) continue;
        const StepResult s = try_step(e, o->dir);
        if (!s.moved) continue;
        // Only positive step coordinates are applied, but any step that moved still counts as a
        // ride.
        if (s.x > 0 && s.y > 0) {
            e.x = s.x;
            e.y = s.y;
        }
        return true;
    }
    return false;
}
