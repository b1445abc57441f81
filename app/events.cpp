/*
 * Holds pending one-shot actions in order; each frame advance_events raises every counter and runs
 * those past due, so due 0 runs on the first advance and due 2 on the third.
 */
#include "app/events.h"

namespace {

std::list<TimedEvent> g_events;
// Bumped by clear_events, so a walk stops when an action clears the list under it.
unsigned g_generation = 0;

} // namespace

void schedule_event(unsigned due, EventAction action) {
    g_events.push_back(TimedEvent{0, due, action});
}

void advance_events() {
    for (auto it = g_events.begin(); it != g_events.end();) {
        ++it->counter;
        if (it->counter > it->due) {
            const EventAction action = it->action;
            // Erased before the call; an event the action schedules is appended and still visited,
            // and counted, in this same walk.
            it = g_events.erase(it);
            const unsigned generation = g_generation;
            if (action) action();
            // A clear or restore during the action bumped the generation, so the walk stops.
            if (generation != g_generation) return;
            continue;
        }
        ++it;
    }
}

void clear_events() {
    g_events.clear();
    ++g_generation;
}

int pending_events() {
    return static_cast<int>(g_events.size());
}

const std::list<TimedEvent>& timed_events() {
    return g_events;
}

void set_timed_events(const std::list<TimedEvent>& events) {
    g_events = events;
    ++g_generation;
}
