// The battle arena of the world tests (players 1-3, no blocks or items) with enemies placed
// by hand. Pillars stand on odd columns of even rows; rows 3, 5, ... 13 are open lanes.
#pragma once

#include "actors/entity.h"
#include "tests/actors/world_fixture.h"

class EnemyTest : public WorldTest {
  protected:
    void SetUp() override;

  public:
    // An enemy of the type on the tile, of the kind stage set-up would give it.
    Entity& spawn(int type, int column, int row);
    // Puts a player on a tile.
    void place(int number, int column, int row);
    // A centre flame of the owner on the tile, already in the occupancy mask.
    void flame_at(int column, int row, int owner);
    int score(int number);
    int count_bullets(int type);
    // Runs the enemy pass n times by itself.
    void update(int n = 1);
};
