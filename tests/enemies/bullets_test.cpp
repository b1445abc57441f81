/*
 * Tests enemy bullets: the type table, wall and flame collisions, range, lifetime, and the hit
 * tests for beams and round bullets. spawn_bullet is given a type, a start position in pixels, a
 * heading in radians (0 points right, PI left), a shape, further arguments and a range. fly()
 * advances only the bullet pass, so enemies and players stay still while bullets move. The beam
 * and round-bullet hit tests use bare entities with no fixture, placing a body's top-left 16
 * pixels before its centre.
 */
#include "actors/items.h"
#include "actors/lists.h"
#include "app/assets.h"
#include "enemies/bullets.h"
#include "enemies/enemies.h"
#include "field/field.h"
#include "field/stage.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/field/standard_field.h"

#include <numbers>

namespace {

using Bullets = EnemyTest;

constexpr double PI = std::numbers::pi;

double centre(int tile) {
    // Pixel coordinate 16 past the tile's top-left edge, used as the tile's centre.
    return tile * TILE_SIZE + 16.0;
}

void fly(int frames) {
    for (int i = 0; i < frames; ++i) update_bullets();
}

TEST(BulletTypes, EveryRowMatchesItsSpriteSheet) {
    // Rows are indexed by id, and each row's size must equal the frame size of its sprite sheet.
    for (int id = 0; id < BULLET_TYPE_COUNT; ++id) {
        EXPECT_EQ(BULLET_TYPES[id].id, id);
        EXPECT_EQ(BULLET_TYPES[id].width, BULLET_SHEET_FILES[static_cast<std::size_t>(id)].frame_w);
        EXPECT_EQ(BULLET_TYPES[id].height,
                  BULLET_SHEET_FILES[static_cast<std::size_t>(id)].frame_h);
    }
}

// From the centre of (2, 5) toward the wall column 1: the spear is in the wall tile after 6
// frames and gone the frame after; a spark flies on.
TEST_F(Bullets, ASpearStopsAtAWallWhileASparkPassesOver) {
    Entity* spear = spawn_bullet(BULLET_SPEAR, centre(2), centre(5), PI, SHAPE_ROUND, 0, 544, true);
    ASSERT_NE(spear, nullptr);
    fly(6);
    EXPECT_EQ(count_bullets(BULLET_SPEAR), 1);
    fly(1);
    EXPECT_EQ(count_bullets(BULLET_SPEAR), 0);
    spawn_bullet(BULLET_SPARK, centre(2), centre(5), PI, SHAPE_ROUND, 0, 544, true);
    fly(40);
    EXPECT_EQ(count_bullets(BULLET_SPARK), 1);
}

TEST_F(Bullets, ASnowballBuriesABombUnderASoftBlock) {
    Entity& bomb = *put_bomb(5, 5, 0, 2);
    rebuild_occupancy();
    // Heads right from (4, 5) with a range of 96. After 6 frames the bomb at (5, 5) must be
    // replaced by one soft block with no item on that tile.
    spawn_bullet(BULLET_SNOWBALL, centre(4), centre(5), 0.0, SHAPE_ROUND, 0, 96, true);
    fly(6);
    EXPECT_TRUE(bomb.removed);
    ASSERT_EQ(list_count(LIST_SOFT_BLOCKS), 1);
    const Entity& block = *entity_list(LIST_SOFT_BLOCKS).head;
    EXPECT_EQ(entity_tile(block), (Tile{5, 5}));
    EXPECT_EQ(block.item_kind, ITEM_NONE);
    run_frames(200);
    EXPECT_EQ(list_count(LIST_FLAMES), 0) << "the buried bomb never explodes";
}

TEST_F(Bullets, AFireballBurstsOnABlockAndItsItemWithoutHurtingEither) {
    Entity& block = *create_soft_block(5, 5);
    Entity& item = *create_item(ITEM_FIRE, 5, 5);
    // invuln is zeroed so the item's survival cannot come from that counter.
    item.invuln = 0;
    rebuild_occupancy();
    spawn_bullet(BULLET_FIREBALL, centre(4), centre(5), 0.0, SHAPE_ROUND, 0, 544, true);
    fly(7);
    EXPECT_EQ(count_bullets(BULLET_FIREBALL), 0);
    // The fireball must be gone after 7 frames, with both the block and the item still at hp 1.
    EXPECT_EQ(block.hp, 1);
    EXPECT_EQ(item.hp, 1);
}

TEST_F(Bullets, AFireballBurnsALoneSoftBlock) {
    Entity& block = *create_soft_block(5, 5);
    rebuild_occupancy();
    spawn_bullet(BULLET_FIREBALL, centre(4), centre(5), 0.0, SHAPE_ROUND, 0, 544, true);
    fly(7);
    EXPECT_EQ(count_bullets(BULLET_FIREBALL), 0);
    // With no item under it, the same hit must burn the block to hp 0.
    EXPECT_EQ(block.hp, 0);
}

TEST_F(Bullets, ARoundBulletLeavesTheScreenPastItsLastPixel) {
    struct Case {
        double start;
        bool stays;
    };
    // A spark moving right must be gone after one frame when it starts at x 542.5, and still
    // present when it starts at 542.0.
    for (const Case c : {Case{542.5, false}, Case{542.0, true}}) {
        list_free(LIST_BULLETS);
        spawn_bullet(BULLET_SPARK, c.start, centre(5), 0.0, SHAPE_ROUND, 0, 544, true);
        fly(1);
        EXPECT_EQ(count_bullets(BULLET_SPARK) == 1, c.stays) << c.start;
    }
}

TEST_F(Bullets, ABubbleComesToRestShortOfItsRange) {
    Entity& bubble =
        *spawn_bullet(BULLET_BUBBLE, centre(8), centre(7), 0.0, SHAPE_ROUND, 0, 32, false);
    fly(40);
    const double resting = bubble.fx;
    fly(20);
    EXPECT_EQ(count_bullets(BULLET_BUBBLE), 1);
    EXPECT_EQ(bubble.fx, resting);
    EXPECT_LT(bubble.travelled, 32);
    EXPECT_GE(bubble.travelled, 30);
}

TEST_F(Bullets, AFreezeCrystalGrowsOnItsFrame180AndMeltsAfter300) {
    Entity& crystal =
        *spawn_bullet(BULLET_FREEZE_CRYSTAL, centre(3), centre(4), 0.0, SHAPE_ROUND, 0, 544, true);
    // The radius must be 13 through frame 179, then 40 with scale 1.0 on frame 180. The crystal
    // must be present after 300 frames and gone after 301.
    fly(179);
    EXPECT_EQ(crystal.radius, 13);
    fly(1);
    EXPECT_EQ(crystal.radius, 40);
    EXPECT_EQ(crystal.scale, 1.0);
    fly(120);
    EXPECT_EQ(count_bullets(BULLET_FREEZE_CRYSTAL), 1);
    fly(1);
    EXPECT_EQ(count_bullets(BULLET_FREEZE_CRYSTAL), 0);
}

TEST_F(Bullets, ASpearIsBurntByFlamesAndAnImmuneSparkIsNot) {
    spawn_bullet(BULLET_SPEAR, centre(8), centre(7), 0.0, SHAPE_ROUND, 0, 544, false);
    spawn_bullet(BULLET_SPARK, centre(8), centre(7), 0.0, SHAPE_ROUND, 0, 544, true);
    // Both bullets sit on the flame tile; the spear must be gone after one frame while the spark
    // remains.
    set_bits(8, 7, OCC_FLAME);
    fly(1);
    EXPECT_EQ(count_bullets(BULLET_SPEAR), 0);
    EXPECT_EQ(count_bullets(BULLET_SPARK), 1);
}

// A laser hanging down from (200, 200): its hit rectangle spans x 187..213, y 216..344.
TEST(Beams, HitsInsideTheRectangleAndWithinEightPixelsOfIt) {
    Entity beam;
    beam.type = BULLET_LASER;
    beam.shape = SHAPE_BEAM;
    beam.width = 32;
    beam.height = 160;
    beam.beam_scale = 0.8;
    beam.pivot_x = beam.tip_x = 200;
    beam.pivot_y = beam.tip_y = 200;
    beam.heading = PI / 2;
    // Builds the beam's hit geometry from its width, height, scale, pivot, tip and a heading of PI
    // / 2.
    update_beam_quads(beam);
    struct Case {
        int cx;
        int cy;
        bool hit;
    };
    // The centre 219 is 6 past the right edge at 213 and hits, while 222 is 9 past and misses. 210
    // is 6 above the top at 216 and hits, while 205 is 11 above and misses. (218, 349) is 5 past
    // the corner both ways, about 7.1 pixels diagonally, and hits.
    for (const Case c :
         {Case{200, 280, true}, Case{219, 280, true}, Case{222, 280, false}, Case{200, 210, true},
          Case{200, 205, false}, Case{218, 349, true}, Case{200, 100, false}}) {
        Entity body;
        body.x = c.cx - 16;
        body.y = c.cy - 16;
        EXPECT_EQ(beam_hits(body, beam), c.hit) << c.cx << "," << c.cy;
        // The damage must agree with the hit test: 1 on a hit, 0 otherwise.
        EXPECT_EQ(bullet_damage_to(beam, body), c.hit ? 1 : 0);
    }
}

TEST(RoundBullets, HitAPlayerWhoseCentreIsCloserThanRadiusPlusEight) {
    Entity spark;
    spark.type = BULLET_SPARK;
    spark.radius = 8;
    spark.fx = 100;
    spark.fy = 100;
    Entity body;
    // The threshold is radius 8 plus 8, which is 16. A body centre 15 pixels away must be hit, and
    // one 16 away must not.
    body.x = 100 + 15 - 16;
    body.y = 100 - 16;
    EXPECT_EQ(bullet_damage_to(spark, body), 1);
    body.x = 100 + 16 - 16;
    EXPECT_EQ(bullet_damage_to(spark, body), 0);
    // A dead spark must do no damage, even at zero distance.
    spark.dead = true;
    body.x = 100 - 16;
    EXPECT_EQ(bullet_damage_to(spark, body), 0);
}

} // namespace
