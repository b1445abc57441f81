#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/hard.h"
#include "com/paths.h"
#include "com/search_support.h"
#include "kit/kit.h"

#include <algorithm>
#include <array>

namespace {

// Steps straight back in a row after which a stroll turns elsewhere, or rests for a while
// where it cannot.
constexpr int PACE_TURNS = 2;
constexpr int PACE_REST = 40;
// Frames a kind of goal rests when walking to it would turn straight back once more.
constexpr int PACE_GOAL_REST = 60;
// The longest a player holds its ground while its goals pull it to and fro.
constexpr int PACE_HOLD_LIMIT = 480;

// Frames a kind of goal rests when its next step would not keep the player's ground.
constexpr int WALK_REST = 16;

// How far past a kicked bomb an opponent may stand and still be worth the kick.
constexpr int KICK_REACH = 8;

Tile own_tile(const Mind& m) {
    return entity_tile(*m.player);
}

// Lays a bomb here and queues the first step of the way out it leaves, which the watch on
// the queue then keeps; false, queuing nothing, when no bomb is left or no way out exists.
bool bomb_and_escape(int number, const Mind& m) {
    if (bombs_laid_by(number) >= m.player->bombs) return false;
    const Entity* way = bomb_escape_step(*m.player);
    if (!way) return false;
    com_enqueue(number, CMD_BOMB);
    enqueue_walk(number, *m.player, way);
    m.brain->brain.planned_in = COM_FLEE;
    m.brain->brain.goal_state = COM_NONE;
    return true;
}

// A kick at a bomb beside the player that would slide toward an opponent in that line.
bool kick_toward_opponent(int number, const Mind& m) {
    if (!m.player->kick) return false;
    const Tile own = own_tile(m);
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile bomb = neighbour(own, dir);
        if (!(mask_at(bomb.column, bomb.row) & OCC_BOMB) ||
            !can_kick_bomb(dir, bomb.column, bomb.row))
            continue;
        Tile t = bomb;
        for (int i = 0; i < KICK_REACH; ++i) {
            t = neighbour(t, dir);
            const std::int32_t o = mask_at(t.column, t.row);
            if (o & (OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB)) break;
            if (!(o & OCC_PLAYER)) continue;
            com_enqueue(number, CMD_WALK_UP + dir);
            return true;
        }
    }
    return false;
}

// The bombs of a trap: the first here with the first step toward the second spot, or the
// second on that spot, after which the player flees; false when no bomb is at hand.
bool lay_trap_bomb(int number, const Mind& m) {
    ComBrain& brain = m.brain->brain;
    const Tile own = own_tile(m);
    if (bombs_laid_by(number) >= m.player->bombs) return false;
    if (brain.trap_tile == tile_index(own.column, own.row)) {
        brain.trap_tile = -1;
        return bomb_and_escape(number, m);
    }
    TileReach reach;
    near_reach(*m.player, TRAP_STEPS, reach);
    com_enqueue(number, CMD_BOMB);
    const Tile trap{brain.trap_tile / FIELD_ROWS, brain.trap_tile % FIELD_ROWS};
    enqueue_walk(number, *m.player, first_step_toward(reach, trap));
    return true;
}

// Turns to a bomb beside the player and punches it where it leaves an opponent no way out.
bool punch_at_opponent(int number, const Mind& m) {
    const int dir = punch_kill_direction(*m.player);
    if (dir < 0) return false;
    com_enqueue(number, CMD_FACE_UP + dir);
    com_enqueue(number, CMD_PUNCH);
    // Kept like a flight: the tile may burn soon, until the bomb is off it.
    m.brain->brain.planned_in = COM_FLEE;
    m.brain->brain.goal_state = COM_NONE;
    m.brain->brain.goal_tile = -1;
    return true;
}

// Kicks or punches away a bomb beside the player to open a way.
bool move_bomb_aside(int number, const Mind& m) {
    const Tile own = own_tile(m);
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile bomb = neighbour(own, dir);
        if (!(mask_at(bomb.column, bomb.row) & OCC_BOMB)) continue;
        if (m.player->kick && can_kick_bomb(dir, bomb.column, bomb.row)) {
            com_enqueue(number, CMD_WALK_UP + dir);
            return true;
        }
        if (m.player->punch && can_punch_bomb(dir, bomb.column, bomb.row)) {
            com_enqueue(number, CMD_FACE_UP + dir);
            com_enqueue(number, CMD_PUNCH);
            return true;
        }
    }
    return false;
}

