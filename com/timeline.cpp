#include "com/timeline.h"

#include "actors/bombs.h"
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "field/sudden_death.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// Frames from the fire reaching a bomb to the bomb going off.
constexpr int CHAIN_DELAY = FUSE_LIMIT + 1 - FIRE_IGNITION;
// Steps counted past the last blast: room to move on once it is over.
constexpr int ROOM_STEPS = 3;

// The bits of the tiles in row 0 and in the last row, and of every tile on the field.
struct Masks {
    TileSet top;
    TileSet bottom;
    TileSet field;
};
Masks make_masks() {
    Masks m;
    for (int c = 0; c < FIELD_COLUMNS; ++c) {
        m.top.add(tile_index(c, 0));
        m.bottom.add(tile_index(c, FIELD_ROWS - 1));
        for (int r = 0; r < FIELD_ROWS; ++r) m.field.add(tile_index(c, r));
    }
    return m;
}
const Masks MASKS = make_masks();

TileSet shifted(const TileSet& s, int by) {
    TileSet out;
    for (int w = 0; w < 4; ++w) {
        const int from = by >= 0 ? w - by / 64 : w + (-by) / 64;
        const int bits = (by >= 0 ? by : -by) % 64;
        const auto word = [&](int k) {
            return k >= 0 && k < 4 ? s.words[static_cast<std::size_t>(k)] : std::uint64_t{0};
        };
        std::uint64_t v = 0;
        if (by >= 0) {
            v = word(from) << bits;
            if (bits > 0) v |= word(from - 1) >> (64 - bits);
        } else {
            v = word(from) >> bits;
            if (bits > 0) v |= word(from + 1) << (64 - bits);
        }
        out.words[static_cast<std::size_t>(w)] = v;
    }
    return out;
}

Tile tile_at(int i) {
    return {i / FIELD_ROWS, i % FIELD_ROWS};
}

// The tiles a bomb's blast burns: its own and each arm up to its range, stopping at a wall,
// at a bomb still lying there or (unless it pierces) at a soft block, which burn with it.
TileSet blast_cross(const Timeline& t, const TimedBomb& b, const TileSet& bombs_left) {
    TileSet cross;
    cross.add(b.tile);
    const Tile at = tile_at(b.tile);
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        for (int k = 1; k <= b.range; ++k) {
            const int c = at.column + dir_dx(dir) * k;
            const int r = at.row + dir_dy(dir) * k;
            if (!on_field(c, r)) break;
            const int i = tile_index(c, r);
            if (t.walls.has(i)) break;
            cross.add(i);
            if (bombs_left.has(i) || (t.soft_blocks.has(i) && !b.pierce)) break;
        }
    }
    return cross;
}

template <class F> void for_each_tile(const TileSet& s, F f) {
    for (int w = 0; w < 4; ++w) {
        std::uint64_t bits = s.words[static_cast<std::size_t>(w)];
        while (bits) {
            f(w * 64 + std::countr_zero(bits));
            bits &= bits - 1;
        }
    }
}

// Frames until a bomb in the air lands; 0 for one on the ground.
int landing_in(const Entity& b) {
    if (b.motion != BOMB_FLYING && b.motion != BOMB_LANDED) return 0;
    const int dx = std::abs(b.fly_target_x - b.x) + std::abs(b.fly_target_y - b.y);
    return dx / FLIGHT_SPEED + 2;
}

// The frame from now a bomb goes off by itself, seen by the given player.
int fuse_left(const Entity& b, int viewer) {
    const Entity* owner = find_player(b.bomb_owner);
    const bool remote = !owner || owner->remote;
    const Tile at = entity_tile(b);
    // Fire on its tile sets it off after the computer players think this frame.
    const bool in_fire = (mask_at(at.column, at.row) & OCC_FLAME) != 0;
    const bool ignited = b.counter >= FIRE_IGNITION || b.hp <= 0 || in_fire;
    int left = b.hp <= 0 ? 1 : FUSE_LIMIT + 1 - std::max(b.counter, in_fire ? FIRE_IGNITION : 0);
    if (remote && !ignited) left = owner && owner->number != viewer ? 1 : NEVER;
    left = std::max(left, landing_in(b));
    return std::max(left, 1);
}

// A bomb landing where flames still burn is set off by them as it lands, as any bomb the fire
// reaches, whatever its fuse.
int landing_in_fire(const Timeline& t, int tile, int lands, int goes_off) {
    for (int k = 0; k < t.flame_blasts; ++k) {
        const Blast& f = t.blasts[static_cast<std::size_t>(k)];
        if (f.tiles.has(tile) && f.to > lands) goes_off = std::min(goes_off, lands + CHAIN_DELAY);
    }
    return goes_off;
}

