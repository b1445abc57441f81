// One-shot actions run a number of frames after they were scheduled.
#pragma once

#include <list>

using EventAction = void (*)();

struct TimedEvent {
    unsigned counter;
    unsigned due;
    EventAction action;
};

void schedule_event(unsigned due, EventAction action);
void advance_events();
void clear_events();
int pending_events();
// The pending events in the order they run, for saving and restoring a moment of play.
const std::list<TimedEvent>& timed_events();
void set_timed_events(const std::list<TimedEvent>& events);
