// One-shot actions run a number of frames after they were scheduled.
#pragma once

using EventAction = void (*)();

void schedule_event(unsigned due, EventAction action);
void advance_events();
void clear_events();
int pending_events();
