#include "tools/league/league.h"

#include "actors/bombs.h"
#include "actors/entity.h"
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "app/frame_loop.h"
#include "app/scenes.h"
#include "com/com.h"
#include "com/search_support.h"
#include "com/strength.h"
#include "com/timeline.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <queue>

namespace {

constexpr int FRAMES_PER_SECOND = 60;
// Frames past the time limit after which a round that has not ended is given up.
constexpr int ROUND_SLACK = 3600;
// Standing still for more than this many frames is a rest, not a turn in a walk.
constexpr int REST_FRAMES = 16;

struct SlotInfo {
    const char* name;
    int slot_mode;
    int strength; // -1 for no computer player
};

constexpr std::array<SlotInfo, 5> SLOT_INFO{{
    {"off", SLOT_OFF, -1},
    {"idle", SLOT_MAN, -1},
    {"easy", SLOT_COM, COM_EASY},
    {"normal", SLOT_COM, COM_NORMAL},
    {"hard", SLOT_COM, COM_HARD},
}};

const SlotInfo& info(LeagueSlot slot) {
    return SLOT_INFO[static_cast<std::size_t>(slot)];
}

// Whether a player still had a way to live last frame and, once it had none, whose action
// took the last away and what the player itself did then.
struct Way {
    bool had = true;
    int no_return = NO_RETURN_UNFORESEEN;
    int self_action = SELF_STEP;
};

// What is watched of one player through a round.
struct Watch {
    bool seen = false;
    int x = 0;
    int y = 0;
    int hp = 0;
    // The two tiles of the current back-and-forth, since when, and how often it turned.
    Tile here{-1, -1};
    Tile before{-1, -1};
    int since = 0;
    int turns = 0;
    // The last frame the player moved.
    int moved_at = 0;
    // Whether the model left it ground to live on, and whose action took the last away: by
    // the plain test, and by the stricter one that times the first move.
    Way way;
    Way timed;
};

// A bomb as it lay last frame, to tell who laid, moved or set off a bomb since.
struct BombSeen {
    const Entity* bomb = nullptr;
    Tile tile{};
    int motion = 0;
    int owner = 0;
    bool remote = false;
};
using BombsSeen = std::vector<BombSeen>;

BombsSeen see_bombs() {
    BombsSeen seen;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (!b->removed) {
            const Entity* owner = find_player(b->bomb_owner);
            seen.push_back({b, entity_tile(*b), b->motion, b->bomb_owner, owner && owner->remote});
        }
    return seen;
}

// The player beside a tile, who punched the bomb off it; 0 for none.
int player_beside(Tile t) {
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        const Tile at = entity_tile(*p);
        if (p->hp > 0 && std::abs(at.column - t.column) + std::abs(at.row - t.row) == 1)
            return p->number;
    }
    return 0;
}

// Calls act(number, action) for each player who laid (SELF_BOMB), kicked or punched
// (SELF_KICK) or set off (SELF_BOMB) a bomb since the last frame; number 0 for none known.
template <class Act> void for_each_bomb_act(const BombsSeen& before, Act act) {
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        if (b->removed) continue;
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const BombSeen& s) { return s.bomb == b; });
        if (was == before.end()) {
            act(b->bomb_owner, SELF_BOMB);
        } else if (!(was->tile == entity_tile(*b)) || was->motion != b->motion) {
            act(b->motion == BOMB_FLYING ? player_beside(was->tile) : b->kicker, SELF_KICK);
        }
    }
    // A remote bomb gone: its owner pressed (or a blast set it off).
    for (const BombSeen& seen : before) {
        bool there = false;
        for (const Entity* b = entity_list(LIST_BOMBS).head; b && !there; b = b->next)
            there = b == seen.bomb && !b->removed;
        if (!there && seen.remote) act(seen.owner, SELF_BOMB);
    }
}

// Whether a player other than the victim laid, kicked, punched or set off a bomb since the
// last frame.
bool another_acted(const BombsSeen& before, int victim) {
    bool acted = false;
    for_each_bomb_act(before,
                      [&](int number, int) { acted = acted || (number != 0 && number != victim); });
    return acted;
}