// Walks the step toward a goal of the kind given, unless the player has paced to and fro and
// the step turns straight back once more: then that kind of goal rests a while instead.
bool walk_unless_pacing(int number, const Mind& m, int kind, Entity* step) {
    ComBrain& brain = m.brain->brain;
    if (step && brain.turn_backs >= PACE_TURNS) {
        const Tile t = entity_tile(*step);
        if (tile_index(t.column, t.row) == brain.tile_before) {
            // A second kind turning back as well means the goals themselves pull it to and
            // fro: it holds its ground while they go on doing so, but not past a limit, so a
            // field where nothing changes cannot keep it standing; then it goes on afresh.
            bool other_resting = false;
            for (int k = 0; k < COM_STATE_COUNT; ++k)
                other_resting = other_resting || (k != kind && goal_resting(brain, k));
            rest_goal(brain, kind, PACE_GOAL_REST);
            if (other_resting && brain.rested + PACE_GOAL_REST <= PACE_HOLD_LIMIT)
                brain.rest_frames = std::max(brain.rest_frames, PACE_GOAL_REST);
            brain.goal_state = COM_NONE;
            brain.goal_tile = -1;
            return false;
        }
    }
    if (step && !hard_step_holds(*m.player, entity_tile(*step))) {
        rest_goal(brain, kind, WALK_REST);
        brain.goal_state = COM_NONE;
        brain.goal_tile = -1;
        return false;
    }
    return enqueue_walk(number, *m.player, step);
}

} // namespace

void hard_flee(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const FlightMove move = hard_flight_move(*m.player);
    if (move.step) {
        enqueue_walk(number, *m.player, move.step);
        return;
    }
    // Standing keeps ground, or nothing does: then a bomb moved out of the way may open some.
    if (!move.lives) move_bomb_aside(number, m);
}

void hard_go_for_goal(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    if (brain.goal_tile < 0) return;
    const Tile goal{brain.goal_tile / FIELD_ROWS, brain.goal_tile % FIELD_ROWS};
    if (goal == own_tile(m)) {
        if (brain.goal_state == COM_NEAR && punch_at_opponent(number, m)) return;
        if (brain.trap_tile >= 0 && lay_trap_bomb(number, m)) return;
        if (brain.goal_state == COM_NEAR || brain.goal_state == COM_BLOCKS)
            bomb_and_escape(number, m);
        return;
    }
    if (brain.goal_state == COM_NEAR && kick_toward_opponent(number, m)) return;
    TileReach reach;
    if (brain.trap_tile >= 0) {
        near_reach(*m.player, TRAP_STEPS, reach);
        enqueue_walk(number, *m.player, first_step_toward(reach, goal));
        return;
    }
    safe_reach(*m.player, *m.brain, hard_cross_margin(), reach);
    walk_unless_pacing(number, m, brain.goal_state, first_step_toward(reach, goal));
}

void hard_wait(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    if (m.brain->brain.goal_tile >= 0)
        hard_go_for_goal(number);
    else
        hard_stroll(number);
}

void hard_stroll(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    if (brain.rest_frames > 0) return;
    const SearchGrid overlay = planned_blast_overlay(*m.brain);
    const int mask = walk_mask(*m.player);
    const Tile here = entity_tile(*m.player);
    const bool paced = brain.turn_backs >= PACE_TURNS;
    const StepGuard guard = hard_step_guard(*m.player);
    std::array<int, 4> dirs{};
    int count = 0;
    bool back_free = false;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile t = neighbour(here, dir);
        if (!tile_is_free(overlay, t, mask) || !hard_step_holds(*m.player, guard, t)) continue;
        const bool back = tile_index(t.column, t.row) == brain.tile_before;
        back_free = back_free || back;
        if (!(paced && back)) dirs[static_cast<std::size_t>(count++)] = dir;
    }
    if (count > 0) {
        com_enqueue(number, CMD_WALK_UP + dirs[static_cast<std::size_t>(kit::random(count - 1))]);
    } else if (back_free) {
        brain.rest_frames = PACE_REST;
    }
}

void hard_far(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const DigStep step = dig_toward_opponent(*m.player);
    if (!step.found) return;
    if (!step.soft_block) {
        if (!can_pass(*m.player, step.next)) return;
        TileReach reach;
        safe_reach(*m.player, *m.brain, hard_cross_margin(), reach);
        walk_unless_pacing(number, m, COM_FAR, first_step_toward(reach, step.next));
        return;
    }
    const Entity* block = find_entity_at(KIND_SOFT_BLOCK, step.next.row, step.next.column);
    if (block && bomb_would_hit(number, block, 0)) bomb_and_escape(number, m);
}
