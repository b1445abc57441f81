/*
 * Tests boss behaviour by spawning a boss and presetting its scratch state, jump timer or hit
 * points to reach the step under test. Each test then runs enemy passes and checks state,
 * immunity, contact damage, position and the last shot pattern started. last_pattern() reads the
 * tail of the shot-pattern list, and tests that need it clear that list first.
 */
#include "actors/lists.h"
#include "enemies/behaviours.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "field/stage.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/field/standard_field.h"

namespace {

using Bosses = EnemyTest;

const Entity* last_pattern() {
    // Callers compare this with nullptr before dereferencing it.
    return entity_list(LIST_SHOT_PATTERNS).tail;
}

TEST_F(Bosses, TheWindSpiritSwitchesToTheTornadoStarAtTwoHitPoints) {
    struct Case {
        int hp;
        int pattern;
        int recovery;
    };
    // At 3 hp the spirit must start the tornado row and recover for 60; at 2 hp it must start the
    // star and recover for 90.
    for (const Case c : {Case{3, PATTERN_TORNADO_ROW, 60}, Case{2, PATTERN_TORNADO_STAR, 90}}) {
        list_free(LIST_SHOT_PATTERNS);
        Entity& wind = spawn(ENEMY_WIND, 8, 7);
        wind.hp = c.hp;
        wind.scratch[SC_STATE] = 1;
        wind.scratch[SC_WAIT] = 60;
        // A timer of 61 against a wait of 60 means one pass must fire the attack and move to state
        // 2.
        wind.scratch[SC_TIMER] = 61;
        update();
        ASSERT_NE(last_pattern(), nullptr);
        EXPECT_EQ(last_pattern()->pattern_index, c.pattern);
        EXPECT_EQ(wind.scratch[SC_STATE], 2);
        EXPECT_EQ(wind.scratch[SC_WAIT], c.recovery);
    }
}

// Player 1 straight above the golem: a pillar right next to it stops the charge, open floor
// or a soft block does not.
TEST_F(Bosses, TheGolemChargesUnlessALoneWallStandsNextToIt) {
    struct Case {
        int column;
        bool block;
        bool charges;
    };
    // The golem is at (c, 5) and player 1 at (c, 3). Tile (3, 4) is a pillar, since it is an odd
    // column on an even row, while (4, 4) is open floor, or a soft block in the third case.
    for (const Case c : {Case{3, false, false}, Case{4, false, true}, Case{4, true, true}}) {
        list_free(LIST_ENEMIES);
        list_free(LIST_SOFT_BLOCKS);
        place(1, c.column, 3);
        if (c.block) create_soft_block(c.column, 4);
        Entity& golem = spawn(ENEMY_GOLEM, c.column, 5);
        update();
        EXPECT_EQ(golem.scratch[SC_STATE] == 1, c.charges) << "column " << c.column;
        if (!c.charges) continue;
        // A charging golem must be immune.
        EXPECT_TRUE(golem.immune);
        // After 123 more passes the charge must have reached state 2, and any soft block in its
        // path must be at hp 0.
        update(123);
        EXPECT_EQ(golem.scratch[SC_STATE], 2);
        if (c.block) {
            EXPECT_EQ(entity_list(LIST_SOFT_BLOCKS).head->hp, 0) << "burnt by the charge";
        }
    }
}

TEST_F(Bosses, TheGolemCannotBeHurtOrHurtInMidAir) {
    Entity& golem = spawn(ENEMY_GOLEM, 8, 7);
    // A jump timer of 301 must send the golem into state 4 within one pass.
    golem.scratch[SC_JUMP_TIMER] = 301;
    update();
    EXPECT_EQ(golem.scratch[SC_STATE], 4);
    // After 100 passes it must be in the air: immune, above row 7 and dealing no contact damage.
    // After 141 more it must be back on row 7, hurting on contact again and having started the
    // magma cross.
    update(100);
    EXPECT_TRUE(golem.immune);
    EXPECT_EQ(golem.contact_damage, 0);
    EXPECT_LT(golem.y, 7 * TILE_SIZE);
    update(141);
    EXPECT_EQ(golem.y, 7 * TILE_SIZE) << "lands where it took off";
    EXPECT_FALSE(golem.immune);
    EXPECT_EQ(golem.contact_damage, 1);
    EXPECT_EQ(last_pattern()->pattern_index, PATTERN_MAGMA_CROSS);
}

TEST_F(Bosses, TheWitchCannotBeHurtWhileFlying) {
    Entity& witch = spawn(ENEMY_WITCH, 8, 7);
    for (int i = 0; i < 20; ++i) {
        update();
        const Tile t = entity_tile(witch);
        // A flame bit is set on the witch's current tile each pass before contacts are checked,
        // yet its hit points must stay at 7.
        set_bits(t.column, t.row, OCC_FLAME);
        check_enemy_contacts();
    }
    EXPECT_EQ(witch.hp, 7);
}

TEST_F(Bosses, ASwimmingLeviathanBouncesOffItsBoxAndEndsUnturned) {
    Entity& leviathan = spawn(ENEMY_LEVIATHAN, 14, 7);
    leviathan.scratch[SC_STATE] = 1;
    leviathan.scratch[SC_WAIT] = 600;
    // During a 600-pass swim it must stay inside x 64 to 448 and y 96 to 416, with 5 pixels of
    // slack on each side. One pass more returns it to state 0 with angle 0.
    for (int i = 0; i < 601; ++i) {
        update();
        EXPECT_GE(leviathan.x, 64 - 5);
        EXPECT_LE(leviathan.x, 448 + 5);
        EXPECT_GE(leviathan.y, 96 - 5);
        EXPECT_LE(leviathan.y, 416 + 5);
    }
    update();
    EXPECT_EQ(leviathan.scratch[SC_STATE], 0);
    EXPECT_EQ(leviathan.angle, 0.0);
}

} // namespace