// What the player did in this frame: a bomb laid or moved by it, else a step or standing.
int own_action(const BombsSeen& before, const Entity& p, const Watch& w) {
    int action = p.x != w.x || p.y != w.y ? SELF_STEP : SELF_STAND;
    for_each_bomb_act(before, [&](int number, int what) {
        if (number == p.number) action = what;
    });
    return action;
}

// Notes the frame a player's last way is lost: whose action took it, and what the player did.
void follow_way(Way& v, bool way, const BombsSeen& before, const Entity& p, const Watch& w) {
    if (way) {
        v.no_return = NO_RETURN_UNFORESEEN;
    } else if (v.had) {
        v.no_return = another_acted(before, p.number) ? NO_RETURN_TRAPPED : NO_RETURN_SELF;
        v.self_action = own_action(before, p, w);
    }
    v.had = way;
}

// Whether the player, on the tile from the frame given on, still has ground to live on; with
// `leaves_own`, its own tile must not burn before then either.
bool lives_on(const Entity& p, Tile at, int start, bool leaves_own = false) {
    Walker w = walker_of(p);
    if (leaves_own && !(at == w.at)) w.from = w.at;
    w.at = at;
    w.start = start;
    return survive(timeline_for(p.number), w).tiles > 0;
}

// Whether a tile beside the player that it could walk onto (on the field, free, not burning)
// passes the test.
template <class Test> bool free_tile_beside(const Entity& p, Test test) {
    const Tile own = entity_tile(p);
    const int mask = walk_mask(p) | OCC_FLAME;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const Tile t = neighbour(own, dir);
        if (on_field(t.column, t.row) && !(mask_at(t.column, t.row) & mask) && test(t)) return true;
    }
    return false;
}

// Whether no tile beside the player is one it could walk to and still live.
bool forced_to_stand(const Entity& p) {
    const int half_step = walker_of(p).step / 2;
    return !free_tile_beside(p, [&](Tile t) { return lives_on(p, t, half_step); });
}

// Whether the player still has a way when its first move takes time: standing where it is
// for a whole step, or stepping to a free tile beside and being on it from half a step on,
// its own tile not burning before it is off.
bool has_timed_way(const Entity& p) {
    const Tile own = entity_tile(p);
    const int step = walker_of(p).step;
    return lives_on(p, own, step) ||
           free_tile_beside(p, [&](Tile t) { return lives_on(p, t, step / 2, true); });
}

// Whether a tile beside the player is one it could walk onto and stay on for good: out of
// every blast the model of time sees coming.
bool calm_beside(const Entity& p) {
    const Timeline& model = timeline_for(p.number);
    return free_tile_beside(p, [&](Tile t) {
        return model.burn_from[static_cast<std::size_t>(tile_index(t.column, t.row))] >= NEVER;
    });
}

void start_round(const LeagueOptions& options, unsigned seed) {
    game_reset_all();
    kit::script_clear();
    kit::seed_random(seed);
    game_startup();
    GameSettings s;
    s.win_count = 1;
    s.time_limit = options.time_limit;
    s.sudden_death = options.sudden_death;
    s.wins.fill(0);
    GameState* gs = game_state();
    for (std::size_t i = 0; i < 4; ++i) {
        s.slot_modes[i + 1] = info(options.slots[i]).slot_mode;
        gs->com_strength_override[i + 1] = info(options.slots[i]).strength;
    }
    copy_settings_in(s);
    start_battle("stage_1");
}

// Whose flame burnt the player, read without touching the game (the game's own owner query
// draws a random number on ties): its own, another's, or shared when both lie on the tile.
int classify_death(const Entity& p) {
    if (p.death_cause != KIND_FLAME) return DEATH_OTHER;
    const Tile t = entity_tile(p);
    bool own = false;
    bool others = false;
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        if (f->kind != KIND_FLAME || f->removed || !(entity_tile(*f) == t)) continue;
        own = own || f->flame_owner == p.number;
        others = others || (f->flame_owner != p.number && f->flame_owner != 0);
    }
    if (own) return others ? DEATH_SHARED_BOMB : DEATH_OWN_BOMB;
    return others ? DEATH_OTHERS_BOMB : DEATH_FALLING_BLOCK;
}

