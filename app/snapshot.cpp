/*
 * Copies the play state into a PlaySnapshot and puts it back: each entity list record by record,
 * the game and input records, menus, grids, layout, timed events and the random state. A COM
 * brain's walk target points into the floor list, so it is saved as a place in that list and
 * turned back into a pointer after the lists are rebuilt.
 */
#include "app/snapshot.h"

#include "field/stage_layouts.h"
#include "kit/kit.h"

#include <new>

namespace {

// Places count from 0 at the head; a target not in the list, null included, gives -1.
int floor_place(const Entity* target) {
    int place = 0;
    for (const Entity* e = entity_list(LIST_FLOORS).head; e; e = e->next, ++place)
        if (e == target) return place;
    return -1;
}

// A saved -1 skips the loop and gives null, because place is not 0; a place past the end also
// gives null.
Entity* floor_at(int place) {
    Entity* e = entity_list(LIST_FLOORS).head;
    for (; e && place > 0; --place) e = e->next;
    return place == 0 ? e : nullptr;
}

void restore_list(int list, const std::vector<Entity>& saved) {
    list_free(list);
    for (const Entity& record : saved)
        if (Entity* e = new (std::nothrow) Entity(record)) list_link_tail(list, e);
}

} // namespace

void save_play(PlaySnapshot& out) {
    out.walk_targets.clear();
    for (int list = 0; list < LIST_COUNT; ++list) {
        std::vector<Entity>& records = out.lists[static_cast<std::size_t>(list)];
        records.clear();
        for (const Entity* e = entity_list(list).head; e; e = e->next) {
            records.push_back(*e);
            if (list == LIST_COM_BRAINS)
                out.walk_targets.push_back(floor_place(e->brain.walk_target));
        }
    }
    if (const GameState* gs = game_state())
        out.game = *gs;
    else
        out.game.reset();
    if (const InputState* in = input_state())
        out.input = *in;
    else
        out.input.reset();
    menu_save(out.menus);
    out.grids = field_grids();
    out.layout = current_layout_index();
    out.events = timed_events();
    out.random = kit::random_state();
}

void restore_play(const PlaySnapshot& in) {
    for (int list = 0; list < LIST_COUNT; ++list)
        restore_list(list, in.lists[static_cast<std::size_t>(list)]);
    std::size_t brain = 0;
    // Runs after every list is rebuilt, so floor_at finds the new floors. Brains are matched to
    // saved targets by their order in the list.
    for (Entity* e = entity_list(LIST_COM_BRAINS).head; e && brain < in.walk_targets.size();
         e = e->next, ++brain)
        e->brain.walk_target = floor_at(in.walk_targets[brain]);
    if (GameState* gs = game_state(); gs && in.game) *gs = *in.game;
    if (InputState* now = input_state(); now && in.input) {
        InputState restored = *in.input;
        copy_binding_devices(restored, *now);
        *now = restored;
    }
    menu_restore(in.menus);
    field_grids() = in.grids;
    set_current_layout_index(in.layout);
    set_timed_events(in.events);
    kit::set_random_state(in.random);
}
