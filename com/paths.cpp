#include "com/paths.h"

#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/hard.h"
#include "com/search.h"
#include "com/search_support.h"
#include "com/timeline.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Frames before a bomb reached by fire goes off.
constexpr int IGNITED_LEFT = FUSE_LIMIT - FIRE_IGNITION;

// Opening a soft block costs about this many steps: the bomb's fuse spent in safety.
constexpr int SOFT_BLOCK_STEPS = 12;
// A threatened tile costs about this many steps more: it may have to be waited out.
constexpr int THREATENED_STEPS = 10;
// The dearest step of a dig, which the cheapest-first walks must span.
constexpr int DEAREST_DIG_STEP = 1 + std::max(SOFT_BLOCK_STEPS, THREATENED_STEPS);
// Frames an opponent needs to see a way out and lay a bomb on it.
constexpr int OPPONENT_REACTION = 16;
// A way out of danger goes up to this many steps past the nearest safe tile to one with calm
// ground beside it, where the player can go on while the blast passes.
constexpr int ROOM_SLACK = 3;

using TileGrid = std::array<int, FIELD_TILES>;

std::size_t index_of(Tile t) {
    return static_cast<std::size_t>(tile_index(t.column, t.row));
}

// Frames later than any opponent can walk anywhere.
constexpr int NO_ARRIVAL = 1 << 20;

Tile tile_at(std::size_t i) {
    const int n = static_cast<int>(i);
    return {n / FIELD_ROWS, n % FIELD_ROWS};
}

// The first tile of the way from the start to a tile, following the tiles each was reached
// from.
Tile first_step_to(const TileGrid& from, std::size_t start, std::size_t goal) {
    std::size_t i = goal;
    while (from[i] >= 0 && static_cast<std::size_t>(from[i]) != start)
        i = static_cast<std::size_t>(from[i]);
    return tile_at(i);
}

// The tiles beside each tile, by direction, -1 off the field: the cheapest-first walks look
// them up rather than work each out again.
using Sides = std::array<std::array<int, 4>, FIELD_TILES>;
const Sides& sides() {
    static const Sides table = [] {
        Sides t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
                const Tile n = neighbour(tile_at(i), dir);
                t[i][static_cast<std::size_t>(dir)] =
                    on_field(n.column, n.row) ? static_cast<int>(index_of(n)) : -1;
            }
        return t;
    }();
    return table;
}

// The open tiles of a walk for the cheapest costs, where every step costs from 1 to less than
// SPAN: kept in buckets by cost, so that the cheapest is the next full bucket rather than the
// top of a heap kept in order. Tiles of one cost come out by their index, the order a heap of
// (cost, index) pairs gives them in.
class OpenTiles {
  public:
    static constexpr int SPAN = 16;

    void push(int cost, std::size_t i) {
        const auto b = static_cast<std::size_t>(cost % SPAN);
        tiles_[b][count_[b]++] = static_cast<std::uint8_t>(i);
        ++pending_;
    }
    // Calls visit(cost, index) for each tile pushed, cheapest first, while it returns false;
    // visit may push tiles dearer than the one it sees.
    template <class Visit> void take(Visit visit) {
        for (int c = 0; pending_ > 0; ++c) {
            const auto b = static_cast<std::size_t>(c % SPAN);
            const int n = count_[b];
            if (n == 0) continue;
            auto& tiles = tiles_[b];
            std::sort(tiles.begin(), tiles.begin() + n);
            count_[b] = 0;
            pending_ -= n;
            for (int k = 0; k < n; ++k)
                if (visit(c, static_cast<std::size_t>(tiles[static_cast<std::size_t>(k)]))) return;
        }
    }

  private:
    // A tile is pushed again only at a lower cost, so a bucket holds each tile once at most.
    std::array<std::array<std::uint8_t, FIELD_TILES>, SPAN> tiles_;
    std::array<int, SPAN> count_{};
    int pending_ = 0;
};
static_assert(FIELD_TILES <= 256, "a tile's index fits in a byte");
static_assert(DEAREST_DIG_STEP < OpenTiles::SPAN, "a step never laps the buckets");

// The tiles where other players still standing are.
std::array<bool, FIELD_TILES> opponent_tiles(int number) {
    std::array<bool, FIELD_TILES> on{};
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->number != number && p->hp > 0) on[index_of(entity_tile(*p))] = true;
    return on;
}

