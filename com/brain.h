// A computer player's brain: what it wants, the commands it has queued and how their
// execution is going. It lives inside the entity record of the ComBrain list.
#pragma once

#include <array>
#include <cstddef>

struct Entity;

// The commands a brain queues; walking and facing commands are the direction plus 1 and 5.
enum ComCommand {
    CMD_NONE = 0,
    CMD_WALK_UP = 1,
    CMD_WALK_LEFT = 2,
    CMD_WALK_DOWN = 3,
    CMD_WALK_RIGHT = 4,
    CMD_FACE_UP = 5,
    CMD_FACE_LEFT = 6,
    CMD_FACE_DOWN = 7,
    CMD_FACE_RIGHT = 8,
    CMD_BOMB = 9,
    CMD_PUNCH = 10,
};

// What a brain wants this frame; 0 when it cannot decide (its player is missing).
enum ComState {
    COM_NONE = 0,
    COM_NEAR = 1,
    COM_FAR = 2,
    COM_WANDER = 3,
    COM_BLOCKS = 4,
    COM_FLEE = 5,
    COM_ITEM = 7,
};
constexpr int COM_STATE_COUNT = 8;

constexpr int COM_QUEUE_LIMIT = 20;

struct ComBrain {
    // How well it plays: an index into the strength table.
    int strength = 1;
    int state = COM_NONE;
    // The state whose action queued the commands waiting now.
    int planned_in = COM_NONE;
    // The state a hard player sticks to while its goal stays worth it, and the goal's tile
    // index (-1 none): where to stand to fetch, bomb an opponent or open a soft block.
    int goal_state = COM_NONE;
    int goal_tile = -1;
    // The tile a hard player walks to for the second bomb of a trap once the first is laid
    // (-1 none).
    int trap_tile = -1;
    // For each kind of goal (indexed by state), the frames a hard player leaves it alone: it
    // reached a spot for it but could not use it there, or walking to it would have paced to
    // and fro. Each kind rests on its own, so two resting kinds cannot take turns.
    std::array<int, COM_STATE_COUNT> goal_rest{};
    // The tile a hard player stands on and the one it stood on before (tile indices, -1
    // none), how many steps in a row went straight back, and frames left of a rest from
    // pacing to and fro.
    int tile_now = -1;
    int tile_before = -1;
    int turn_backs = 0;
    int rest_frames = 0;
    // Frames the current rest has lasted, drawn out or not.
    int rested = 0;
    // Frames before a hard player may press its remote again (a press counts on release).
    int remote_wait = 0;
    bool bomb_request = false;
    int bomb_presses = 0;
    int bomb_press_limit = 0;
    int switch_timer = 0;
    int switch_wait = 0;
    // 0-100, drawn again now and then; its parity breaks ties in the searches.
    int mood = 0;
    int mood_timer = 0;
    int mood_period = 0;
    int command = CMD_NONE;
    std::array<int, COM_QUEUE_LIMIT> queue{};
    int queue_length = 0;
    // The floor tile a walking command heads for, and how far it still was last frame.
    Entity* walk_target = nullptr;
    int last_dx = 0;
    int last_dy = 0;
    int stuck_frames = 0;
};

inline bool goal_resting(const ComBrain& brain, int kind) {
    return brain.goal_rest[static_cast<std::size_t>(kind)] > 0;
}
inline void rest_goal(ComBrain& brain, int kind, int frames) {
    brain.goal_rest[static_cast<std::size_t>(kind)] = frames;
}
