#include "com/states.h"

#include "com/brain.h"
#include "com/com.h"

namespace {

// Near an opponent: hunt it, then take a random safe step aside.
void hunt_then_step_aside(int number) {
    com_act_near(number);
    com_random_step(number);
}

void walk_if_direction(int number, int dir) {
    if (dir >= 0 && dir <= 3) com_enqueue(number, CMD_WALK_UP + dir);
}

void walk_toward_escape(int number) {
    walk_if_direction(number, com_act_flee(number));
}

void walk_toward_item(int number) {
    walk_if_direction(number, com_act_item(number));
}

} // namespace

const std::array<ComStateRow, COM_STATE_COUNT> COM_STATES{{
    {"", nullptr},
    {"近", hunt_then_step_aside},
    {"遠", com_act_far},
    {"", nullptr},
    {"ブ", com_act_blocks},
    {"逃", walk_toward_escape},
    {"", nullptr},
    {"ア", walk_toward_item},
}};
