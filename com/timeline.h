// The computer players' model of time: when each tile burns and until when a bomb blocks it,
// with every chain of bombs worked out in order, and how much ground a player can still reach
// and stand on once every blast is over.
#pragma once

#include "field/field.h"

#include <array>
#include <cstdint>

struct Entity;

// A set of tiles: bit tile_index(column, row) of four words.
struct TileSet {
    std::array<std::uint64_t, 4> words{};

    void add(int i) { words[static_cast<std::size_t>(i >> 6)] |= std::uint64_t{1} << (i & 63); }
    bool has(int i) const { return (words[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1U; }
    bool any() const { return (words[0] | words[1] | words[2] | words[3]) != 0; }
    int count() const;
    TileSet& operator|=(const TileSet& o);
    TileSet& operator&=(const TileSet& o);
    TileSet minus(const TileSet& o) const;
    // The set with every tile beside one of its tiles added.
    TileSet grown() const;
    bool operator==(const TileSet&) const = default;
};

// A frame later than any blast reaches.
constexpr int NEVER = 1 << 14;

// A bomb as the model sees it: where it lies and the frame from now it goes off (NEVER for a
// remote bomb of the player the model is made for, which goes off only when it says so).
struct TimedBomb {
    int tile = 0;
    int range = 0;
    int owner = 0;
    int goes_off = NEVER;
    // The frame it goes off once the chains are worked out.
    int off = NEVER;
    bool pierce = false;
};

// Tiles burning from one frame until (not including) another.
struct Blast {
    int from = 0;
    int to = 0;
    int owner = 0;
    TileSet tiles;
};

constexpr int MAX_TIMED_BOMBS = 40;
constexpr int MAX_BLASTS = MAX_TIMED_BOMBS + 8;

struct Timeline {
    std::array<TimedBomb, MAX_TIMED_BOMBS> bombs{};
    int bomb_count = 0;
    std::array<Blast, MAX_BLASTS> blasts{};
    int blast_count = 0;
    // The first blasts are the flames burning now, which no change of the bombs alters.
    int flame_blasts = 0;
    // For each tile: the first frame it burns and the frame its last burning ends (NEVER and 0
    // for a tile no blast reaches), and the frame until which a bomb on it blocks the way.
    std::array<std::int16_t, FIELD_TILES> burn_from{};
    std::array<std::int16_t, FIELD_TILES> burn_to{};
    std::array<std::int16_t, FIELD_TILES> blocked_until{};
    // Ground no player stands on: walls, and soft blocks unless a player walks through them.
    TileSet walls;
    TileSet soft_blocks;
    // Tiles that never turn safe: the line of the closing spiral and its blocks.
    TileSet doomed;
    // The frame the last blast is over.
    int calm_from = 0;
};

// The model for a player: every bomb by its fuse, a bomb the fire has reached going off within
// a few frames, an opponent's remote bomb going off now and the player's own never by itself.
// Made once per frame for each view and shared by every computer player with that view.
const Timeline& timeline_for(int number);
// The same model made afresh from the field.
Timeline build_timeline(int number);
// Works out the chains of the bombs in order and fills in the blasts and the tile tables;
// called again after a bomb is added to or moved on the model.
void settle(Timeline& t);
// Adds a bomb to the model and settles it again; false when the model is full.
bool add_timed_bomb(Timeline& t, const TimedBomb& bomb);

// Who walks and how: the tile and the frame from which it stands there, frames per step and
// what it walks through.
struct Walker {
    Tile at{};
    int start = 0;
    int step = 16;
    bool pass_block = false;
    bool pass_bomb = false;
    // Frames it keeps off each blast either side of its own: the model counts whole tiles,
    // the game a body half on one tile and half on the next.
    int margin = 3;
    // The tile it leaves to stand on the first one, which must not burn before it is off.
    Tile from{-1, -1};
};
Walker walker_of(const Entity& player);

struct Survival {
    // Tiles the walker can be on once every blast is over (and a few steps beyond), 0 when
    // every way is lost.
    int tiles = 0;
    // The frame up to which some way still held.
    int lasts = 0;
    // Steps to the nearest tile no blast reaches (NEVER for none in time).
    int to_calm = 0;
    TileSet ground;
};
Survival survive(const Timeline& t, const Walker& w);
