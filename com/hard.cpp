#include "com/hard.h"

#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/paths.h"
#include "com/search_support.h"
#include "com/strength.h"
#include "input/input.h"
#include "kit/kit.h"

#include <algorithm>
#include <cstdlib>

const ModelStyle HARD_STYLE{true, true, 0, 0};
const ModelStyle EASY_STYLE{false, false, 25, 20};

namespace {

// Ground beyond this many tiles is as good as any: past it the way on decides.
constexpr int ROOM_ENOUGH = 4;
// Weights of the score: safe ground, an opponent's ground taken, a kill, a step on.
constexpr int ROOM_WEIGHT = 40;
constexpr int PRESS_WEIGHT = 30;
constexpr int KILL_SCORE = 5000;
constexpr int THREAT_SCORE = 300;
constexpr int THREATENED_SCORE = 100;
// Each step more to ground no blast reaches.
constexpr int CALM_WEIGHT = 60;
// Below this many frames to spare before leaving threatened ground, each frame costs more.
constexpr int URGENT_FRAMES = 80;
constexpr int URGENCY_WEIGHT = 8;
constexpr int PROGRESS_WEIGHT = 25;
constexpr int BLOCK_SCORE = 20;
// An action that leaves no ground at all, or none under an opponent's worst.
constexpr int LOST = -100000;
constexpr int CORNERED = -20000;
// Items are gone for within this many steps.
constexpr int ITEM_REACH = 8;
// Opponents are looked at only within this many steps; a worst case bombs a tile within
// this many of it.
constexpr int WORST_REACH = 7;
constexpr int WORST_STEPS = 4;
// Frames the player keeps off each blast either side.
constexpr int MARGIN = 10;
// Frames an opponent needs to see a chance and press its bomb.
constexpr int REACTION = 8;
// Frames a player that chose to stay waits before it thinks again, unless a bomb changes.
constexpr int STAY_FRAMES = 6;
// Frames between two presses of the remote; a press counts only after a release.
constexpr int REMOTE_PAUSE = 2;
constexpr int NO_WAY = 1 << 20;

using Costs = std::array<int, FIELD_TILES>;

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

int index_of(Tile t) {
    return tile_index(t.column, t.row);
}

// Tiles a walker may stand on, bombs aside.
TileSet open_ground(const Timeline& t, bool pass_block) {
    TileSet all;
    for (int i = 0; i < FIELD_TILES; ++i) all.add(i);
    TileSet open = all.minus(t.walls);
    return pass_block ? open : open.minus(t.soft_blocks);
}

TileSet bomb_tiles(const Timeline& t) {
    TileSet s;
    for (int k = 0; k < t.bomb_count; ++k) s.add(t.bombs[at(k)].tile);
    return s;
}

// Steps from a tile to every tile over open ground free of bombs, up to a limit (NO_WAY
// beyond or where no way leads).
Costs steps_from(const Timeline& t, const Walker& w, int limit) {
    Costs d;
    d.fill(NO_WAY);
    TileSet open = open_ground(t, w.pass_block);
    if (!w.pass_bomb) open = open.minus(bomb_tiles(t));
    TileSet reach;
    reach.add(index_of(w.at));
    d[at(index_of(w.at))] = 0;
    for (int step = 1; step <= limit; ++step) {
        TileSet next = reach.grown();
        next &= open;
        const TileSet fresh = next.minus(reach);
        if (!fresh.any()) break;
        for (int i = 0; i < FIELD_TILES; ++i)
            if (fresh.has(i)) d[at(i)] = step;
        reach |= fresh;
    }
    return d;
}

int bombs_left(const Entity& p) {
    return p.bombs - bombs_laid_by(p.number);
}

int find_bomb(const Timeline& t, int tile) {
    for (int k = 0; k < t.bomb_count; ++k)
        if (t.bombs[at(k)].tile == tile) return k;
    return -1;
}

// Where a kicked bomb comes to rest: the last tile before a wall, block, bomb or player.
int slide_end(const Timeline& t, Tile from, int dir) {
    Tile end = from;
    for (;;) {
        const Tile next = neighbour(end, dir);
        if (!on_field(next.column, next.row)) break;
        const int i = index_of(next);
        if (t.walls.has(i) || t.soft_blocks.has(i) || find_bomb(t, i) >= 0 ||
            (mask_at(next.column, next.row) & OCC_PLAYER))
            break;
        end = next;
    }
    return index_of(end);
}

// Where a punched bomb comes down: three tiles on and one further for each wall, block or
// bomb it lands on; -1 off the field.
int punch_landing(const Timeline& t, Tile from, int dir) {
    Tile land = from;
    for (int k = 0; k < THROW_DISTANCE / TILE_SIZE; ++k) land = neighbour(land, dir);
    while (on_field(land.column, land.row) &&
           (t.walls.has(index_of(land)) || t.soft_blocks.has(index_of(land)) ||
            find_bomb(t, index_of(land)) >= 0))
        land = neighbour(land, dir);
    return on_field(land.column, land.row) ? index_of(land) : -1;
}

struct Opponent {
    const Entity* player = nullptr;
    Walker walker;
    Costs steps{};
    int room = 0;
};

struct Situation {
    const Entity* me = nullptr;
    Walker walker;
    const Timeline* now = nullptr;
    std::array<Opponent, 4> opponents{};
    int count = 0;
    Costs goal{};
    int goal_weight = PROGRESS_WEIGHT;
    Costs my_steps{};
    // What standing here costs on the model as it is.
    int exposure = 0;
};

// The worst an opponent could do to the walker on the model: lay a bomb where it stands, or
// walk to one of the few tiles by the walker it reaches first and lay one there.
int worst_room(const Opponent& o, const Timeline& after, const Walker& me, int room) {
    if (bombs_left(*o.player) <= 0) return room;
    const Costs mine = steps_from(after, me, WORST_STEPS);
    const bool remote = o.player->remote;
    const auto try_tile = [&](int tile, int arrive) {
        Timeline worse = after;
        const int off = remote ? arrive + REACTION : arrive + REACTION + FUSE_LIMIT;
        if (find_bomb(worse, tile) >= 0 ||
            !add_timed_bomb(worse, {tile, o.player->fire, o.player->number, off, NEVER, false}))
            return;
        room = std::min(room, survive(worse, me).tiles);
    };
    try_tile(index_of(o.walker.at), 0);
    // The tile nearest the walker that the opponent reaches before the walker is through.
    int best = -1;
    for (int i = 0; i < FIELD_TILES; ++i) {
        const int d = o.steps[at(i)];
        if (d == 0 || d > WORST_STEPS || mine[at(i)] > WORST_STEPS) continue;
        if (d * o.walker.step > mine[at(i)] * me.step + me.start + o.walker.step) continue;
        if (best < 0 || mine[at(i)] < mine[at(best)]) best = i;
    }
    if (best >= 0) try_tile(best, o.steps[at(best)] * o.walker.step);
    return room;
}

int capped(int room) {
    return std::min(room, ROOM_ENOUGH);
}

// Every tile some blast burns.
TileSet burnt_tiles(const Timeline& t) {
    TileSet burnt;
    for (int k = 0; k < t.blast_count; ++k) burnt |= t.blasts[at(k)].tiles;
    return burnt;
}

// What standing where the walker stands costs: more the sooner the tile burns, the farther
// calm ground is and the less time is left to get there.
int exposure(const Timeline& t, const Walker& w, const Survival& lives) {
    const int burns = t.burn_from[at(index_of(w.at))];
    if (burns >= NEVER) return 0;
    const int to_calm = std::min(lives.to_calm, ROOM_ENOUGH * 2);
    const int slack = burns - w.start - to_calm * w.step;
    return THREATENED_SCORE + std::max(FUSE_LIMIT - burns, 0) + to_calm * CALM_WEIGHT +
           std::max(URGENT_FRAMES - slack, 0) * URGENCY_WEIGHT;
}

Situation read_situation(const Entity& me) {
    Situation s;
    s.me = &me;
    s.walker = walker_of(me);
    s.walker.margin = MARGIN;
    s.now = &timeline_for(me.number);
    s.my_steps = steps_from(*s.now, s.walker, FIELD_TILES);
    s.exposure = exposure(*s.now, s.walker, survive(*s.now, s.walker));
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (p == &me || p->hp <= 0 || s.count >= 4) continue;
        Opponent& o = s.opponents[at(s.count++)];
        o.player = p;
        o.walker = walker_of(*p);
        o.steps = steps_from(*s.now, o.walker, WORST_STEPS);
        o.room = survive(*s.now, o.walker).tiles;
    }
    // The way on: to the nearest item in reach, else toward the opponents through the soft
    // blocks in the way.
    int item = -1;
    for (int i = 0; i < FIELD_TILES; ++i) {
        const Tile t{i / FIELD_ROWS, i % FIELD_ROWS};
        if ((mask_at(t.column, t.row) & OCC_ITEM) && s.my_steps[at(i)] <= ITEM_REACH &&
            (item < 0 || s.my_steps[at(i)] < s.my_steps[at(item)]))
            item = i;
    }
    if (item >= 0) {
        Walker from_item = s.walker;
        from_item.at = {item / FIELD_ROWS, item % FIELD_ROWS};
        s.goal = steps_from(*s.now, from_item, FIELD_TILES);
        s.goal_weight = PROGRESS_WEIGHT * 2;
    } else {
        s.goal = dig_cost_to_opponents(me);
        for (int& c : s.goal)
            if (c < 0) c = NO_WAY;
    }
    return s;
}

