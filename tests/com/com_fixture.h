// A battle arena in the run state with player 1 a computer player and player 2 a human far
// away, no soft blocks or items; the grids are rebuilt after every change, so the computer
// player's operations can be called directly or whole frames run.
#pragma once

#include "actors/entity.h"
#include "field/field.h"
#include "tests/support/game_fixture.h"

#include <array>

// Whether the player's action is latched for the next frame, and clearing every latch.
bool latched(int number, int action);
void clear_latches();

// A spot where player 1 lays a bomb of range 2 in a small position, and whether the ground
// left to it once the blast is over holds a way out.
struct BombSpot {
    const char* name;
    Tile own;
    // Soft blocks around it; off the field for none.
    std::array<Tile, 3> blocks;
    // A fresh bomb of range 2 an opponent lays at the same time; off the field for none.
    Tile other_bomb;
    bool way_out;
};
// In the open and in a corridor there is a way out, in a sealed corner pocket none; from a
// corner with one way out, none once an opponent's bomb closes that way, some with a bomb
// elsewhere.
extern const std::array<BombSpot, 6> BOMB_SPOTS;

class ComTest : public GameFixture {
  protected:
    void SetUp() override;
    Entity& player(int number);
    ComBrain& brain(int number);
    // Moves an entity onto a tile's origin.
    void put(Entity& e, int column, int row);
    Entity* add_soft_block(int column, int row);
    // Puts player 1 on the spot and lays the soft blocks around it.
    void lay_out(const BombSpot& spot);
    Entity* add_item(int column, int row);
    // A resting bomb of a player with a fuse counter and flame length.
    Entity* add_bomb(int column, int row, int fuse, int flame_length, int owner = 0);
    void remove_wall(int column, int row);
    // Overrides a danger value after the rebuild (the next rebuild forgets it).
    void set_danger(int column, int row, int value);
    // The tile of a floor entity the searches returned, or (-1, -1) for none.
    static Tile tile_of(const Entity* floor);
    void rebuild();
    // Takes away soft blocks, bombs and items and empties player 1's queue and bomb request.
    void clear_field();
};
