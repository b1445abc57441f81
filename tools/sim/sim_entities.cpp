/*
 * Writes each of the game's entity lists as a JSON array of objects, following each list from its
 * head through next until null. dump_entities adds its fields to an object the caller has already
 * opened. The keys come in a fixed order: players, bombs, flames, items, soft_blocks, walls,
 * enemies, bullets, stage_objects. For walls only a count is written.
 */
#include "tools/sim/sim_entities.h"

#include "actors/lists.h"
#include "tools/sim/json.h"

namespace {

void dump_players(Json& j) {
    j.key("players").begin_array();
    // The player's state is read from its scratch slot at PLAYER_STATE.
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        j.begin_object()
            .field("number", p->number)
            .field("x", p->x)
            .field("y", p->y)
            .field("hp", p->hp)
            .field("dir", p->dir)
            .field("state", p->scratch[PLAYER_STATE])
            .field("bombs", p->bombs)
            .field("fire", p->fire)
            .field("speed_level", p->speed_level)
            .field("remote", p->remote)
            .field("pass_block", p->pass_block)
            .field("pass_bomb", p->pass_bomb)
            .field("kick", p->kick)
            .field("punch", p->punch)
            .field("switch_charges", p->switch_charges)
            .field("invuln", p->invuln)
            .field("immune", p->immune)
            .end_object();
    }
    j.end_array();
}

void dump_bombs(Json& j) {
    j.key("bombs").begin_array();
    // The fuse written is the bomb's counter field, and owner is bomb_owner.
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        j.begin_object()
            .field("x", b->x)
            .field("y", b->y)
            .field("owner", b->bomb_owner)
            .field("fuse", b->counter)
            .field("motion", b->motion)
            .end_object();
    }
    j.end_array();
}

void dump_flames(Json& j) {
    j.key("flames").begin_array();
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        j.begin_object()
            .field("x", f->x)
            .field("y", f->y)
            .field("kind", f->kind)
            .field("dir", f->flame_dir)
            .field("counter", f->counter)
            .end_object();
    }
    j.end_array();
}

void dump_items(Json& j) {
    j.key("items").begin_array();
    for (const Entity* i = entity_list(LIST_ITEMS).head; i; i = i->next)
        j.begin_object().field("x", i->x).field("y", i->y).field("kind", i->item_kind).end_object();
    j.end_array();
}

void dump_soft_blocks(Json& j) {
    j.key("soft_blocks").begin_array();
    for (const Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b; b = b->next)
        j.begin_object().field("x", b->x).field("y", b->y).field("item", b->item_kind).end_object();
    j.end_array();
}

void dump_enemies(Json& j) {
    j.key("enemies").begin_array();
    for (const Entity* e = entity_list(LIST_ENEMIES).head; e; e = e->next) {
        j.begin_object()
            .field("type", e->type)
            .field("x", e->x)
            .field("y", e->y)
            .field("hp", e->hp)
            .field("dir", e->dir)
            .end_object();
    }
    j.end_array();
}

void dump_bullets(Json& j) {
    j.key("bullets").begin_array();
    for (const Entity* b = entity_list(LIST_BULLETS).head; b; b = b->next) {
        j.begin_object()
            .field("type", b->type)
            .field("x", static_cast<int>(b->fx))
            .field("y", static_cast<int>(b->fy))
            .end_object();
    }
    j.end_array();
}

void dump_stage_objects(Json& j) {
    j.key("stage_objects").begin_array();
    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next)
        j.begin_object().field("type", o->sobj_type).field("x", o->x).field("y", o->y).end_object();
    j.end_array();
}

} // namespace

void dump_entities(Json& j) {
    dump_players(j);
    dump_bombs(j);
    dump_flames(j);
    dump_items(j);
    dump_soft_blocks(j);
    // Written as a plain number rather than an array.
    j.field("walls", list_count(LIST_WALLS));
    dump_enemies(j);
    dump_bullets(j);
    dump_stage_objects(j);
}
