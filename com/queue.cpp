/*
 * Keeps each computer player's queue of commands in its ComBrain and turns it into one input per
 * frame. com_run_queue takes the next command only when none is in progress, so a walk runs over
 * many frames through run_walk, while face, bomb and punch commands end in the frame they start.
 */
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "field/field.h"
#include "input/input.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frames in a row with an unchanged distance to the walk target before the walk is given up.
constexpr int STUCK_LIMIT = 10;

ComBrain* brain_of(int number) {
    Entity* b = find_com_brain(number);
    return b ? &b->brain : nullptr;
}

bool is_walk(int command) {
    return command >= CMD_WALK_UP && command <= CMD_WALK_RIGHT;
}
bool is_face(int command) {
    return command >= CMD_FACE_UP && command <= CMD_FACE_RIGHT;
}

// Keeps pressing the direction until the player stands within its speed of the target tile
// on both axes, or gives up after ten frames without getting closer.
int run_walk(int number, ComBrain& brain, const Entity& player, bool fresh) {
    // Walk commands lie in direction order, so this offset is the direction index that is returned
    // as input.
    const int dir = brain.command - CMD_WALK_UP;
    if (fresh) {
        const Tile t = entity_tile(player);
        brain.walk_target = find_entity_at(KIND_FLOOR, t.row + dir_dy(dir), t.column + dir_dx(dir));
        // No floor lies that way, so the queued plan cannot go on and the whole queue is dropped.
        if (!brain.walk_target) {
            com_clear_queue(number);
            return COM_NO_ACTION;
        }
    }
    const int dx = std::abs(player.x - brain.walk_target->x);
    const int dy = std::abs(player.y - brain.walk_target->y);
    // Any change in either axis distance restarts the count, whether the player got nearer or not.
    brain.stuck_frames = dx == brain.last_dx && dy == brain.last_dy ? brain.stuck_frames + 1 : 0;
    brain.last_dx = dx;
    brain.last_dy = dy;
    // Arrived once one frame's movement covers what is left: speed 2 with dx 1 and dy 0 ends the
    // walk.
    if (player.speed >= dx && player.speed >= dy) {
        brain.command = CMD_NONE;
        return COM_NO_ACTION;
    }
    if (brain.stuck_frames < STUCK_LIMIT) return dir;
    brain.command = CMD_NONE;
    brain.last_dx = brain.last_dy = brain.stuck_frames = 0;
    return COM_NO_ACTION;
}

} // namespace

void com_enqueue(int number, int command) {
    ComBrain* brain = brain_of(number);
    if (!brain || brain->queue_length >= COM_QUEUE_LIMIT) return;
    // A bomb is not queued while bomb_queued finds one already waiting.
    if (command == CMD_BOMB && bomb_queued(*brain)) return;
    brain->queue[static_cast<std::size_t>(brain->queue_length++)] = command;
}

int com_dequeue(int number) {
    ComBrain* brain = brain_of(number);
    if (!brain || brain->queue_length == 0) return CMD_NONE;
    const int command = brain->queue[0];
    std::copy(brain->queue.begin() + 1, brain->queue.begin() + brain->queue_length,
              brain->queue.begin());
    brain->queue[static_cast<std::size_t>(--brain->queue_length)] = CMD_NONE;
    return command;
}

void com_clear_queue(int number) {
    ComBrain* brain = brain_of(number);
    if (!brain) return;
    brain->queue.fill(CMD_NONE);
    brain->queue_length = 0;
    brain->command = CMD_NONE;
}

int com_run_queue(int number) {
    ComBrain* brain = brain_of(number);
    const Entity* player = find_player(number);
    if (!brain || !player) return COM_NO_ACTION;
    const bool fresh = brain->command == CMD_NONE;
    // An empty queue yields CMD_NONE, which gives COM_NO_ACTION now and another try next frame.
    if (fresh) brain->command = com_dequeue(number);
    const int command = brain->command;
    if (is_walk(command)) return run_walk(number, *brain, *player, fresh);
    if (is_face(command)) {
        brain->command = CMD_NONE;
        return command - CMD_FACE_UP;
    }
    if (command == CMD_BOMB) {
        // The press itself is left to these brain flags, with one press allowed.
        brain->bomb_request = true;
        brain->bomb_presses = 0;
        brain->bomb_press_limit = 1;
        brain->command = CMD_NONE;
        return COM_NO_ACTION;
    }
    if (command == CMD_PUNCH) {
        brain->command = CMD_NONE;
        return ACTION_PUNCH;
    }
    return COM_NO_ACTION;
}