// Marks a tile and the tiles beside it.
void mark_with_sides(std::array<bool, FIELD_TILES>& grid, Tile t) {
    grid[index_of(t)] = true;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile n = neighbour(t, dir);
        if (on_field(n.column, n.row)) grid[index_of(n)] = true;
    }
}

// The tiles other players still standing are on, and those beside them.
std::array<bool, FIELD_TILES> opponents_near(int number) {
    std::array<bool, FIELD_TILES> near{};
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->number != number && p->hp > 0) mark_with_sides(near, entity_tile(*p));
    return near;
}

int open_sides(Tile t, int mask) {
    int open = 0;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile n = neighbour(t, dir);
        if (on_field(n.column, n.row) && !(mask_at(n.column, n.row) & mask)) ++open;
    }
    return open;
}

Entity* floor_toward(const TileGrid& from, std::size_t start, std::size_t goal) {
    const Tile next = first_step_to(from, start, goal);
    return find_entity_at(KIND_FLOOR, next.row, next.column);
}

// Walks breadth first from the player's tile over the tiles free of the mask that
// enter(index, depth) admits, filling the record; visit(index) sees each tile as it is
// taken, the start first, and ends the walk by returning true. Each player tries the
// directions from its own first one, so two players on one tile part on equal choices.
template <class Enter, class Visit>
void walk_breadth_first(TileReach& out, const Entity& player, int mask, Enter enter, Visit visit) {
    const Tile start = entity_tile(player);
    out.start = start;
    out.depth.fill(-1);
    out.from.fill(-1);
    out.count = 0;
    out.depth[index_of(start)] = 0;
    out.order[static_cast<std::size_t>(out.count++)] = static_cast<int>(index_of(start));
    for (int head = 0; head < out.count; ++head) {
        const std::size_t i = static_cast<std::size_t>(out.order[static_cast<std::size_t>(head)]);
        if (visit(i)) return;
        for (int k = 0; k < 4; ++k) {
            const Tile t = neighbour(tile_at(i), (player.number + k) % 4);
            if (!on_field(t.column, t.row) || (mask_at(t.column, t.row) & mask)) continue;
            const std::size_t j = index_of(t);
            const int d = out.depth[i] + 1;
            if (out.depth[j] >= 0 || !enter(j, d)) continue;
            out.depth[j] = d;
            out.from[j] = static_cast<int>(i);
            out.order[static_cast<std::size_t>(out.count++)] = static_cast<int>(j);
        }
    }
}

// For each tile, the frames the quickest other player still standing needs to walk there,
// ignoring danger; a large number where none can. An escape keeps off the tiles an opponent
// could reach first and close with a bomb of its own.
TileGrid opponent_arrival(const Entity& player) {
    TileGrid arrival;
    arrival.fill(NO_ARRIVAL);
    TileReach reach;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p->number == player.number || p->hp <= 0) continue;
        const int steps = step_time(*p);
        walk_breadth_first(
            reach, *p, walk_mask(*p), [](std::size_t, int) { return true; },
            [](std::size_t) { return false; });
        for (int k = 0; k < reach.count; ++k) {
            const std::size_t i =
                static_cast<std::size_t>(reach.order[static_cast<std::size_t>(k)]);
            arrival[i] = std::min(arrival[i], reach.depth[i] * steps);
        }
    }
    return arrival;
}

} // namespace

namespace {

int frames_left_by_danger(Tile t) {
    const int danger = danger_at(t.column, t.row);
    return danger > 0 ? BURN_TIME - danger : BURN_TIME;
}

// A bomb the fire has reached goes off within a few frames, whatever its own fuse says:
// calls mark(i) for each tile its blast reaches.
template <class Mark> void for_each_ignited_blast(Mark mark) {
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        const Tile t = entity_tile(*b);
        if (b->removed || !(mask_at(t.column, t.row) & OCC_FLAME)) continue;
        SearchGrid cross{};
        grid_cell(cross, t) = 1;
        mark_blast_cross(cross, t, b->flame_length, 1);
        for (std::size_t i = 0; i < cross.size(); ++i)
            if (cross[i] != 0) mark(i);
    }
}

} // namespace

std::array<int, FIELD_TILES> frames_left(const Entity& player) {
    const Timeline& model = timeline_for(player.number);
    std::array<int, FIELD_TILES> left;
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = std::min<int>(frames_left_by_danger(tile_at(i)), model.burn_from[i]);
    for_each_ignited_blast([&](std::size_t i) { left[i] = std::min(left[i], IGNITED_LEFT); });
    return left;
}