// Scores one action: the room left to the player under the worst looked at, what it takes
// from the opponents, the soft blocks it opens and the way on.
ModelChoice judge(const Situation& s, int action, int dir, const ModelStyle& style) {
    ModelChoice c{action, dir, LOST, 0};
    const Entity& me = *s.me;
    Timeline after = *s.now;
    if (action != ACT_STAY && action != ACT_STEP && !model_after(me, action, dir, after)) return c;
    Walker w = s.walker;
    if (action == ACT_STEP || action == ACT_KICK) {
        w.from = w.at;
        w.at = neighbour(w.at, dir);
        w.start = w.step / 2;
    }
    const Survival mine = survive(after, w);
    if (mine.tiles == 0) {
        c.score = LOST + std::min(mine.lasts, NEVER / 2);
        return c;
    }
    int room = mine.tiles;
    if (style.worst_cases)
        for (int k = 0; k < s.count; ++k) {
            const Opponent& o = s.opponents[at(k)];
            const Tile t = o.walker.at;
            if (std::abs(t.column - w.at.column) + std::abs(t.row - w.at.row) <= WORST_REACH)
                room = worst_room(o, after, w, room);
        }
    c.safe_tiles = room;
    c.score = room == 0 ? CORNERED + mine.tiles : capped(room) * ROOM_WEIGHT;
    const bool changed = action != ACT_STAY && action != ACT_STEP;
    const TileSet before_burns = burnt_tiles(*s.now);
    const TileSet after_burns = burnt_tiles(after);
    if (changed && style.attacks)
        for (int k = 0; k < s.count; ++k) {
            const Opponent& o = s.opponents[at(k)];
            const int left = survive(after, o.walker).tiles;
            const bool threatened =
                !before_burns.has(index_of(o.walker.at)) && after_burns.has(index_of(o.walker.at));
            c.score += left == 0 && o.room > 0 ? KILL_SCORE
                                               : (capped(o.room) - capped(left)) * PRESS_WEIGHT +
                                                     (threatened ? THREAT_SCORE : 0);
        }
    if (changed) {
        TileSet opened = after_burns.minus(before_burns);
        opened &= after.soft_blocks;
        c.score += opened.count() * BLOCK_SCORE;
        // A block opened on the way on shortens it by the wait a block costs.
        const int here = s.goal[at(index_of(s.walker.at))];
        int gain = 0;
        for (int i = 0; i < FIELD_TILES; ++i)
            if (opened.has(i) && s.goal[at(i)] < NO_WAY)
                gain = std::max(gain, here - s.goal[at(i)] - 1);
        c.score += gain * s.goal_weight;
    }
    // Ground a blast will reach is left early and calm ground sought; an action that changes
    // the model pays for the ground the player stands on as it is.
    c.score -= changed ? s.exposure : exposure(after, w, mine);
    const int here = s.goal[at(index_of(s.walker.at))];
    const int there = s.goal[at(index_of(w.at))];
    if (here < NO_WAY && there < NO_WAY) c.score += (here - there) * s.goal_weight;
    return c;
}

