#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/hard.h"
#include "com/paths.h"
#include "com/search_support.h"
#include "com/timeline.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Items are fetched within this many steps; opponents are bombed from spots within this many.
constexpr int ITEM_REACH = 8;
constexpr int ATTACK_REACH = 10;
// Frames a kind of goal rests after a spot reached for it was of no use.
constexpr int GOAL_PAUSE = 90;
// Spots to bomb an opponent from that are tried for a trap, nearest first.
constexpr int TRAP_LOOKS = 12;
// Spots to open a soft block from that are tried for a way out, best first.
constexpr int ESCAPE_LOOKS = 4;

using Spots = std::array<bool, FIELD_TILES>;

std::size_t index_of(Tile t) {
    return static_cast<std::size_t>(tile_index(t.column, t.row));
}

// Calls mark(index) for each tile from which a bomb with the flame length would reach the
// target's tile.
template <typename Mark> void for_each_bomb_spot(Tile target, int length, Mark mark) {
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        Tile t = target;
        for (int i = 1; i <= length; ++i) {
            t = neighbour(t, dir);
            if (!on_field(t.column, t.row) ||
                (mask_at(t.column, t.row) & (OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB)))
                break;
            mark(index_of(t));
        }
    }
}

// A soft block with no way on to an opponent is still worth opening, after every other.
constexpr int NO_WAY_ON = 10000;

struct Targets {
    Spots opponents{};
    // For each tile a bomb there would open a soft block from, the cost of the way on from
    // the best such block to the nearest opponent; -1 for no such tile.
    std::array<int, FIELD_TILES> blocks{};
    // For each tile, the cost of the way on from it to the nearest opponent; -1 for none.
    std::array<int, FIELD_TILES> way_on{};
    // A last opponent is shut in behind soft blocks on every cheapest way to it.
    bool shut_in = false;
};

Targets find_targets(const Entity& player) {
    Targets out;
    out.blocks.fill(-1);
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p == &player || p->hp <= 0) continue;
        const Tile t = entity_tile(*p);
        out.opponents[index_of(t)] = true;
        for_each_bomb_spot(t, player.fire, [&](std::size_t i) { out.opponents[i] = true; });
    }
    // With a way to an opponent, only a block that brings the player nearer is worth a bomb.
    // Against a last opponent shut in behind soft blocks, only a block on one of the
    // cheapest ways to it: one that merely shortens the way after it costs a bomb more than
    // it saves. With several about, opening the field pays for itself in items and ways to
    // any of them. A block a blast already threatens opens without another.
    out.way_on = dig_cost_to_opponents(player);
    const std::array<int, FIELD_TILES>& way_on = out.way_on;
    const int own_way = way_on[index_of(entity_tile(player))];
    std::array<int, FIELD_TILES> way_here{};
    const bool duel = own_way >= 0 && duel_on();
    if (duel) way_here = dig_cost_from(player);
    const auto on_cheapest_way = [&](std::size_t i) {
        return way_on[i] >= 0 && way_here[i] + way_on[i] == own_way;
    };
    bool& shut_in = out.shut_in;
    for (const Entity* b = entity_list(LIST_SOFT_BLOCKS).head; duel && b && !shut_in; b = b->next)
        shut_in = !b->removed && on_cheapest_way(index_of(entity_tile(*b)));
    for (const Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b; b = b->next) {
        const Tile t = entity_tile(*b);
        const std::size_t i = index_of(t);
        if (b->removed || danger_at(t.column, t.row) > 0) continue;
        const int cost = way_on[i] >= 0 ? way_on[i] : NO_WAY_ON;
        if (shut_in ? !on_cheapest_way(i) : own_way >= 0 && cost >= own_way) continue;
        for_each_bomb_spot(t, player.fire, [&](std::size_t s) {
            if (out.blocks[s] < 0 || cost < out.blocks[s]) out.blocks[s] = cost;
        });
    }
    return out;
}

