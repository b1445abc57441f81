/*
 * Gives enemy tests a cleared arena on top of WorldTest. The enemy, bullet and shot-pattern lists
 * are emptied, and all players are parked at (14, 13). spawn() and flame_at() rebuild the
 * occupancy mask right away, so the next pass sees what they added. update() runs only the enemy
 * pass, unlike the fixture's whole-frame run_frames().
 */
#include "tests/enemies/enemy_fixture.h"

#include "actors/flames.h"
#include "actors/lists.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "modes/game_state.h"

void EnemyTest::SetUp() {
    WorldTest::SetUp();
    list_free(LIST_ENEMIES);
    list_free(LIST_BULLETS);
    list_free(LIST_SHOT_PATTERNS);
    // The players wait together in the far corner unless a test moves them.
    for (int n = 1; n <= 3; ++n) place(n, 14, 13);
}

Entity& EnemyTest::spawn(int type, int column, int row) {
    // Types below FIRST_GIMMICK_TYPE become KIND_ENEMY; gimmick types become KIND_ENEMY_OBJECT.
    const int kind = type < FIRST_GIMMICK_TYPE ? KIND_ENEMY : KIND_ENEMY_OBJECT;
    // spawn_enemy takes the row before the column.
    Entity* e = spawn_enemy(row, column, type, kind);
    EXPECT_NE(e, nullptr);
    rebuild_occupancy();
    return *e;
}

void EnemyTest::place(int number, int column, int row) {
    put(player(number), column, row);
}

void EnemyTest::flame_at(int column, int row, int owner) {
    // An upward centre flame carrying the owner, who is the player the engine tests expect to be
    // credited for kills.
    create_flame(column, row, DIR_UP, FLAME_ROW_CENTRE, owner, true, KIND_FLAME);
    rebuild_occupancy();
}

int EnemyTest::score(int number) {
    return profile_get(number, STAT_SCORE);
}

int EnemyTest::count_bullets(int type) {
    int n = 0;
    // Walks the bullet list and counts the entries of the given type.
    for (const Entity* b = entity_list(LIST_BULLETS).head; b; b = b->next)
        if (b->type == type) ++n;
    return n;
}

void EnemyTest::update(int n) {
    for (int i = 0; i < n; ++i) update_enemies();
}
