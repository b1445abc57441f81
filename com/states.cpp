/*
 * Tables mapping each decision state id to a debug label and the action run in it. Ids that are
 * not states have an empty label and no action. The easy table is the normal one with only its
 * flight replaced.
 */
#include "com/states.h"

#include "com/brain.h"
#include "com/com.h"
#include "com/hard.h"
#include "com/strength.h"

namespace {

// Near an opponent: hunt it, then take a random safe step aside.
void hunt_then_step_aside(int number) {
    com_act_near(number);
    com_random_step(number);
}

void walk_if_direction(int number, int dir) {
    // Values outside 0 to 3 queue nothing.
    if (dir >= 0 && dir <= 3) com_enqueue(number, CMD_WALK_UP + dir);
}

void walk_toward_escape(int number) {
    walk_if_direction(number, com_act_flee(number));
}

void walk_toward_item(int number) {
    walk_if_direction(number, com_act_item(number));
}

} // namespace

const ComStateTable COM_STATES{{
    {"", nullptr},
    {"近", hunt_then_step_aside},
    {"遠", com_act_far},
    {"歩", com_random_step},
    {"ブ", com_act_blocks},
    {"逃", walk_toward_escape},
    {"", nullptr},
    {"ア", walk_toward_item},
}};

namespace {

// Takes the table by value and returns a copy that differs only in the COM_FLEE row.
ComStateTable with_flight(ComStateTable table, void (*flee)(int number)) {
    table[COM_FLEE].act = flee;
    return table;
}

} // namespace

// COM_STATES is defined earlier in this file, so it is already initialised when this copy is made.
const ComStateTable EASY_STATES = with_flight(COM_STATES, easy_flee);

const ComStateTable HARD_STATES{{
    {"", nullptr},
    {"近", hard_go_for_goal},
    {"遠", hard_far},
    {"歩", hard_wait},
    {"ブ", hard_go_for_goal},
    {"逃", hard_flee},
    {"", nullptr},
    {"ア", hard_go_for_goal},
}};