bool can_step(const Situation& s, int dir) {
    const Tile t = neighbour(s.walker.at, dir);
    if (!on_field(t.column, t.row)) return false;
    const int i = index_of(t);
    const Timeline& now = *s.now;
    if (now.walls.has(i) || (now.soft_blocks.has(i) && !s.walker.pass_block)) return false;
    return s.walker.pass_bomb || find_bomb(now, i) < 0;
}

} // namespace

bool model_after(const Entity& player, int action, int dir, Timeline& out) {
    const Tile own = entity_tile(player);
    const Tile side = dir >= DIR_UP && dir <= DIR_RIGHT ? neighbour(own, dir) : own;
    const int beside = on_field(side.column, side.row) ? find_bomb(out, index_of(side)) : -1;
    switch (action) {
    case ACT_BOMB:
        if (bombs_left(player) <= 0 || find_bomb(out, index_of(own)) >= 0) return false;
        return add_timed_bomb(out, {index_of(own), player.fire, player.number,
                                    player.remote ? NEVER : FUSE_LIMIT + 1, NEVER, false});
    case ACT_KICK: {
        if (!player.kick || beside < 0) return false;
        const int end = slide_end(out, side, dir);
        if (end == index_of(side)) return false;
        out.bombs[at(beside)].tile = end;
        break;
    }
    case ACT_PUNCH: {
        if (!player.punch || beside < 0) return false;
        const int land = punch_landing(out, side, dir);
        if (land < 0) return false;
        TimedBomb& b = out.bombs[at(beside)];
        b.tile = land;
        // It goes off only once it has come down.
        b.goes_off = std::max(b.goes_off, THROW_DISTANCE / FLIGHT_SPEED + 2);
        break;
    }
    case ACT_REMOTE: {
        if (!player.remote) return false;
        int oldest = -1;
        for (int k = 0; k < out.bomb_count && oldest < 0; ++k)
            if (out.bombs[at(k)].owner == player.number && out.bombs[at(k)].goes_off == NEVER)
                oldest = k;
        if (oldest < 0) return false;
        out.bombs[at(oldest)].goes_off = 1;
        break;
    }
    default:
        return false;
    }
    settle(out);
    return true;
}

