// A battle arena in the run state with three human players and no soft blocks or items, run
// through whole frames of the real loop.
#pragma once

#include "actors/entity.h"
#include "tests/support/game_fixture.h"

// Player 1's default keys.
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;
constexpr int KEY_BOMB = 44;
constexpr int KEY_PUNCH = 45;
constexpr int KEY_KICK = 46;
constexpr int KEY_TARVO = 42;
constexpr int KEY_REMOTE = 47;

class WorldTest : public GameFixture {
  protected:
    void SetUp() override;
    Entity& player(int number);
    // Moves an entity onto a tile's origin and rebuilds the occupancy mask.
    void put(Entity& e, int column, int row);
    // Holds a key of player 1 for one frame.
    void press(int key) { hold_keys({key}, 1); }
};
