#include "actors/bombs.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/search_support.h"
#include "com/strength.h"
#include "com/timeline.h"
#include "kit/kit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An easy player notices a threat only once its danger has grown past this (a bomb's
// danger counts its fuse up to 180), which still leaves it time to run.
constexpr int NOTICE_DANGER = 40;
// Percent of plans that are a random step instead.
constexpr int WANDER_PERCENT = 25;
// An easy player is slow to react: whatever it chooses to do must leave it ground to live on
// even if it then stands this many frames before it runs.
constexpr int REACTION_FRAMES = 20;
// Frames it keeps off each blast either side: it pauses a frame at every tile it plans from
// and stops a few pixels short, so a way the model holds by a hair is no way for it.
constexpr int EASY_MARGIN = 10;
// A command planned now is run in the next frame and pressed through the input latch, so
// the player starts to move two frames after it chose to.
constexpr int PRESS_LAG = 2;

// An easy player is slow to notice an opponent's bomb: it runs from one only once it will go
// off within this many frames (two steps at the starting pace), by its fuse or by a chain.
// Whatever it chooses to do is still checked against every bomb.
constexpr int NOTICE_FRAMES = 32;

// The threats an easy player has noticed: an opponent's bomb further from going off is not
// there.
Timeline easy_view(int number) {
    Timeline t = timeline_for(number);
    int kept = 0;
    for (int k = 0; k < t.bomb_count; ++k) {
        const TimedBomb& b = t.bombs[static_cast<std::size_t>(k)];
        if (b.owner == number || b.off <= NOTICE_FRAMES)
            t.bombs[static_cast<std::size_t>(kept++)] = b;
    }
    if (kept != t.bomb_count) {
        t.bomb_count = kept;
        settle(t);
    }
    return t;
}

// Where a command leaves the player: on which tile, and whether it lays a bomb there.
struct Outcome {
    Tile to{};
    bool bomb = false;
};

bool is_walk(int command) {
    return command >= CMD_WALK_UP && command <= CMD_WALK_RIGHT;
}

bool walkable(const Entity& player, Tile t) {
    return on_field(t.column, t.row) &&
           !(mask_at(t.column, t.row) & (walk_mask(player) | OCC_FLAME));
}

// The command the brain runs next: the one under way, else the first queued.
int pending_command(const ComBrain& brain) {
    return brain.command != CMD_NONE ? brain.command : brain.queue[0];
}

Outcome outcome_of(const Entity& player, const ComBrain& brain, int command) {
    const Tile here = entity_tile(player);
    if (command == CMD_BOMB) return {here, true};
    if (!is_walk(command)) return {here, false};
    // A walk under way heads for its floor tile; a fresh one for the tile beside.
    const Tile to = brain.command == command && brain.walk_target
                        ? entity_tile(*brain.walk_target)
                        : neighbour(here, command - CMD_WALK_UP);
    return {walkable(player, to) ? to : here, false};
}

// Frames the player needs to walk its pixels to a tile's origin.
int frames_to(const Entity& player, const Walker& w, Tile to, int pixels_short) {
    const int pixels = std::abs(player.x - to.column * TILE_SIZE) +
                       std::abs(player.y - to.row * TILE_SIZE) - pixels_short;
    return (std::max(pixels, 0) * w.step + TILE_SIZE - 1) / TILE_SIZE;
}

// The ground left once the outcome is done and the player has stood there for the frames
// given: it stands on its own tile until it is half way to the next (which that tile must not
// burn before), and can leave a tile half a step after it stands on its origin.
Survival survival_after(const Timeline& now, const Entity& player, const Outcome& o, int wait,
                        int margin) {
    Walker w = walker_of(player);
    w.margin = margin;
    const Tile here = w.at;
    w.at = o.to;
    w.start = PRESS_LAG + frames_to(player, w, o.to, 0) + wait + w.step / 2;
    if (!(o.to == here)) {
        const int leaves = PRESS_LAG + frames_to(player, w, o.to, TILE_SIZE / 2);
        if (now.burn_from[static_cast<std::size_t>(tile_index(here.column, here.row))] <=
            leaves + w.margin)
            return {};
    }
    if (!o.bomb) return survive(now, w);
    Timeline with_bomb = now;
    const int fuse = player.remote ? NEVER : FUSE_LIMIT + 1;
    if (!add_timed_bomb(with_bomb, {tile_index(o.to.column, o.to.row), player.fire, player.number,
                                    fuse, NEVER, false}))
        return {};
    return survive(with_bomb, w);
}