// Follows a living computer player's tile: the frames it spends going back and forth between
// the same two tiles, counted once it has turned back at least twice. Resting on a tile longer
// than a step takes ends the run: waiting is not walking back and forth.
void follow_tiles(Watch& w, const Entity& p, int frame, LeagueResult& result) {
    const Tile t = entity_tile(p);
    const bool moved = p.x != w.x || p.y != w.y;
    if (moved) w.moved_at = frame;
    if (t == w.here) {
        if (frame - w.moved_at > REST_FRAMES) {
            w.before = {-1, -1};
            w.turns = 0;
            w.since = frame;
        }
    } else if (t == w.before) {
        w.before = w.here;
        w.here = t;
        ++w.turns;
    } else {
        w.before = w.here;
        w.here = t;
        w.turns = 0;
        w.since = frame;
    }
    if (w.turns >= 2)
        result.longest_oscillation = std::max(result.longest_oscillation, frame - w.since);
}

void watch_frame(std::array<Watch, 5>& watches, const BombsSeen& bombs_before, int frame,
                 bool& someone_died, LeagueResult& result) {
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        Watch& w = watches[static_cast<std::size_t>(p->number)];
        const bool computer = p->slot_mode == SLOT_COM;
        if (w.seen && w.hp > 0 && p->hp <= 0) {
            const int cause = classify_death(*p);
            ++result.deaths[static_cast<std::size_t>(cause)];
            if (computer && cause <= DEATH_OTHERS_BOMB) {
                ++result.no_return[static_cast<std::size_t>(w.way.no_return)]
                                  [static_cast<std::size_t>(cause)];
                if (w.way.no_return == NO_RETURN_SELF)
                    ++result.self_actions[static_cast<std::size_t>(w.way.self_action)];
                ++result.timed_no_return[static_cast<std::size_t>(w.timed.no_return)];
                ++result.slot_no_return[static_cast<std::size_t>(p->number - 1)]
                                       [static_cast<std::size_t>(w.way.no_return)];
                if (w.timed.no_return == NO_RETURN_SELF)
                    ++result.timed_self_actions[static_cast<std::size_t>(w.timed.self_action)];
            }
            if (!someone_died) ++result.first_deaths[static_cast<std::size_t>(p->number - 1)];
            someone_died = true;
        }
        if (p->hp > 0) {
            const bool way = lives_on(*p, entity_tile(*p), 0);
            follow_way(w.way, way, bombs_before, *p, w);
            follow_way(w.timed, way && has_timed_way(*p), bombs_before, *p, w);
        }
        if (computer && p->hp > 0 && w.seen) {
            ++result.com_frames;
            if (p->x == w.x && p->y == w.y) {
                ++result.still_frames;
                if (forced_to_stand(*p))
                    ++result.forced_frames;
                else if (!calm_beside(*p))
                    ++result.waiting_frames;
            }
            follow_tiles(w, *p, frame, result);
        }
        w.seen = true;
        w.x = p->x;
        w.y = p->y;
        w.hp = p->hp;
    }
}

// The hunter and the target of a round of one computer player against players who press
// nothing; none in any other round.
struct Hunt {
    int hunter = 0;
    int target = 0;
};
Hunt hunt_of(const LeagueOptions& options) {
    Hunt h;
    int computers = 0;
    for (std::size_t i = 0; i < options.slots.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (info(options.slots[i]).strength >= 0) {
            ++computers;
            h.hunter = number;
        } else if (options.slots[i] == LeagueSlot::Idle && h.target == 0) {
            h.target = number;
        }
    }
    return computers == 1 ? h : Hunt{};
}