// Where a kicked bomb slides: on from its tile until a wall, a soft block, another bomb or a
// player stops it, or until it goes off, set off as it slides into flames. The bomb's tile
// becomes the one it goes off on; a player stepping into its way later changes the field,
// and with it the model.
void slide_on(const Timeline& t, const Entity& e, const TileSet& others, TimedBomb& b) {
    if (e.motion != BOMB_SLIDING || e.slide_dir == DIR_NONE) return;
    const Tile from = entity_tile(e);
    // Pixels it has already gone past the centre of its tile toward the next.
    const int past = (e.x - from.column * TILE_SIZE) * dir_dx(e.slide_dir) +
                     (e.y - from.row * TILE_SIZE) * dir_dy(e.slide_dir);
    Tile at = from;
    for (int k = 1;; ++k) {
        const int c = from.column + dir_dx(e.slide_dir) * k;
        const int r = from.row + dir_dy(e.slide_dir) * k;
        const int enters = (k * TILE_SIZE - past - TILE_SIZE / 2) / SLIDE_SPEED;
        if (!on_field(c, r) || enters >= b.goes_off) break;
        const int i = tile_index(c, r);
        if (t.walls.has(i) || t.soft_blocks.has(i) || others.has(i) || (mask_at(c, r) & OCC_PLAYER))
            break;
        at = {c, r};
        b.goes_off = landing_in_fire(t, i, std::max(enters, 1), b.goes_off);
    }
    b.tile = tile_index(at.column, at.row);
}

Tile bomb_tile(const Entity& b) {
    if (b.motion == BOMB_FLYING) return pixel_to_tile(b.fly_target_x, b.fly_target_y);
    return entity_tile(b);
}

// Flames burning now: one blast per frame they end in.
void add_flames(Timeline& t) {
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        if (f->removed) continue;
        const int to = std::max(FLAME_LIFETIME - f->counter, 1);
        const Tile at = entity_tile(*f);
        Blast* into = nullptr;
        for (int k = 0; k < t.blast_count && !into; ++k)
            if (t.blasts[static_cast<std::size_t>(k)].to == to)
                into = &t.blasts[static_cast<std::size_t>(k)];
        if (!into) {
            if (t.blast_count >= MAX_BLASTS - MAX_TIMED_BOMBS) continue;
            into = &t.blasts[static_cast<std::size_t>(t.blast_count++)];
            *into = {0, to, f->flame_owner, {}};
        }
        into->tiles.add(tile_index(at.column, at.row));
    }
}

} // namespace

int TileSet::count() const {
    return std::popcount(words[0]) + std::popcount(words[1]) + std::popcount(words[2]) +
           std::popcount(words[3]);
}

TileSet& TileSet::operator|=(const TileSet& o) {
    for (std::size_t w = 0; w < 4; ++w) words[w] |= o.words[w];
    return *this;
}

TileSet& TileSet::operator&=(const TileSet& o) {
    for (std::size_t w = 0; w < 4; ++w) words[w] &= o.words[w];
    return *this;
}

TileSet TileSet::minus(const TileSet& o) const {
    TileSet out;
    for (std::size_t w = 0; w < 4; ++w) out.words[w] = words[w] & ~o.words[w];
    return out;
}

TileSet TileSet::grown() const {
    // Column-major: a row up or down is one bit, a column left or right fifteen.
    TileSet out = *this;
    out |= shifted(minus(MASKS.bottom), 1);
    out |= shifted(minus(MASKS.top), -1);
    out |= shifted(*this, FIELD_ROWS);
    out |= shifted(*this, -FIELD_ROWS);
    out &= MASKS.field;
    return out;
}

