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

// Whether a tile with these frames left burns before the player could step off it with the
// margin to spare.
bool burns_soon(const Entity& player, int left) {
    return left < BURN_TIME && left < step_time(player) + hard_cross_margin();
}

bool burns_soon(const Entity& player, Tile t) {
    return burns_soon(player, frames_left_at(player, t));
}

bool is_walk(int command) {
    return command >= CMD_WALK_UP && command <= CMD_WALK_RIGHT;
}

// Notes each new tile the player steps onto and whether the step went straight back; a rest
// from pacing ends with the count of such steps.
void follow_steps(ComBrain& brain, Tile here) {
    const int tile = tile_index(here.column, here.row);
    brain.rested = brain.rest_frames > 0 ? brain.rested + 1 : 0;
    if (brain.rest_frames > 0 && --brain.rest_frames == 0) brain.turn_backs = 0;
    if (tile == brain.tile_now) return;
    brain.turn_backs = tile == brain.tile_before ? brain.turn_backs + 1 : 0;
    brain.tile_before = brain.tile_now;
    brain.tile_now = tile;
}

} // namespace

int hard_choose_state(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return COM_NONE;
    const Tile own = entity_tile(*m.player);
    // A bomb beside it punched where it leaves an opponent no way out goes before all else,
    // fleeing too: the punch takes the bomb off the player's own tile.
    if (punch_kill_direction(*m.player) >= 0) {
        m.brain->brain.goal_state = COM_NEAR;
        m.brain->brain.goal_tile = tile_index(own.column, own.row);
        return COM_NEAR;
    }
    // On threatened ground with time to spare the goal may be on the far side of the blast
    // line; with nothing to go for there, or too little time, it flees.
    const int own_left = frames_left_at(*m.player, own);
    const int state =
        burns_soon(*m.player, own_left) ? COM_WANDER : hard_pick_goal(*m.player, *m.brain);
    if (own_left >= BURN_TIME || state != COM_WANDER) return state;
    m.brain->brain.goal_state = COM_NONE;
    m.brain->brain.goal_tile = -1;
    return COM_FLEE;
}

// Drops a plan the moment it turns dangerous: a queue not made for fleeing once the player's
// tile or the one it walks to burns before it is off it again or the tile ahead has turned
// into a threatened pocket, and a flight once another move does better than the step under
// way (a bomb laid since may have closed its way).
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
        if (!hard_flight_move(*m.player, to).keeps_walk) com_clear_queue(number);
        return;
    }
    // On the way to a trap's second spot the ground is threatened by the trap's first bomb.
    const bool trap = brain.trap_tile >= 0;
    if (burns_soon(*m.player, own) || burns_soon(*m.player, to) ||
        (to != own && !trap && !can_pass(*m.player, to)))
        com_clear_queue(number);
}

// Counts down a paused kind of goal, follows the player's steps, and sets off the oldest bomb by
// remote as soon as the player stands and walks clear of every blast.
void hard_every_frame(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    for (int& left : brain.goal_rest)
        if (left > 0) --left;
    follow_steps(brain, entity_tile(*m.player));
    if (!m.player->remote) return;
    if (brain.remote_wait > 0) {
        --brain.remote_wait;
        return;
    }
    // Clear of every blast where it stands and where it walks to, and with no bomb of its
    // own about to be laid there, whose blast the danger map does not show yet.
    const Tile own = entity_tile(*m.player);
    const Tile to =
        is_walk(brain.command) && brain.walk_target ? entity_tile(*brain.walk_target) : own;
    if (danger_at(own.column, own.row) > 0 || danger_at(to.column, to.row) > 0 ||
        brain.bomb_request || bomb_queued(brain) || bombs_laid_by(number) == 0)
        return;
    input_press_latch(number, ACTION_REMOTE);
    brain.remote_wait = REMOTE_PAUSE;
}
