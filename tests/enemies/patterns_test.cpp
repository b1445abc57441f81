/*
 * Checks the shot-pattern programs by starting one on a spawned enemy and calling
 * run_shot_patterns by hand, then counting bullets and the entries left in LIST_SHOT_PATTERNS.
 * Each test sets the owner's facing, starts a pattern at a pixel origin and runs it a set number
 * of calls. A pattern counts as finished once its list entry is gone. Bullet positions and
 * headings are read in list order, so the order in which a pattern appends its bullets matters. A
 * last test checks the bounds of the pattern lookup table.
 */
#include "actors/lists.h"
#include "actors/shot_patterns.h"
#include "enemies/behaviours.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "tests/enemies/enemy_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Patterns = EnemyTest;

// Headings are compared in radians: facing right gives 0 and facing left gives PI.
constexpr double PI = std::numbers::pi;

// Copies the bullet list from head to tail, so a test can index bullets in the order they were
// appended.
std::vector<const Entity*> bullets() {
    std::vector<const Entity*> out;
    for (const Entity* b = entity_list(LIST_BULLETS).head; b; b = b->next) out.push_back(b);
    return out;
}

// A turret that never acts by itself here: patterns are started and run by hand.
Entity& owner_facing(EnemyTest& t, int dir) {
    // The spawn tile has no effect on where bullets appear, because each pattern fires from the
    // pixel origin passed to start_shot_pattern; only dir is read as the firing direction.
    Entity& e = t.spawn(ENEMY_BLOCK_REVIVER, 8, 7);
    e.dir = dir;
    return e;
}

TEST_F(Patterns, ASnowStreamFiresSixteenSnowballsAndEnds) {
    Entity& snowman = owner_facing(*this, DIR_LEFT);
    start_shot_pattern(PATTERN_SNOW_STREAM, snowman, 200, 200);
    // The first 150 calls leave 15 snowballs and the pattern still listed. Call 151 fires the
    // sixteenth snowball and removes the pattern.
    for (int i = 0; i < 150; ++i) run_shot_patterns();
    EXPECT_EQ(count_bullets(BULLET_SNOWBALL), 15);
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 1);
    run_shot_patterns();
    EXPECT_EQ(count_bullets(BULLET_SNOWBALL), 16);
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 0);
    for (const Entity* b : bullets()) EXPECT_DOUBLE_EQ(b->heading, PI);
}

// The merman's cross ends after one call, so its slot is already free when the stream starts. The
// merman's death must not cut the stream short: the stream gets 1 + 150 = 151 calls in all and
// still reaches 16 snowballs.
TEST_F(Patterns, OneEnemysDeathLeavesAnotherEnemysStreamRunning) {
    Entity& merman = owner_facing(*this, DIR_DOWN);
    Entity& snowman = owner_facing(*this, DIR_LEFT);
    start_shot_pattern(PATTERN_SPARK_CROSS, merman, 200, 200);
    run_shot_patterns();
    ASSERT_EQ(list_count(LIST_SHOT_PATTERNS), 0) << "the merman's cross has finished";
    start_shot_pattern(PATTERN_SNOW_STREAM, snowman, 300, 200);
    run_shot_patterns();
    merman.hp = 0;
    // update() processes the zero-hp enemy while the snowman's pattern is still running.
    update();
    for (int i = 0; i < 150; ++i) run_shot_patterns();
    EXPECT_EQ(count_bullets(BULLET_SNOWBALL), 16) << "the merman's stale slot stopped the stream";
}

TEST_F(Patterns, ATornadoRowFacingRightFliesThreeAbreast) {
    Entity& wind = owner_facing(*this, DIR_RIGHT);
    start_shot_pattern(PATTERN_TORNADO_ROW, wind, 200, 200);
    run_shot_patterns();
    const auto row = bullets();
    ASSERT_EQ(row.size(), 3u);
    // For a right-facing owner at (200, 200): one tornado 32 px ahead, then one 32 px above the
    // origin and one 32 px below it. The comparison is exact.
    const double expected[3][2] = {{232, 200}, {200, 168}, {200, 232}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row[i]->fx, expected[i][0]);
        EXPECT_EQ(row[i]->fy, expected[i][1]);
        EXPECT_EQ(row[i]->heading, 0.0);
    }
}