namespace {

int frames_left_in(const Timeline& model, Tile t) {
    int left = std::min<int>(frames_left_by_danger(t), model.burn_from[index_of(t)]);
    for_each_ignited_blast([&](std::size_t i) {
        if (i == index_of(t)) left = std::min(left, IGNITED_LEFT);
    });
    return left;
}

} // namespace

int frames_left_at(const Entity& player, Tile t) {
    return frames_left_in(timeline_for(player.number), t);
}

namespace {

// The tile a way out of danger under the rules leads to, with the walk there in reach; -1
// when there is none.
int safe_goal(const Entity& player, const EscapeRules& rules, TileReach& reach) {
    const int range = rules.range;
    const int mask = walk_mask(player) | OCC_FLAME;
    const int steps = step_time(player);
    const Tile own = entity_tile(player);
    TileGrid left = rules.left ? *rules.left : frames_left(player);
    const Tile bomb = on_field(rules.bomb_at.column, rules.bomb_at.row) ? rules.bomb_at : own;
    std::array<bool, FIELD_TILES> planned{};
    if (range > 0) {
        SearchGrid cross{};
        grid_cell(cross, bomb) = 1;
        mark_blast_cross(cross, bomb, range, 1);
        const int bomb_left = left[index_of(bomb)];
        for (std::size_t i = 0; i < cross.size(); ++i) {
            if (cross[i] == 0) continue;
            planned[i] = true;
            left[i] = std::min(left[i], bomb_left);
        }
    }
    std::size_t found = 0;
    std::size_t dead_end = 0;
    bool safe_found = false;
    bool dead_end_found = false;
    // Through a tile only while the player can be off it with margin frames to spare.
    TileGrid arrival;
    if (rules.around_opponents)
        arrival = opponent_arrival(player);
    else
        arrival.fill(NO_ARRIVAL);
    const auto enter = [&](std::size_t j, int d) {
        return arrival[j] + OPPONENT_REACTION >= steps * (d + 1) &&
               !(range > 0 && j == index_of(bomb)) && steps * (d + 1) + rules.margin <= left[j];
    };
    const auto calm_free = [&](Tile t) {
        return on_field(t.column, t.row) && !(mask_at(t.column, t.row) & mask) &&
               !planned[index_of(t)] && left[index_of(t)] >= BURN_TIME;
    };
    const auto roomy = [&](Tile t) {
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir)
            if (calm_free(neighbour(t, dir))) return true;
        return false;
    };
    // A safe tile with a second way out is worth more than a dead end another player could
    // close; a dead end is taken only when nothing better is in reach. Within the slack past
    // the nearest safe tile, one with calm ground beside it is worth more still.
    const auto visit = [&](std::size_t i) {
        const Tile t = tile_at(i);
        if (safe_found && reach.depth[i] > reach.depth[found] + rules.room_slack) return true;
        if (planned[i] || left[i] < BURN_TIME) return false;
        if (i == index_of(own) || open_sides(t, mask) >= 2) {
            if (!safe_found) {
                found = i;
                safe_found = true;
            }
            if (i != index_of(own) && rules.room_slack > 0 && !roomy(t)) return false;
            found = i;
            return true;
        }
        if (!dead_end_found) dead_end = i;
        dead_end_found = true;
        return false;
    };
    walk_breadth_first(reach, player, mask, enter, visit);
    if (!safe_found && !(rules.dead_ends && dead_end_found)) return -1;
    return static_cast<int>(safe_found ? found : dead_end);
}

EscapeRules bomb_escape_rules(const Entity& player) {
    return {player.fire,
            hard_escape_margin(),
            !opponent_within(player, DEAD_END_CLEARANCE),
            true,
            {-1, -1},
            nullptr,
            ROOM_SLACK};
}

} // namespace

Entity* nearest_safe_step(const Entity& player, const EscapeRules& rules) {
    TileReach reach;
    const int goal = safe_goal(player, rules, reach);
    const std::size_t own = index_of(entity_tile(player));
    if (goal < 0 || static_cast<std::size_t>(goal) == own) return nullptr;
    return floor_toward(reach.from, own, static_cast<std::size_t>(goal));
}

int escape_steps(const Entity& target, Tile bomb, int range, const TileGrid* left) {
    SearchGrid cross{};
    grid_cell(cross, bomb) = 1;
    mark_blast_cross(cross, bomb, range, 1);
    if (grid_at(cross, entity_tile(target)) == 0) return 0;
    TileReach reach;
    const int goal = safe_goal(target, {range, 0, true, false, bomb, left}, reach);
    return goal < 0 ? -1 : reach.depth[static_cast<std::size_t>(goal)];
}