void play_round(const LeagueOptions& options, unsigned seed, std::size_t block,
                LeagueResult& result) {
    start_round(options, seed);
    const Hunt hunt = hunt_of(options);
    int least = -1;
    int killed = -1;
    std::array<Watch, 5> watches{};
    bool someone_died = false;
    bool running = false;
    int frames = 0;
    int passes = com_last_think().passes;
    for (int i = 0; i < options.time_limit + ROUND_SLACK; ++i) {
        const BombsSeen bombs_before = see_bombs();
        run_frame(FrameDraw::No);
        const GameState* gs = game_state();
        if (gs->scene != SCENE_BATTLE) break;
        if (gs->scene_state != SCENE_STATE_RUN) {
            if (!running) continue;
            if (gs->scene_state == BATTLE_STATE_WIN) {
                ++result.single_winner;
                ++result.block_single_winner[block];
                for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
                    if (p->hp > 0) ++result.wins[static_cast<std::size_t>(p->number - 1)];
            } else if (gs->scene_state == BATTLE_STATE_DRAW) {
                ++result.draws;
            } else {
                ++result.time_outs;
            }
            break;
        }
        running = true;
        ++frames;
        if (hunt.target != 0) {
            const Entity* hunter = find_player(hunt.hunter);
            const Entity* target = find_player(hunt.target);
            // From the start only: worked out once, not every frame.
            if (frames == 1 && hunter && target) least = least_frames_to_bomb(*hunter, *target);
            if (killed < 0 && target && target->hp <= 0) killed = frames;
        }
        const ThinkSample think = com_last_think();
        if (think.passes != passes) result.think_ns.push_back(think.nanoseconds);
        passes = think.passes;
        watch_frame(watches, bombs_before, frames, someone_died, result);
    }
    ++result.rounds;
    ++result.block_rounds[block];
    result.round_frames.push_back(frames);
    if (hunt.target != 0) {
        result.idle_kill_frames.push_back(killed);
        result.idle_least_frames.push_back(least);
    }
}

// The median of the values, with those below zero (none happened) counted as the largest;
// -1 for no values.
int median_of(std::vector<int> values) {
    if (values.empty()) return -1;
    for (int& v : values)
        if (v < 0) v = std::numeric_limits<int>::max();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double share(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

double seconds(double frames) {
    return frames / FRAMES_PER_SECOND;
}

// The 95 % interval of a share of successes in trials (Wilson's), in percent.
struct Interval {
    double low = 0.0;
    double high = 0.0;
};
Interval wilson(std::int64_t successes, std::int64_t trials) {
    if (trials <= 0) return {};
    constexpr double Z = 1.96;
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double centre = (p + Z * Z / (2 * n)) / (1 + Z * Z / n);
    const double half = Z * std::sqrt(p * (1 - p) / n + Z * Z / (4 * n * n)) / (1 + Z * Z / n);
    return {100.0 * std::max(0.0, centre - half), 100.0 * std::min(1.0, centre + half)};
}

void append(std::string& out, const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

} // namespace

int least_frames_to_bomb(const Entity& hunter, const Entity& target) {
    // Ways are compared by soft blocks first, steps second.
    constexpr int BLOCK = 1 << 12;
    const auto index = [](Tile t) { return static_cast<std::size_t>(tile_index(t.column, t.row)); };
    const auto open = [](Tile t) {
        return on_field(t.column, t.row) && !(mask_at(t.column, t.row) & OCC_WALL);
    };
    const auto soft = [](Tile t) { return (mask_at(t.column, t.row) & OCC_SOFT_BLOCK) != 0; };
    // Where a bomb would reach the target, and the soft blocks between that must be opened
    // first (-1: not in reach).
    std::array<int, FIELD_TILES> between{};
    between.fill(-1);
    const Tile at = entity_tile(target);
    between[index(at)] = 0;
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        Tile t = at;
        int blocks = 0;
        for (int k = 0; k < hunter.fire; ++k) {
            t = neighbour(t, dir);
            if (!open(t)) break;
            between[index(t)] = blocks;
            if (soft(t)) ++blocks;
        }
    }
    std::array<int, FIELD_TILES> cost{};
    cost.fill(-1);
    using Entry = std::pair<int, Tile>;
    const auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    const Tile start = entity_tile(hunter);
    cost[index(start)] = 0;
    queue.push({0, start});
    int best = -1;
    while (!queue.empty()) {
        const auto [c, t] = queue.top();
        queue.pop();
        if (c != cost[index(t)]) continue;
        if (best >= 0 && c >= best) break;
        if (between[index(t)] >= 0) {
            const int whole = c + between[index(t)] * BLOCK;
            if (best < 0 || whole < best) best = whole;
        }
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
            const Tile n = neighbour(t, dir);
            if (!open(n)) continue;
            const int step = soft(n) ? BLOCK + 1 : 1;
            if (cost[index(n)] >= 0 && cost[index(n)] <= c + step) continue;
            cost[index(n)] = c + step;
            queue.push({c + step, n});
        }
    }
    if (best < 0) return -1;
    return best / BLOCK * (FUSE_LIMIT + FLAME_LIFETIME) + FUSE_LIMIT +
           best % BLOCK * walker_of(hunter).step;
}

