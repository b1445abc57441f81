#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/hard.h"
#include "com/search_support.h"
#include "com/strength.h"
#include "input/input.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frames between two presses of the remote; a press counts only after a release.
constexpr int REMOTE_PAUSE = 2;

bool is_walk(int command) {
    return command >= CMD_WALK_UP && command <= CMD_WALK_RIGHT;
}

} // namespace

int hard_choose_state(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return COM_NONE;
    const Tile own = entity_tile(*m.player);
    if (danger_at(own.column, own.row) > 0) {
        m.brain->brain.goal_state = COM_NONE;
        m.brain->brain.goal_tile = -1;
        return COM_FLEE;
    }
    return hard_pick_goal(*m.player, *m.brain);
}

// Drops a plan the moment it turns dangerous: a queue not made for fleeing once the tile is
// threatened, and a walk heading from a calm tile into a threatened one.
void hard_watch_queue(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    if (brain.planned_in == COM_FLEE || (brain.queue_length == 0 && brain.command == CMD_NONE))
        return;
    const Tile own = entity_tile(*m.player);
    const bool threatened = danger_at(own.column, own.row) > 0;
    bool walks_into_danger = false;
    if (is_walk(brain.command) && brain.walk_target) {
        const Tile to = entity_tile(*brain.walk_target);
        walks_into_danger = to != own && danger_at(to.column, to.row) > 0;
    }
    if (threatened || walks_into_danger) com_clear_queue(number);
}

// Sets off the oldest bomb by remote as soon as the player stands clear of every blast.
void hard_use_remote(int number) {
    const Mind m = mind_of(number);
    if (!m.player || !m.player->remote) return;
    ComBrain& brain = m.brain->brain;
    if (brain.remote_wait > 0) {
        --brain.remote_wait;
        return;
    }
    const Tile own = entity_tile(*m.player);
    if (danger_at(own.column, own.row) > 0 || bombs_laid_by(number) == 0) return;
    input_press_latch(number, ACTION_REMOTE);
    brain.remote_wait = REMOTE_PAUSE;
}