bool can_pass(const Entity& player, Tile t) {
    const Timeline& model = timeline_for(player.number);
    const auto calm = [&](Tile at) { return frames_left_in(model, at) >= BURN_TIME; };
    if (calm(t)) return true;
    const std::array<bool, FIELD_TILES> near = opponents_near(player.number);
    if (near[index_of(t)]) return false;
    const Tile own = entity_tile(player);
    const int mask = walk_mask(player) | OCC_FLAME;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile n = neighbour(t, dir);
        if (n != own && on_field(n.column, n.row) && !(mask_at(n.column, n.row) & mask) && calm(n))
            return true;
    }
    return false;
}

bool opponent_within(const Entity& player, int steps) {
    const Tile own = entity_tile(player);
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p->number == player.number || p->hp <= 0) continue;
        const Tile t = entity_tile(*p);
        if (std::abs(t.column - own.column) + std::abs(t.row - own.row) <= steps) return true;
    }
    return false;
}

Entity* bomb_escape_step(const Entity& player) {
    Entity* way = nearest_safe_step(player, bomb_escape_rules(player));
    return way && !(entity_tile(*way) == entity_tile(player)) ? way : nullptr;
}

int bomb_escape_length(const Entity& player, Tile t) {
    Entity there = player;
    there.x = t.column * TILE_SIZE;
    there.y = t.row * TILE_SIZE;
    TileReach reach;
    const int goal = safe_goal(there, bomb_escape_rules(there), reach);
    return goal < 0 ? -1 : reach.depth[static_cast<std::size_t>(goal)];
}

bool duel_on() {
    int alive = 0;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->hp > 0) ++alive;
    return alive <= 2;
}

int hard_escape_margin() {
    return duel_on() ? DUEL_ESCAPE_MARGIN : HARD_ESCAPE_MARGIN;
}

int hard_cross_margin() {
    return duel_on() ? DUEL_CROSS_MARGIN : HARD_CROSS_MARGIN;
}

Entity* hard_flight_step(const Entity& player) {
    if (Entity* way = nearest_safe_step(player, {0, 0, true, true, {-1, -1}, nullptr, ROOM_SLACK}))
        return way;
    return nearest_safe_step(player, {});
}

namespace {

// Whether a soft block on the tile must be opened before the player can walk there.
bool must_open(const Entity& player, Tile t) {
    return !player.pass_block && (mask_at(t.column, t.row) & OCC_SOFT_BLOCK) != 0;
}

// What entering a tile costs on a way dug toward an opponent: a step, and the wait for a
// bomb where a soft block must be opened; with waits, also the wait a threatened tile may
// need and the bombs and flames in the way, which are passing otherwise. -1 where the way
// cannot go.
int dig_step_cost(const Entity& player, Tile t, bool waits) {
    const int blocking = waits ? (walk_mask(player) & ~OCC_SOFT_BLOCK) | OCC_FLAME : OCC_WALL;
    if (mask_at(t.column, t.row) & blocking) return -1;
    // A soft block a blast already threatens opens without another bomb.
    const bool threatened = danger_at(t.column, t.row) > 0;
    if (threatened) return 1 + (waits ? THREATENED_STEPS : 0);
    return 1 + (must_open(player, t) ? SOFT_BLOCK_STEPS : 0);
}

} // namespace

DigStep dig_toward_opponent(const Entity& player) {
    const Tile own = entity_tile(player);
    const std::array<bool, FIELD_TILES> opponents = opponent_tiles(player.number);
    TileGrid cost;
    TileGrid from;
    cost.fill(-1);
    from.fill(-1);
    OpenTiles open;
    cost[index_of(own)] = 0;
    open.push(0, index_of(own));
    DigStep found;
    open.take([&](int c, std::size_t i) {
        if (c != cost[i]) return false;
        for (const int side : sides()[i]) {
            if (side < 0) continue;
            const auto j = static_cast<std::size_t>(side);
            const Tile t = tile_at(j);
            // An opponent may stand where the player would not go.
            if (opponents[j]) {
                const bool beside = i == index_of(own);
                const Tile next = beside ? t : first_step_to(from, index_of(own), i);
                bool clear = true;
                for (std::size_t k = i; k != index_of(own); k = static_cast<std::size_t>(from[k]))
                    clear = clear && !must_open(player, tile_at(k));
                found = {true, next, must_open(player, next), beside, clear};
                return true;
            }
            const int step = dig_step_cost(player, t, true);
            if (step < 0) continue;
            if (cost[j] >= 0 && cost[j] <= c + step) continue;
            cost[j] = c + step;
            from[j] = static_cast<int>(i);
            open.push(c + step, j);
        }
        return false;
    });
    return found;
}