bool parse_league_slot(const std::string& text, LeagueSlot& out) {
    for (std::size_t i = 0; i < SLOT_INFO.size(); ++i) {
        if (text != SLOT_INFO[i].name) continue;
        out = static_cast<LeagueSlot>(i);
        return true;
    }
    return false;
}

const char* league_slot_name(LeagueSlot slot) {
    return info(slot).name;
}

LeagueResult play_league(const LeagueOptions& options) {
    LeagueResult result;
    // Two blocks of seeds, so a table shows how much its figures move from block to block.
    const int first = (options.rounds + 1) / 2;
    const unsigned second = options.second_seed != 0 ? options.second_seed
                                                     : options.seed + static_cast<unsigned>(first);
    for (int r = 0; r < options.rounds; ++r) {
        const bool later = r >= first;
        const unsigned seed = later ? second + static_cast<unsigned>(r - first)
                                    : options.seed + static_cast<unsigned>(r);
        play_round(options, seed, later ? 1 : 0, result);
    }
    return result;
}

std::string league_table(const LeagueOptions& options, const LeagueResult& result) {
    std::string out;
    const unsigned second = options.second_seed != 0
                                ? options.second_seed
                                : options.seed + static_cast<unsigned>(result.block_rounds[0]);
    append(out, "league: %d rounds from seeds %u and %u, time limit %d s, sudden death %s, slots",
           result.rounds, options.seed, second, options.time_limit / FRAMES_PER_SECOND,
           options.sudden_death ? "on" : "off");
    for (LeagueSlot s : options.slots) append(out, " %s", league_slot_name(s));
    out += "\n";
    const Interval single = wilson(result.single_winner, result.rounds);
    append(
        out,
        "outcome       single winner %.1f %% (blocks %.1f %% / %.1f %%, 95 %% interval %.1f-%.1f "
        "%%)  draw %.1f %%  time-out %.1f %%\n",
        share(result.single_winner, result.rounds),
        share(result.block_single_winner[0], result.block_rounds[0]),
        share(result.block_single_winner[1], result.block_rounds[1]), single.low, single.high,
        share(result.draws, result.rounds), share(result.time_outs, result.rounds));
    std::vector<int> lengths = result.round_frames;
    std::sort(lengths.begin(), lengths.end());
    const double mean = lengths.empty() ? 0.0
                                        : std::accumulate(lengths.begin(), lengths.end(), 0.0) /
                                              static_cast<double>(lengths.size());
    const double median = lengths.empty() ? 0.0 : lengths[lengths.size() / 2];
    append(out, "round length  mean %.1f s  median %.1f s\n", seconds(mean), seconds(median));
    const auto& d = result.deaths;
    append(out,
           "deaths        own bomb %d  shared %d  another's bomb %d  falling block %d  other %d  "
           "(of %d)\n",
           d[DEATH_OWN_BOMB], d[DEATH_SHARED_BOMB], d[DEATH_OTHERS_BOMB], d[DEATH_FALLING_BLOCK],
           d[DEATH_OTHER], std::accumulate(d.begin(), d.end(), 0));
    const auto flames = [&](int verdict) {
        const auto& n = result.no_return[static_cast<std::size_t>(verdict)];
        return std::array<int, 4>{n[0] + n[1] + n[2], n[0], n[1], n[2]};
    };
    const char* verdicts[] = {"self-inflicted", "trapped", "unforeseen"};
    out += "no return    ";
    for (int v = 0; v < NO_RETURNS; ++v) {
        const std::array<int, 4> n = flames(v);
        append(out, " %s %d (own flame %d, shared %d, another's %d)", verdicts[v], n[0], n[1], n[2],
               n[3]);
    }
    const auto& a = result.self_actions;
    append(
        out,
        "\nself-inflicted in  a step %d  standing %d  laying or setting off a bomb %d  kicking or "
        "punching %d\n",
        a[SELF_STEP], a[SELF_STAND], a[SELF_BOMB], a[SELF_KICK]);
    const auto& n = result.timed_no_return;
    const auto& t = result.timed_self_actions;
    append(out,
           "first move timed  self-inflicted %d (a step %d  standing %d  a bomb %d  kicking or "
           "punching %d)  trapped %d  unforeseen %d\n",
           n[NO_RETURN_SELF], t[SELF_STEP], t[SELF_STAND], t[SELF_BOMB], t[SELF_KICK],
           n[NO_RETURN_TRAPPED], n[NO_RETURN_UNFORESEEN]);
    out += "no return per slot";
    for (std::size_t i = 0; i < options.slots.size(); ++i) {
        const auto& v = result.slot_no_return[i];
        append(out, "  %zuP self %d trapped %d unforeseen %d", i + 1, v[NO_RETURN_SELF],
               v[NO_RETURN_TRAPPED], v[NO_RETURN_UNFORESEEN]);
    }
    out += "\n";
    append(
        out,
        "still frames  %.1f %% of the frames a computer player is alive: forced %.1f %% (no tile "
        "beside it to live on), chosen %.1f %% (waiting beside threatened ground only %.1f %%, "
        "with calm ground beside it %.1f %%)\n",
        share(result.still_frames, result.com_frames),
        share(result.forced_frames, result.com_frames),
        share(result.still_frames - result.forced_frames, result.com_frames),
        share(result.waiting_frames, result.com_frames),
        share(result.still_frames - result.forced_frames - result.waiting_frames,
              result.com_frames));
    append(out, "oscillation   longest back and forth between two tiles %d frames\n",
           result.longest_oscillation);
    out += "wins per slot";
    for (std::size_t i = 0; i < 4; ++i) append(out, "  %zuP %d", i + 1, result.wins[i]);
    out += "\nwins of all   ";
    for (std::size_t i = 0; i < 4; ++i) {
        const Interval w = wilson(result.wins[i], result.rounds);
        append(out, "  %zuP %.1f %% [%.1f-%.1f]", i + 1, share(result.wins[i], result.rounds),
               w.low, w.high);
    }
    out += "\nwins decided  ";
    for (std::size_t i = 0; i < 4; ++i) {
        const Interval w = wilson(result.wins[i], result.single_winner);
        append(out, "  %zuP %.1f %% [%.1f-%.1f]", i + 1,
               share(result.wins[i], result.single_winner), w.low, w.high);
    }
    out += "\nfirst to die ";
    for (std::size_t i = 0; i < 4; ++i) append(out, "  %zuP %d", i + 1, result.first_deaths[i]);
    if (!result.idle_kill_frames.empty()) {
        const auto text = [](int frames) {
            char s[32];
            if (frames == std::numeric_limits<int>::max())
                std::snprintf(s, sizeof s, "none");
            else
                std::snprintf(s, sizeof s, "%.1f s", seconds(frames));
            return std::string(s);
        };
        const auto none =
            std::count(result.idle_kill_frames.begin(), result.idle_kill_frames.end(), -1);
        append(out,
               "\nhunt          the first player who presses nothing dies after a median of %s "
               "(%td rounds without); the least the rules allow from the start, one bomb at a "
               "time, median %s",
               text(median_of(result.idle_kill_frames)).c_str(), none,
               text(median_of(result.idle_least_frames)).c_str());
    }
    std::vector<std::int64_t> think = result.think_ns;
    std::sort(think.begin(), think.end());
    const auto ms = [](double ns) { return ns / 1e6; };
    const double think_mean = think.empty() ? 0.0
                                            : std::accumulate(think.begin(), think.end(), 0.0) /
                                                  static_cast<double>(think.size());
    const double p99 = think.empty() ? 0.0 : static_cast<double>(think[think.size() * 99 / 100]);
    const double worst = think.empty() ? 0.0 : static_cast<double>(think.back());
    append(out, "\nthink time    mean %.4f ms  p99 %.4f ms  worst %.4f ms  (%zu frames)\n",
           ms(think_mean), ms(p99), ms(worst), think.size());
    return out;
}