ModelChoice choose_action(const Entity& player, const ModelStyle& style) {
    const Situation s = read_situation(player);
    ModelChoice best = judge(s, ACT_STAY, DIR_NONE, style);
    const auto consider = [&](int action, int dir) {
        const ModelChoice c = judge(s, action, dir, style);
        if (c.score > best.score) best = c;
    };
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        if (can_step(s, dir)) consider(ACT_STEP, dir);
        if (player.kick) consider(ACT_KICK, dir);
        if (player.punch) consider(ACT_PUNCH, dir);
    }
    if (bombs_left(player) > 0) consider(ACT_BOMB, DIR_NONE);
    if (player.remote) consider(ACT_REMOTE, DIR_NONE);
    // Now and then a random step instead, never one that leaves no ground.
    if (style.stroll_percent > 0 && kit::random(99) < style.stroll_percent) {
        const int dir = kit::random(3);
        if (can_step(s, dir)) {
            const ModelChoice c = judge(s, ACT_STEP, dir, style);
            if (c.safe_tiles > 0) best = c;
        }
    }
    return best;
}

namespace {

int choose_with(int number, const ModelStyle& style) {
    const Mind m = mind_of(number);
    if (!m.player) return COM_NONE;
    ComBrain& brain = m.brain->brain;
    const std::uint32_t key = timeline_for(number).key;
    if (brain.rest_frames > 0 && (key == brain.table_key || brain.notice < style.notice_frames))
        return brain.state;
    if (brain.bomb_request || bomb_queued(brain)) return brain.state;
    brain.table_key = key;
    const ModelChoice c = choose_action(*m.player, style);
    brain.action = c.action;
    brain.action_dir = c.dir;
    brain.rest_frames = c.action == ACT_STAY ? STAY_FRAMES : 0;
    const Tile own = entity_tile(*m.player);
    if (danger_at(own.column, own.row) > 0) return COM_FLEE;
    if (c.action == ACT_BOMB) return COM_NEAR;
    return c.action == ACT_STEP ? COM_FAR : COM_WANDER;
}

} // namespace