void settle(Timeline& t) {
    // The flames burning now stay; the bombs' blasts are worked out afresh, soonest first,
    // each setting off the bombs in its blast a few frames later.
    t.blast_count = t.flame_blasts;
    TileSet lying;
    for (int k = 0; k < t.bomb_count; ++k) {
        TimedBomb& b = t.bombs[static_cast<std::size_t>(k)];
        b.off = b.goes_off;
        lying.add(b.tile);
    }
    std::array<bool, MAX_TIMED_BOMBS> done{};
    for (;;) {
        TimedBomb* next = nullptr;
        for (int k = 0; k < t.bomb_count; ++k) {
            TimedBomb& b = t.bombs[static_cast<std::size_t>(k)];
            if (!done[static_cast<std::size_t>(k)] && b.off < NEVER && (!next || b.off < next->off))
                next = &b;
        }
        if (!next) break;
        done[static_cast<std::size_t>(next - t.bombs.data())] = true;
        TileSet others;
        for (int k = 0; k < t.bomb_count; ++k)
            if (!done[static_cast<std::size_t>(k)])
                others.add(t.bombs[static_cast<std::size_t>(k)].tile);
        const TileSet cross = blast_cross(t, *next, others);
        for (int k = 0; k < t.bomb_count; ++k) {
            TimedBomb& b = t.bombs[static_cast<std::size_t>(k)];
            if (!done[static_cast<std::size_t>(k)] && cross.has(b.tile))
                b.off = std::min(b.off, next->off + CHAIN_DELAY);
        }
        t.blasts[static_cast<std::size_t>(t.blast_count++)] = {
            next->off, next->off + FLAME_LIFETIME, next->owner, cross};
    }
    t.burn_from.fill(static_cast<std::int16_t>(NEVER));
    t.burn_to.fill(0);
    t.blocked_until.fill(0);
    t.calm_from = 0;
    for (int k = 0; k < t.blast_count; ++k) {
        const Blast& b = t.blasts[static_cast<std::size_t>(k)];
        t.calm_from = std::max(t.calm_from, b.to);
        for_each_tile(b.tiles, [&](int i) {
            auto& from = t.burn_from[static_cast<std::size_t>(i)];
            auto& to = t.burn_to[static_cast<std::size_t>(i)];
            from = static_cast<std::int16_t>(std::min<int>(from, b.from));
            to = static_cast<std::int16_t>(std::max<int>(to, b.to));
        });
    }
    for (int k = 0; k < t.bomb_count; ++k) {
        const TimedBomb& b = t.bombs[static_cast<std::size_t>(k)];
        auto& until = t.blocked_until[static_cast<std::size_t>(b.tile)];
        until = static_cast<std::int16_t>(std::max<int>(until, b.off));
    }
}

bool add_timed_bomb(Timeline& t, const TimedBomb& bomb) {
    if (t.bomb_count >= MAX_TIMED_BOMBS) return false;
    t.bombs[static_cast<std::size_t>(t.bomb_count++)] = bomb;
    settle(t);
    return true;
}

namespace {

// What the model is made from, read off the field: the ground, the flames burning now and each
// bomb with the frame it goes off by itself. The chains are not worked out yet.
Timeline gather(int number) {
    Timeline t;
    // Read straight from the grids: a model is gathered for every question asked of it, and
    // each tile here is on the field.
    const FieldGrids& grids = field_grids();
    for (int i = 0; i < FIELD_TILES; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const std::uint32_t mask = grids.occupancy[u];
        if (mask & OCC_WALL) t.walls.add(i);
        if (mask & OCC_SOFT_BLOCK) t.soft_blocks.add(i);
        // A pressure block of the spiral burns like fire in the danger map.
        if (grids.danger[u] >= DANGER_FIRE && !(mask & OCC_FLAME)) t.doomed.add(i);
    }
    const Tile line = sudden_death_line();
    for (int i = 0; i < FIELD_TILES; ++i) {
        const Tile at = tile_at(i);
        if ((line.column > 0 && at.column == line.column) || (line.row > 0 && at.row == line.row))
            t.doomed.add(i);
    }
    add_flames(t);
    t.flame_blasts = t.blast_count;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next) {
        if (b->removed || t.bomb_count >= MAX_TIMED_BOMBS) continue;
        const Tile at = bomb_tile(*b);
        const int tile = tile_index(at.column, at.row);
        const int lands = landing_in(*b);
        const int goes_off = fuse_left(*b, number);
        t.bombs[static_cast<std::size_t>(t.bomb_count++)] = {
            tile,          b->flame_length,
            b->bomb_owner, lands > 0 ? landing_in_fire(t, tile, lands, goes_off) : goes_off,
            NEVER,         b->pierce};
    }
    TileSet lying;
    for (int k = 0; k < t.bomb_count; ++k) lying.add(t.bombs[static_cast<std::size_t>(k)].tile);
    int k = 0;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b && k < t.bomb_count; b = b->next) {
        if (b->removed) continue;
        TimedBomb& timed = t.bombs[static_cast<std::size_t>(k++)];
        TileSet self;
        self.add(timed.tile);
        slide_on(t, *b, lying.minus(self), timed);
    }
    return t;
}

