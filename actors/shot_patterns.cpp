#include "actors/shot_patterns.h"

#include "actors/lists.h"
#include "enemies/enemies.h"

#include <algorithm>

namespace {

Entity* find_instance(int id) {
    for (Entity* s = entity_list(LIST_SHOT_PATTERNS).head; s; s = s->next)
        if (s->pattern_id == id && !s->removed) return s;
    return nullptr;
}

} // namespace

int find_free_pattern_slot(Entity& enemy) {
    for (std::size_t i = 0; i < enemy.pattern_slots.size(); ++i) {
        int& slot = enemy.pattern_slots[i];
        if (slot != 0 && !find_instance(slot)) slot = 0;
        if (slot == 0) return static_cast<int>(i);
    }
    return -1;
}

int start_shot_pattern(int pattern, Entity& enemy, int x, int y) {
    const int slot = find_free_pattern_slot(enemy);
    if (slot < 0) return -1;
    // A new id is above every running one and every one given before in this stage: an
    // enemy's slot may still hold the id of its finished instance, and stopping that enemy must
    // not stop another enemy's instance that was given the same id again.
    EntityList& list = entity_list(LIST_SHOT_PATTERNS);
    int id = list.last_id;
    for (const Entity* s = list.head; s; s = s->next)
        if (!s->removed) id = std::max(id, s->pattern_id);
    Entity* instance = list_append(LIST_SHOT_PATTERNS, KIND_SHOT_PATTERN);
    if (!instance) return -1;
    instance->pattern_id = id + 1;
    list.last_id = instance->pattern_id;
    instance->pattern_index = pattern;
    instance->active = true;
    instance->finished = false;
    instance->dir = enemy.dir;
    instance->x = x;
    instance->y = y;
    instance->pattern_fn = shot_pattern_function(pattern);
    enemy.pattern_slots[static_cast<std::size_t>(slot)] = instance->pattern_id;
    return instance->pattern_id;
}

// The enemy pass calls this, so the instance list is not being walked: the instances are
// only marked and the instance pass unlinks them.
void stop_shot_patterns(Entity& enemy) {
    for (int& slot : enemy.pattern_slots) {
        if (slot == 0) continue;
        if (Entity* s = find_instance(slot)) s->removed = true;
        slot = 0;
    }
}

void run_shot_patterns() {
    for (Entity* s = entity_list(LIST_SHOT_PATTERNS).head; s;) {
        if (s->removed) {
            s = list_remove(LIST_SHOT_PATTERNS, s);
            continue;
        }
        // An instance without a program has nothing to do and ends at once.
        if (s->pattern_fn)
            s->pattern_fn(*s);
        else
            s->finished = true;
        ++s->counter;
        s = s->finished ? list_remove(LIST_SHOT_PATTERNS, s) : s->next;
    }
}
