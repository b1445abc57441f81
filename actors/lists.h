// The twelve entity lists: doubly linked, appended at the tail, walked head to tail.
#pragma once

#include "actors/entity.h"

struct EntityList {
    Entity* head = nullptr;
    Entity* tail = nullptr;
    // The largest id handed to a record of this list since it was last freed (shot-pattern
    // instances), so an id is never given twice within a stage.
    int last_id = 0;
};

enum ListId {
    LIST_PLAYERS = 0,
    LIST_COM_BRAINS,
    LIST_FLOORS,
    LIST_WALLS,
    LIST_SOFT_BLOCKS,
    LIST_ENEMIES,
    LIST_SHOT_PATTERNS,
    LIST_BULLETS,
    LIST_FLAMES,
    LIST_ITEMS,
    LIST_BOMBS,
    LIST_STAGE_OBJECTS,
    LIST_COUNT,
};

EntityList& entity_list(int list);
// Allocates a fully initialised record of the kind and appends it to the list.
Entity* list_append(int list, int kind);
// Links an allocated record at the list's tail.
void list_link_tail(int list, Entity* e);
// Unlinks and frees the record; returns its successor so a pass can go on.
Entity* list_remove(int list, Entity* e);
void list_free(int list);
int list_count(int list);

// Walks a list head to tail; the body may remove the record it is given.
template <typename F> void for_each_entity(int list, F&& body) {
    for (Entity* e = entity_list(list).head; e;) {
        Entity* next = e->next;
        body(*e);
        e = next;
    }
}

// Frees the twelve lists in table order (the scene driver, before a stage is set up).
void free_all_lists();
Entity* find_player(int number);