// How hard a bomb of the player's laid on the tile now would press the opponents: -1 when it
// leaves one no way out, else the most steps one would need to get out of its blast.
int pressure_of(const Entity& player, Tile t, const std::array<int, FIELD_TILES>& left) {
    int most = 0;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p == &player || p->hp <= 0) continue;
        const int steps = escape_steps(*p, t, player.fire, &left);
        if (steps < 0) return -1;
        most = std::max(most, steps);
    }
    return most;
}

bool has_item(Tile t) {
    return (mask_at(t.column, t.row) & OCC_ITEM) != 0;
}

int set_goal(ComBrain& brain, int state, Tile t) {
    brain.goal_state = state;
    brain.goal_tile = static_cast<int>(index_of(t));
    return state;
}

Tile tile_of_index(int i) {
    return {i / FIELD_ROWS, i % FIELD_ROWS};
}

// The tile in reach over calm ground only with the cheapest way on to an opponent, the
// nearer of equal ones; -1 when no way leads on from any. Over calm ground, for a walk
// across a blast line would turn into a flight halfway.
int waiting_tile(const TileReach& reach, const Targets& targets,
                 const std::array<int, FIELD_TILES>& left) {
    Spots calm{};
    int best = -1;
    for (int k = 0; k < reach.count; ++k) {
        const int i = reach.order[static_cast<std::size_t>(k)];
        const std::size_t u = static_cast<std::size_t>(i);
        const int from = reach.from[u];
        calm[u] = left[u] >= BURN_TIME && (from < 0 || calm[static_cast<std::size_t>(from)]);
        const int cost = targets.way_on[u];
        if (!calm[u] || cost < 0) continue;
        if (best < 0 || cost < targets.way_on[static_cast<std::size_t>(best)]) best = i;
    }
    return best;
}

bool near_opponent(const Entity& player, const Entity& p) {
    const Tile own = entity_tile(player);
    const Tile t = entity_tile(p);
    return &p != &player && p.hp > 0 &&
           std::abs(t.column - own.column) + std::abs(t.row - own.row) <= SQUEEZE_NEAR;
}

// Whether the bombs the model after holds beyond those of before leave a nearby opponent, who
// had more than SQUEEZE_LEFT tiles to live on, at most that many. Cheapest test first: most
// bombs squeeze no one, and an opponent shut in already is not worth a bomb.
bool squeezes(const Entity& player, const Timeline& before, const Timeline& after) {
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (near_opponent(player, *p) && survive(after, walker_of(*p)).tiles <= SQUEEZE_LEFT &&
            survive(before, walker_of(*p)).tiles > SQUEEZE_LEFT)
            return true;
    return false;
}

// A bomb of the player's laid on the tile the frames given from now.
TimedBomb bomb_of(const Entity& player, int tile, int delay) {
    return {tile,  player.fire, player.number, player.remote ? NEVER : FUSE_LIMIT + 1 + delay,
            NEVER, false};
}

// Whether the player, standing on the tile from the frame given on, having come from the
// tile before, keeps the tiles given with the margin's frames off each blast.
bool keeps_ground(const Entity& player, const Timeline& t, Tile at, Tile from, int start, int keep,
                  int margin) {
    Walker me = walker_of(player);
    me.at = at;
    me.from = from;
    me.start = start;
    me.margin = margin;
    return survive(t, me).tiles >= keep;
}

// The model with a bomb laid now by each nearby opponent that has one at hand: the worst an
// opponent can do at once against a player walking its trap.
Timeline with_opponents_bombs(const Entity& player, Timeline t) {
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (!near_opponent(player, *p) || bombs_laid_by(p->number) >= p->bombs) continue;
        const Tile at = entity_tile(*p);
        if (mask_at(at.column, at.row) & OCC_BOMB) continue;
        add_timed_bomb(
            t, {tile_index(at.column, at.row), p->fire, p->number, FUSE_LIMIT + 1, NEVER, false});
    }
    return t;
}

