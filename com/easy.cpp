#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/strength.h"
#include "kit/kit.h"

namespace {

// An easy player notices a threat only once its danger has grown past this (a bomb's
// danger counts its fuse up to 180), which still leaves it time to run.
constexpr int NOTICE_DANGER = 40;
// Percent of plans that are a random step instead.
constexpr int WANDER_PERCENT = 25;

} // namespace

int easy_choose_state(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return COM_NONE;
    const Tile own = entity_tile(*m.player);
    const int danger = danger_at(own.column, own.row);
    if (danger > NOTICE_DANGER) return COM_FLEE;
    if (danger > 0) return COM_NONE;
    if (kit::random(99) < WANDER_PERCENT) return COM_WANDER;
    const int state = com_choose_state(number);
    // Half of its hunts it forgets and strolls.
    return state == COM_NEAR && kit::random(1) == 0 ? COM_WANDER : state;
}
