/*
 * Owns the twelve entity lists in one file-level array and keeps their links. Records are
 * allocated with non-throwing `new` and linked at the tail, unlinked and deleted one at a time
 * during passes, or all freed before a stage is set up. `find_player` searches the player list by
 * number.
 */
#include "actors/lists.h"

#include "actors/world.h"

#include <array>
#include <new>

namespace {

std::array<EntityList, LIST_COUNT> g_lists{};

} // namespace

EntityList& entity_list(int list) {
    return g_lists[static_cast<std::size_t>(list)];
}

Entity* list_append(int list, int kind) {
    // Non-throwing `new` yields null on failure, and every creator checks for it.
    Entity* e = new (std::nothrow) Entity{};
    if (!e) return nullptr;
    e->kind = kind;
    list_link_tail(list, e);
    return e;
}

void list_link_tail(int list, Entity* e) {
    EntityList& l = entity_list(list);
    e->prev = l.tail;
    e->next = nullptr;
    if (l.tail)
        l.tail->next = e;
    else
        l.head = e;
    l.tail = e;
}

Entity* list_remove(int list, Entity* e) {
    if (!e) return nullptr;
    EntityList& l = entity_list(list);
    Entity* next = e->next;
    // Removing the head or tail moves the list's own ends, keeping head and tail consistent with
    // the links.
    if (e->prev)
        e->prev->next = next;
    else
        l.head = next;
    if (next)
        next->prev = e->prev;
    else
        l.tail = e->prev;
    // The record is gone once this returns; a pass continues from the returned successor.
    delete e;
    return next;
}

void list_free(int list) {
    EntityList& l = entity_list(list);
    for (Entity* e = l.head; e;) {
        Entity* next = e->next;
        delete e;
        e = next;
    }
    // Resetting the list also zeroes `last_id`.
    l = EntityList{};
}

int list_count(int list) {
    int n = 0;
    for (const Entity* e = entity_list(list).head; e; e = e->next) ++n;
    return n;
}

void free_all_lists() {
    for (int list = 0; list < LIST_COUNT; ++list) list_free(list);
}

// Returns the first player with that number, or null if none is on the field.
Entity* find_player(int number) {
    for (Entity* e = entity_list(LIST_PLAYERS).head; e; e = e->next)
        if (e->number == number) return e;
    return nullptr;
}