// Whether two models were gathered from the same field: then their chains and tile tables
// are the same too.
bool same_field(const Timeline& a, const Timeline& b) {
    if (!(a.walls == b.walls) || !(a.soft_blocks == b.soft_blocks) || !(a.doomed == b.doomed) ||
        a.flame_blasts != b.flame_blasts || a.bomb_count != b.bomb_count)
        return false;
    for (int k = 0; k < a.flame_blasts; ++k) {
        const Blast& x = a.blasts[static_cast<std::size_t>(k)];
        const Blast& y = b.blasts[static_cast<std::size_t>(k)];
        if (x.from != y.from || x.to != y.to || x.owner != y.owner || !(x.tiles == y.tiles))
            return false;
    }
    for (int k = 0; k < a.bomb_count; ++k) {
        const TimedBomb& x = a.bombs[static_cast<std::size_t>(k)];
        const TimedBomb& y = b.bombs[static_cast<std::size_t>(k)];
        if (x.tile != y.tile || x.range != y.range || x.owner != y.owner ||
            x.goes_off != y.goes_off || x.pierce != y.pierce)
            return false;
    }
    return true;
}

} // namespace

Timeline build_timeline(int number) {
    Timeline t = gather(number);
    settle(t);
    return t;
}

const Timeline& timeline_for(int number) {
    // One model per view (the players differ only in whose remote bombs wait). Gathering the
    // field is cheap; working out the chains is what the model keeps, for as long as the
    // field it was gathered from is exactly the same (several players asking in one frame,
    // or nothing ticking). It is never moved on by a guess at the time passed, so what it
    // hands out is always what a fresh model would be, whatever was asked before: a machine
    // that rolls back and plays frames again must choose as one that played them once.
    struct View {
        Timeline timeline;
        bool made = false;
    };
    static std::array<View, 5> views;
    View& v = views[static_cast<std::size_t>(std::clamp(number, 0, 4))];
    Timeline now = gather(number);
    if (!v.made || !same_field(now, v.timeline)) {
        settle(now);
        v.timeline = now;
        v.made = true;
    }
    return v.timeline;
}

Walker walker_of(const Entity& player) {
    const Tile at = entity_tile(player);
    return {at, 0, std::max(32 / (player.speed_level / 2 + 1), 1), player.pass_block != 0,
            player.pass_bomb != 0};
}

Survival survive(const Timeline& t, const Walker& w) {
    Survival out;
    TileSet open = MASKS.field.minus(t.walls).minus(t.doomed);
    if (!w.pass_block) open = open.minus(t.soft_blocks);
    TileSet reach;
    reach.add(tile_index(w.at.column, w.at.row));
    const auto burning = [&](int from, int to) {
        TileSet s = t.doomed;
        for (int k = 0; k < t.blast_count; ++k) {
            const Blast& b = t.blasts[static_cast<std::size_t>(k)];
            if (b.from < to + w.margin && b.to > from - w.margin) s |= b.tiles;
        }
        return s;
    };
    TileSet calm = open;
    for (int k = 0; k < t.blast_count; ++k)
        calm = calm.minus(t.blasts[static_cast<std::size_t>(k)].tiles);
    int now = w.start;
    reach = reach.minus(burning(0, now + 1));
    if (on_field(w.from.column, w.from.row) &&
        burning(0, now + 1).has(tile_index(w.from.column, w.from.row)))
        reach = {};
    out.to_calm = NEVER;
    int layer = 0;
    const int end = t.calm_from + ROOM_STEPS * w.step;
    while (reach.any() && now < end) {
        TileSet there = reach;
        there &= calm;
        if (out.to_calm == NEVER && there.any()) out.to_calm = layer;
        ++layer;
        const int next = now + w.step;
        TileSet blocked;
        if (!w.pass_bomb)
            for (int k = 0; k < t.bomb_count; ++k)
                if (t.bombs[static_cast<std::size_t>(k)].off > now)
                    blocked.add(t.bombs[static_cast<std::size_t>(k)].tile);
        TileSet grown = reach.grown();
        grown &= open;
        reach |= grown.minus(blocked);
        if (now < t.calm_from + w.step) reach = reach.minus(burning(now, next));
        now = next;
    }
    out.lasts = reach.any() ? NEVER : now;
    out.tiles = reach.count();
    out.ground = reach;
    return out;
}
