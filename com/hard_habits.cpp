#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/hard.h"
#include "com/paths.h"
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
// threatened, a walk heading onto a tile that burns before the player is off it again, and a
// flight whose way is no longer the nearest way out (a bomb laid since may have closed it).
void hard_watch_queue(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    if (brain.queue_length == 0 && brain.command == CMD_NONE) return;
    const Tile own = entity_tile(*m.player);
    const bool walking = is_walk(brain.command) && brain.walk_target;
    const Tile to = walking ? entity_tile(*brain.walk_target) : own;
    if (brain.planned_in == COM_FLEE) {
        if (to == own) return;
        const Entity* way = nearest_safe_step(*m.player, {});
        if (way && entity_tile(*way) != to) com_clear_queue(number);
        return;
    }
    const int danger = danger_at(to.column, to.row);
    const bool walks_into_danger =
        to != own && danger > 0 && BURN_TIME - danger < step_time(*m.player) + HARD_ESCAPE_MARGIN;
    if (danger_at(own.column, own.row) > 0 || walks_into_danger) com_clear_queue(number);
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