namespace {

// Spreads the cheapest costs outward from the tiles of cost 0 (the rest -1), where going from
// tile i on to a tile beside it costs step(i, j); a step of -1 does not go.
template <class Step> void spread_costs(TileGrid& cost, Step step) {
    OpenTiles open;
    for (std::size_t i = 0; i < cost.size(); ++i)
        if (cost[i] == 0) open.push(0, i);
    open.take([&](int c, std::size_t i) {
        if (c != cost[i]) return false;
        for (const int side : sides()[i]) {
            if (side < 0) continue;
            const auto j = static_cast<std::size_t>(side);
            const int s = step(i, j);
            if (s < 0 || (cost[j] >= 0 && cost[j] <= c + s)) continue;
            cost[j] = c + s;
            open.push(c + s, j);
        }
        return false;
    });
}

// What entering each tile costs on a way dug without waits (see dig_step_cost).
TileGrid dig_entry_costs(const Entity& player) {
    TileGrid entry;
    for (std::size_t i = 0; i < entry.size(); ++i)
        entry[i] = dig_step_cost(player, tile_at(i), false);
    return entry;
}

} // namespace

std::array<int, FIELD_TILES> dig_cost_to_opponents(const Entity& player) {
    const std::array<bool, FIELD_TILES> opponents = opponent_tiles(player.number);
    TileGrid cost;
    cost.fill(-1);
    // The way ends where a bomb of the player's would reach an opponent: on the opponent's
    // tile or in line with it within the flame length, up to the first soft block, whose
    // opening is the last dig needed.
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        if (!opponents[i]) continue;
        cost[i] = 0;
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
            Tile t = tile_at(i);
            for (int k = 0; k < player.fire; ++k) {
                t = neighbour(t, dir);
                if (!on_field(t.column, t.row) || (mask_at(t.column, t.row) & OCC_WALL)) break;
                cost[index_of(t)] = 0;
                if (mask_at(t.column, t.row) & OCC_SOFT_BLOCK) break;
            }
        }
    }
    // Outward from the opponents: a tile costs what entering the tile it leads to costs,
    // leaving out bombs, flames and their blasts, which pass long before the way is walked.
    const TileGrid entry = dig_entry_costs(player);
    spread_costs(cost, [&](std::size_t i, std::size_t) { return opponents[i] ? 1 : entry[i]; });
    return cost;
}

std::array<int, FIELD_TILES> dig_cost_from(const Entity& player) {
    TileGrid cost;
    cost.fill(-1);
    cost[index_of(entity_tile(player))] = 0;
    const TileGrid entry = dig_entry_costs(player);
    spread_costs(cost, [&](std::size_t, std::size_t j) { return entry[j]; });
    return cost;
}

void safe_reach(const Entity& player, const Entity& brain, int margin, TileReach& out,
                const TileGrid* given) {
    const SearchGrid overlay = blast_overlay(brain, brain.brain.bomb_request);
    const int mask = walk_mask(player) | OCC_FLAME;
    const int steps = step_time(player);
    const TileGrid left = given ? *given : frames_left(player);
    const std::array<bool, FIELD_TILES> near = opponents_near(player.number);
    // A threatened tile only while the player is off it again with margin frames to spare,
    // and never beside an opponent, whose bomb could close it in.
    const auto enter = [&](std::size_t j, int d) {
        return grid_at(overlay, tile_at(j)) == 0 &&
               (left[j] == BURN_TIME || (!near[j] && steps * (d + 1) + margin <= left[j]));
    };
    walk_breadth_first(out, player, mask, enter, [](std::size_t) { return false; });
}

void near_reach(const Entity& player, int steps, TileReach& out) {
    walk_breadth_first(
        out, player, walk_mask(player) | OCC_FLAME, [&](std::size_t, int d) { return d <= steps; },
        [](std::size_t) { return false; });
}