int hard_choose_state(int number) {
    return choose_with(number, HARD_STYLE);
}

int easy_choose_state(int number) {
    return choose_with(number, EASY_STYLE);
}

// Queues the chosen action: a step, a bomb, a kick (a step into the bomb), a punch; the
// remote is pressed at once.
void model_act(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    const int dir = brain.action_dir;
    switch (brain.action) {
    case ACT_STEP:
    case ACT_KICK:
        com_enqueue(number, CMD_WALK_UP + dir);
        break;
    case ACT_BOMB:
        com_enqueue(number, CMD_BOMB);
        break;
    case ACT_PUNCH:
        com_enqueue(number, CMD_FACE_UP + dir);
        com_enqueue(number, CMD_PUNCH);
        break;
    case ACT_STAY: {
        // Stopped between two tiles, it first steps back onto the tile it stands on, which
        // is the one the model judged.
        const Tile own = entity_tile(*m.player);
        const int dx = own.column * TILE_SIZE - m.player->x;
        const int dy = own.row * TILE_SIZE - m.player->y;
        const int off = std::max(m.player->speed, 1);
        const int back = std::abs(dy) >= off   ? (dy < 0 ? DIR_UP : DIR_DOWN)
                         : std::abs(dx) >= off ? (dx < 0 ? DIR_LEFT : DIR_RIGHT)
                                               : DIR_NONE;
        if (back != DIR_NONE) {
            input_press_latch(number, back);
            brain.rest_frames = 0;
        }
        break;
    }
    case ACT_REMOTE:
        if (brain.remote_wait == 0) {
            input_press_latch(number, ACTION_REMOTE);
            brain.remote_wait = REMOTE_PAUSE;
        }
        break;
    default:
        break;
    }
    brain.action = ACT_STAY;
}

// Drops the plan the moment a bomb is laid, moved, set off or burns, so the player thinks
// again at once (an easy player only after a while).
void model_watch_queue(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    const ModelStyle& style = brain.strength == COM_EASY ? EASY_STYLE : HARD_STYLE;
    if (timeline_for(number).key == brain.table_key || brain.notice < style.notice_frames) return;
    brain.rest_frames = 0;
    if (brain.queue_length > 0 || brain.command != CMD_NONE) com_clear_queue(number);
}

void model_every_frame(int number) {
    const Mind m = mind_of(number);
    if (!m.player) return;
    ComBrain& brain = m.brain->brain;
    if (brain.rest_frames > 0) --brain.rest_frames;
    brain.notice = timeline_for(number).key == brain.table_key ? 0 : brain.notice + 1;
    if (brain.remote_wait > 0) --brain.remote_wait;
}