// Whether the way the reach found to the tile is off each tile before it burns.
bool way_holds(const Timeline& t, const TileReach& reach, int tile, int step) {
    for (int i = tile; i >= 0; i = reach.from[static_cast<std::size_t>(i)]) {
        const auto u = static_cast<std::size_t>(i);
        if (t.burn_from[u] <= (reach.depth[u] + 1) * step + TRAP_WALK_MARGIN) return false;
    }
    return true;
}

// Whether the player keeps its ground with a trap's second bomb laid on the tile it reaches
// after the steps given, coming from the tile before, when the nearby opponents lay theirs.
bool trap_keeps_ground(const Entity& player, const Timeline& t, int trap, int before, int steps) {
    const int step = walker_of(player).step;
    const Tile from = steps > 0 ? tile_of_index(before) : walker_of(player).from;
    return keeps_ground(player, with_opponents_bombs(player, t), tile_of_index(trap), from,
                        steps * step, TRAP_KEEP, TRAP_MARGIN);
}

// Whether a trap whose second spot is the tile goes on: a bomb is at hand, and the player
// stands there or reaches it within TRAP_STEPS along a way that holds, and keeps its ground
// with the bomb laid there.
bool trap_goes_on(const Entity& player, int trap) {
    if (bombs_laid_by(player.number) >= player.bombs) return false;
    const Timeline& now = timeline_for(player.number);
    TileReach reach;
    near_reach(player, TRAP_STEPS, reach);
    const auto u = static_cast<std::size_t>(trap);
    const int step = walker_of(player).step;
    if (reach.depth[u] < 0 || !way_holds(now, reach, trap, step)) return false;
    Timeline t = now;
    return add_timed_bomb(t, bomb_of(player, trap, reach.depth[u] * step + TRAP_LAG)) &&
           trap_keeps_ground(player, t, trap, reach.from[u], reach.depth[u]);
}

} // namespace

bool hard_bomb_squeezes(const Entity& player) {
    if (!opponent_within(player, SQUEEZE_NEAR)) return false;
    const Timeline& now = timeline_for(player.number);
    Timeline t = now;
    const Tile own = entity_tile(player);
    if (!add_timed_bomb(t, bomb_of(player, tile_index(own.column, own.row), 0))) return false;
    return squeezes(player, now, t) &&
           keeps_ground(player, t, own, walker_of(player).from, 0, SQUEEZE_KEEP, SQUEEZE_MARGIN);
}

StepGuard hard_step_guard(const Entity& player) {
    StepGuard g;
    g.near = opponent_within(player, SQUEEZE_NEAR);
    if (!g.near) return g;
    g.worst = with_opponents_bombs(player, timeline_for(player.number));
    Walker me = walker_of(player);
    me.margin = WALK_MARGIN;
    g.stay = std::min(survive(g.worst, me).tiles, WALK_KEEP);
    return g;
}

bool hard_step_holds(const Entity& player, const StepGuard& guard, Tile to) {
    if (!guard.near) return true;
    const Walker me = walker_of(player);
    return keeps_ground(player, guard.worst, to, me.at, me.start + me.step, guard.stay,
                        WALK_MARGIN);
}

bool hard_step_holds(const Entity& player, Tile to) {
    return hard_step_holds(player, hard_step_guard(player), to);
}

int hard_trap_spot(const Entity& player) {
    if (player.remote || player.bombs - bombs_laid_by(player.number) < 2 ||
        !opponent_within(player, SQUEEZE_NEAR))
        return -1;
    const Timeline& now = timeline_for(player.number);
    Timeline first = now;
    const Tile own = entity_tile(player);
    if (!add_timed_bomb(first, bomb_of(player, tile_index(own.column, own.row), 0))) return -1;
    TileReach reach;
    near_reach(player, TRAP_STEPS, reach);
    const int step = walker_of(player).step;
    for (int k = 1; k < reach.count; ++k) {
        const int i = reach.order[static_cast<std::size_t>(k)];
        const int depth = reach.depth[static_cast<std::size_t>(i)];
        Timeline both = first;
        if (!add_timed_bomb(both, bomb_of(player, i, depth * step + TRAP_LAG))) return -1;
        if (squeezes(player, now, both) && way_holds(both, reach, i, step) &&
            trap_keeps_ground(player, both, i, reach.from[static_cast<std::size_t>(i)], depth))
            return i;
    }
    return -1;
}