Entity* first_step_toward(const TileReach& reach, Tile goal) {
    if (!on_field(goal.column, goal.row) || goal == reach.start) return nullptr;
    const std::size_t g = index_of(goal);
    if (reach.depth[g] < 0) return nullptr;
    return floor_toward(reach.from, index_of(reach.start), g);
}

namespace {

// Where a bomb punched from its tile in the direction lands and the frames until it does:
// three tiles on, and a tile further for each wall, block or bomb it comes down on. A throw
// that would come round the field's edge is not worked out (false).
bool throw_landing(Tile bomb, int dir, Tile& landing, int& frames) {
    constexpr int HOP_FRAMES = (TILE_SIZE + FLIGHT_SPEED - 1) / FLIGHT_SPEED;
    constexpr int BLOCKERS = OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB;
    landing = bomb;
    for (int i = 0; i < THROW_DISTANCE / TILE_SIZE; ++i) landing = neighbour(landing, dir);
    frames = (THROW_DISTANCE + FLIGHT_SPEED - 1) / FLIGHT_SPEED;
    while (on_field(landing.column, landing.row) &&
           (mask_at(landing.column, landing.row) & BLOCKERS)) {
        landing = neighbour(landing, dir);
        frames += HOP_FRAMES;
    }
    return on_field(landing.column, landing.row);
}

// Whether a blast of the length from the tile reaches the target along its row or column,
// with nothing but the tile passed over (a bomb about to be punched away) in between.
bool line_blast_reaches(Tile from, int length, Tile target, Tile passed) {
    constexpr int BLOCKERS = OCC_WALL | OCC_SOFT_BLOCK | OCC_BOMB;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        Tile t = from;
        for (int i = 1; i <= length; ++i) {
            t = neighbour(t, dir);
            if (t == target) return true;
            if (!on_field(t.column, t.row) ||
                (t != passed && (mask_at(t.column, t.row) & BLOCKERS)))
                break;
        }
    }
    return false;
}

// Whether any bomb but the one given would burn the tile.
bool blast_reaches_except(Tile t, const Entity* except) {
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        if (b == except || b->removed) continue;
        const Tile at = entity_tile(*b);
        if (at == t || line_blast_reaches(at, b->flame_length, t, at)) return true;
    }
    return false;
}

// Whether the player can step off its tile within the frames onto a calm tile the blast from
// the landing tile does not reach: to a side, or back away from the throw.
bool side_step_in_time(const Entity& player, int throw_dir, Tile landing, int length, int frames) {
    if (frames < hard_escape_margin()) return false;
    const Tile own = entity_tile(player);
    const Tile bomb = neighbour(own, throw_dir);
    const int mask = walk_mask(player) | OCC_FLAME;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        if (dir == throw_dir) continue;
        const Tile n = neighbour(own, dir);
        if (!on_field(n.column, n.row) || (mask_at(n.column, n.row) & mask) ||
            danger_at(n.column, n.row) != 0 || line_blast_reaches(landing, length, n, bomb))
            continue;
        return true;
    }
    return false;
}

} // namespace

int punch_kill_direction(const Entity& player) {
    if (!player.punch) return -1;
    const Tile own = entity_tile(player);
    const int steps = step_time(player);
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile at = neighbour(own, dir);
        const Entity* bomb = grounded_bomb_at(at.column, at.row);
        if (!bomb || bomb->motion != BOMB_RESTING || !can_punch_bomb(dir, at.column, at.row))
            continue;
        // A remote bomb does not go off by time: where it lands says nothing of when.
        const Entity* owner = find_player(bomb->bomb_owner);
        if (!owner || owner->remote) continue;
        Tile landing{};
        int flight = 0;
        if (!throw_landing(at, dir, landing, flight)) continue;
        // It goes off once it rests after landing, or at once if its fuse ran out in the air.
        const int goes_off = std::max(flight + 2, FUSE_LIMIT + 1 - bomb->counter);
        // The punch clears the player's tile only of this bomb; the throw goes down the
        // player's own line, so where the blast reaches back to it, it must step aside in time.
        if (blast_reaches_except(own, bomb)) continue;
        const int length = bomb->flame_length;
        if (line_blast_reaches(landing, length, own, at) &&
            !side_step_in_time(player, dir, landing, length, goes_off - steps))
            continue;
        TileGrid left = frames_left(player);
        int& there = left[index_of(landing)];
        there = std::min(there, goes_off);
        for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
            if (p == &player || p->hp <= 0) continue;
            if (escape_steps(*p, landing, length, &left) < 0) return dir;
        }
    }
    return -1;
}