TEST_F(Patterns, ACrystalFanFacingRightSpreadsAcrossNinetyDegrees) {
    Entity& witch = owner_facing(*this, DIR_RIGHT);
    start_shot_pattern(PATTERN_CRYSTAL_FAN, witch, 200, 200);
    run_shot_patterns();
    const auto fan = bullets();
    ASSERT_EQ(fan.size(), 3u);
    // The headings of -45, 0 and +45 degrees are kept in [0, 2*PI), so the first reads as 7*PI/4.
    EXPECT_DOUBLE_EQ(fan[0]->heading, 7 * PI / 4);
    EXPECT_DOUBLE_EQ(fan[1]->heading, 0.0);
    EXPECT_DOUBLE_EQ(fan[2]->heading, PI / 4);
    for (const Entity* b : fan) {
        EXPECT_EQ(b->scale, 0.0);
        EXPECT_EQ(b->radius, 13);
    }
}

TEST_F(Patterns, AMagmaCrossFiresThreeVolleysAndEndsOnItsTwentySixthCall) {
    Entity& golem = owner_facing(*this, DIR_DOWN);
    start_shot_pattern(PATTERN_MAGMA_CROSS, golem, 200, 200);
    // Twelve fireballs exist after 25 calls while the pattern is still listed; the 26th call
    // removes it.
    for (int i = 0; i < 25; ++i) run_shot_patterns();
    EXPECT_EQ(count_bullets(BULLET_FIREBALL), 12);
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 1);
    run_shot_patterns();
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 0);
}

TEST_F(Patterns, ABubbleFanFiresFiveVolleysOfFive) {
    Entity& leviathan = owner_facing(*this, DIR_DOWN);
    start_shot_pattern(PATTERN_BUBBLE_FAN, leviathan, 200, 200);
    // No bubble exists in the first 30 calls. After 30 + 155 = 185 calls, all 25 have fired and
    // the pattern is gone.
    for (int i = 0; i < 30; ++i) run_shot_patterns();
    EXPECT_EQ(count_bullets(BULLET_BUBBLE), 0);
    for (int i = 0; i < 31 * 5; ++i) run_shot_patterns();
    EXPECT_EQ(count_bullets(BULLET_BUBBLE), 25);
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 0);
    for (const Entity* b : bullets()) {
        EXPECT_GE(b->range, 32);
        EXPECT_LE(b->range, 288);
        EXPECT_FALSE(b->immune);
    }
}

TEST_F(Patterns, ACrystalFreezeRisesOverWallsOnlyAndCountsTenCalls) {
    Entity& witch = owner_facing(*this, DIR_DOWN);
    start_shot_pattern(PATTERN_CRYSTAL_FREEZE, witch, 200, 200);
    // Ten calls make ten crystals and end the pattern. Each crystal's tile comes from its pixel
    // position divided by TILE_SIZE, and the loop checks that the tile carries OCC_WALL and lies
    // within columns 2-14 and rows 3-13.
    for (int i = 0; i < 10; ++i) run_shot_patterns();
    EXPECT_EQ(list_count(LIST_SHOT_PATTERNS), 0);
    const auto crystals = bullets();
    EXPECT_EQ(crystals.size(), 10u);
    for (const Entity* b : crystals) {
        const int c = static_cast<int>(b->fx) / TILE_SIZE;
        const int r = static_cast<int>(b->fy) / TILE_SIZE;
        EXPECT_TRUE(mask_at(c, r) & OCC_WALL) << c << "," << r;
        EXPECT_GE(c, 2);
        EXPECT_LE(c, 14);
        EXPECT_GE(r, 3);
        EXPECT_LE(r, 13);
    }
}

TEST(ShotPatternTable, UnknownPatternsHaveNoProgram) {
    // Both ends just outside the range return nullptr, and every id from 0 to PATTERN_COUNT - 1
    // must have a program.
    EXPECT_EQ(shot_pattern_function(-1), nullptr);
    EXPECT_EQ(shot_pattern_function(PATTERN_COUNT), nullptr);
    for (int p = 0; p < PATTERN_COUNT; ++p) EXPECT_NE(shot_pattern_function(p), nullptr) << p;
}

} // namespace