int hard_pick_goal(const Entity& player, Entity& brain_entity) {
    ComBrain& brain = brain_entity.brain;
    // Nothing changes on the field while the goal is picked: the frames each tile has left
    // are worked out once for every search it makes.
    const std::array<int, FIELD_TILES> left = frames_left(player);
    TileReach reach;
    safe_reach(player, brain_entity, hard_cross_margin(), reach, &left);
    const bool can_bomb = !brain.bomb_request && bombs_laid_by(player.number) < player.bombs;
    const Targets targets = find_targets(player);
    // A bomb spot is worth walking to; on the player's own tile it is worth it only with a
    // bomb at hand and a way out that bomb would leave.
    const auto bomb_spot = [&](Tile t) {
        if (!(t == reach.start)) return true;
        if (!can_bomb) return false;
        return bomb_escape_step(player) != nullptr;
    };
    const auto worth = [&](int state, Tile t) {
        const std::size_t i = index_of(t);
        if (reach.depth[i] < 0 || left[i] < BURN_TIME) return false;
        if (goal_resting(brain, state) && !(t == reach.start)) return false;
        if (state == COM_ITEM) return has_item(t);
        if (state == COM_NEAR) return targets.opponents[i] && bomb_spot(t);
        if (state == COM_BLOCKS) return targets.blocks[i] >= 0 && bomb_spot(t);
        return false;
    };
    // A bomb here that leaves an opponent no way out goes before every other goal, and so
    // does one that the model of time sees squeeze a nearby opponent onto almost no ground.
    if (targets.opponents[index_of(reach.start)] && pressure_of(player, reach.start, left) < 0 &&
        bomb_spot(reach.start))
        return set_goal(brain, COM_NEAR, reach.start);
    if (can_bomb && hard_bomb_squeezes(player) && bomb_spot(reach.start))
        return set_goal(brain, COM_NEAR, reach.start);
    // A trap under way goes on to its second spot while the way there holds; a new one is
    // laid from here when two bombs would squeeze an opponent where one does not.
    if (brain.trap_tile >= 0 && trap_goes_on(player, brain.trap_tile))
        return set_goal(brain, COM_NEAR, tile_of_index(brain.trap_tile));
    brain.trap_tile = -1;
    if (can_bomb) brain.trap_tile = hard_trap_spot(player);
    if (brain.trap_tile >= 0) return set_goal(brain, COM_NEAR, reach.start);
    // A spot to bomb an opponent from is kept until it is reached, even if the opponent moves
    // meanwhile, so two players after each other do not turn back and forth.
    if (brain.goal_tile >= 0) {
        const Tile goal = tile_of_index(brain.goal_tile);
        const bool kept = brain.goal_state == COM_NEAR && !(goal == reach.start) &&
                          reach.depth[index_of(goal)] >= 0 && left[index_of(goal)] >= BURN_TIME;
        if (kept || worth(brain.goal_state, goal)) return brain.goal_state;
    }
    // Reached but of no use now (no bomb, no way out): no more spots of that kind for a while.
    if (brain.goal_state != COM_WANDER &&
        brain.goal_tile == static_cast<int>(index_of(reach.start))) {
        rest_goal(brain, brain.goal_state, GOAL_PAUSE);
    }
    brain.goal_state = COM_NONE;
    brain.goal_tile = -1;
    // Digging toward a last opponent shut in, items wait while a bomb is at hand: they are
    // fetched while a bomb of its own burns, when the walk costs nothing.
    const bool fetch = !targets.shut_in || !can_bomb;
    // The nearest spot to bomb an opponent from, or a farther one among the first few that
    // would trap it.
    int spot = -1;
    int spot_pressure = 0;
    int looked = 0;
    for (int k = 0; k < reach.count; ++k) {
        const Tile t = tile_of_index(reach.order[static_cast<std::size_t>(k)]);
        const int depth = reach.depth[index_of(t)];
        if (spot < 0 && fetch && depth <= ITEM_REACH && worth(COM_ITEM, t))
            return set_goal(brain, COM_ITEM, t);
        if (depth > ATTACK_REACH) continue;
        // Threatened ground is worth walking to only for a trap, while there is time to bomb
        // there and get away.
        if (left[index_of(t)] < BURN_TIME) {
            if (looked >= TRAP_LOOKS || !targets.opponents[index_of(t)] ||
                left[index_of(t)] < (depth + 1) * step_time(player) + hard_cross_margin() ||
                (t == reach.start && !bomb_spot(t)))
                continue;
            ++looked;
            if (pressure_of(player, t, left) < 0) return set_goal(brain, COM_NEAR, t);
            continue;
        }
        if (!worth(COM_NEAR, t) || looked >= TRAP_LOOKS) continue;
        const int pressure = pressure_of(player, t, left);
        if (pressure < 0) return set_goal(brain, COM_NEAR, t);
        // The nearest spot, or a farther one whose blast leaves an opponent a longer way out,
        // where a second bomb may close it.
        if (spot < 0 || pressure > spot_pressure + 1) {
            spot = static_cast<int>(index_of(t));
            spot_pressure = pressure;
        }
        ++looked;
    }
    if (spot >= 0) return set_goal(brain, COM_NEAR, tile_of_index(spot));
    // On toward the nearest opponent while no soft block is in the way; not once an opponent
    // stands on or beside its tile, where two players after each other would only walk
    // through each other and back.
    const DigStep dig = dig_toward_opponent(player);
    if (!goal_resting(brain, COM_FAR) && dig.found && dig.clear && !dig.beside &&
        !opponent_within(player, 1) && reach.depth[index_of(dig.next)] >= 0 &&
        can_pass(player, dig.next))
        return COM_FAR;
    // Else the spot to open a soft block from that leads on to an opponent soonest: the way
    // to the spot, the way out of its bomb, which must be walked back, and the way on from
    // the block, so the player digs toward its opponents. Only the few best are tried for a
    // way out, so the player does not walk to a spot it cannot use.
    Spots tried{};
    int best = -1;
    int best_cost = 0;
    for (int look = 0; look < ESCAPE_LOOKS; ++look) {
        int next = -1;
        int next_cost = 0;
        for (int k = 0; k < reach.count; ++k) {
            const Tile t = tile_of_index(reach.order[static_cast<std::size_t>(k)]);
            if (tried[index_of(t)] || !worth(COM_BLOCKS, t)) continue;
            const int cost = reach.depth[index_of(t)] + targets.blocks[index_of(t)];
            if (next < 0 || cost < next_cost) {
                next = static_cast<int>(index_of(t));
                next_cost = cost;
            }
        }
        if (next < 0) break;
        tried[static_cast<std::size_t>(next)] = true;
        const int way_out = bomb_escape_length(player, tile_of_index(next));
        if (way_out < 0 || (best >= 0 && next_cost + way_out >= best_cost)) continue;
        best = next;
        best_cost = next_cost + way_out;
    }
    if (best >= 0) return set_goal(brain, COM_BLOCKS, tile_of_index(best));
    // Digging toward a last opponent shut in, with nothing to do but let its flames pass, it
    // waits where the way goes on soonest, so it steps in the moment they are gone. Else it
    // keeps moving, a harder target.
    const int wait = targets.shut_in ? waiting_tile(reach, targets, left) : -1;
    if (wait >= 0) set_goal(brain, COM_WANDER, tile_of_index(wait));
    return COM_WANDER;
}