// Whether the outcome leaves ground to live on, after the player's slow reaction too.
bool keeps_ground(const Timeline& seen, const Entity& player, const Outcome& o, int reaction) {
    return survival_after(seen, player, o, reaction, EASY_MARGIN).tiles > 0;
}

// Ground to live on first; then the nearer calm, then more ground; with none left anywhere,
// the way that holds out longest.
bool better(const Survival& a, const Survival& b) {
    if ((a.tiles > 0) != (b.tiles > 0)) return a.tiles > 0;
    if (a.tiles == 0) return a.lasts > b.lasts;
    if (a.to_calm != b.to_calm) return a.to_calm < b.to_calm;
    return a.tiles > b.tiles;
}

bool same(const Survival& a, const Survival& b) {
    return !better(a, b) && !better(b, a);
}

// The best of staying and a step to each side with the margin given, equals chosen at
// random: CMD_NONE to stay.
int best_flight(const Timeline& seen, const Entity& player, int margin, Survival& best) {
    const Tile here = entity_tile(player);
    int command = CMD_NONE;
    best = survival_after(seen, player, {here, false}, 0, margin);
    int equals = 1;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile t = neighbour(here, dir);
        if (!walkable(player, t)) continue;
        const Survival s = survival_after(seen, player, {t, false}, 0, margin);
        if (better(s, best)) {
            command = CMD_WALK_UP + dir;
            best = s;
            equals = 1;
        } else if (same(s, best) && kit::random(equals++) == 0) {
            command = CMD_WALK_UP + dir;
        }
    }
    return command;
}

// The flight with the easy player's margin, or with the model's own where no way keeps it.
int flight_command(const Timeline& seen, const Entity& player) {
    Survival best;
    const int command = best_flight(seen, player, EASY_MARGIN, best);
    return best.tiles > 0 ? command : best_flight(seen, player, Walker{}.margin, best);
}

} // namespace

int easy_choose_state(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return COM_NONE;
    const Tile own = entity_tile(*m.player);
    // It runs only from threats it has noticed, and stands still meanwhile.
    const Timeline seen = easy_view(number);
    if (!keeps_ground(seen, *m.player, {own, false}, REACTION_FRAMES)) return COM_FLEE;
    const int danger = danger_at(own.column, own.row);
    const bool noticed =
        seen.burn_from[static_cast<std::size_t>(tile_index(own.column, own.row))] < NEVER;
    if (danger > NOTICE_DANGER && noticed) return COM_FLEE;
    if (danger > 0) return COM_NONE;
    if (kit::random(99) < WANDER_PERCENT) return COM_WANDER;
    const int state = com_choose_state(number);
    // Half of its hunts it forgets and strolls.
    return state == COM_NEAR && kit::random(1) == 0 ? COM_WANDER : state;
}

void easy_flee(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    const int command = flight_command(timeline_for(number), *m.player);
    if (command != CMD_NONE) com_enqueue(number, command);
}

void easy_watch_queue(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    if (brain.command == CMD_NONE && brain.queue_length == 0) return;
    const int command = pending_command(brain);
    const Outcome o = outcome_of(*m.player, brain, command);
    const Timeline& model = timeline_for(number);
    // A step of a flight goes on while the model still sees ground beyond it, by however
    // little (turning back and forth on the way would lose more), and gives way only to a
    // better one; anything else must leave room for a late reaction.
    if (brain.planned_in == COM_FLEE) {
        if (survival_after(model, *m.player, o, 0, Walker{}.margin).tiles > 0) return;
        if (flight_command(model, *m.player) == command) return;
    } else if (keeps_ground(model, *m.player, o, REACTION_FRAMES)) {
        return;
    }
    com_clear_queue(number);
}
