/*
 * Checks stage set-up through the full game fixture. The helper sets the slot modes and the battle
 * arena, starts play at a world and stage, and runs 80 frames so that set-up has finished before
 * any list is read. Tests count each entity list, check where players start and which way they
 * face, which tiles stay free of soft blocks, and which items are hidden. Other tests read the
 * static layout table and the tileset choice directly.
 */
#include "actors/lists.h"
#include "app/scenes.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_layouts.h"
#include "field/stage_objects.h"
#include "field/tileset.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <map>

namespace {

class StageSetup : public GameFixture {
  protected:
    void start(int world, int stage, PerPlayer slots, int arena = 1) {
        GameState* gs = game_state();
        // Slot index n is player n. Every call here leaves index 0 at SLOT_OFF.
        gs->settings.slot_modes = slots;
        gs->settings.battle_stage = arena;
        start_play(world, stage, 1);
        // Eighty frames are enough for set-up to finish before any list is read.
        run_frames(80);
    }
    // Scans every soft block linearly and compares its tile.
    bool block_on(int c, int r) {
        for (const Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b; b = b->next)
            if (entity_tile(*b) == Tile{c, r}) return true;
        return false;
    }
};

TEST_F(StageSetup, BattleArenaHas70BlocksHiding36Items) {
    start(9, 1, {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF});
    EXPECT_EQ(list_count(LIST_FLOORS), FIELD_TILES);
    EXPECT_EQ(list_count(LIST_WALLS), 142);
    EXPECT_EQ(list_count(LIST_SOFT_BLOCKS), 70);
    std::map<int, int> hidden;
    for (const Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b; b = b->next)
        if (b->item_kind != 0) ++hidden[b->item_kind];
    // 12 + 12 + 8 + 2 + 2 = 36 blocks hide an item; the other 34 hide nothing.
    EXPECT_EQ(hidden, (std::map<int, int>{{1, 12}, {2, 12}, {3, 8}, {7, 2}, {8, 2}}));
    EXPECT_EQ(list_count(LIST_ENEMIES), 0);
    EXPECT_EQ(list_count(LIST_STAGE_OBJECTS), 0);

    ASSERT_EQ(list_count(LIST_PLAYERS), 2);
    EXPECT_EQ(entity_tile(*find_player(1)), (Tile{2, 3}));
    EXPECT_EQ(entity_tile(*find_player(2)), (Tile{14, 13}));
    EXPECT_EQ(find_player(1)->dir, DIR_DOWN);
    // Each player's start tile and its two neighbours toward the field stay free of blocks.
    for (const Tile t :
         {Tile{2, 3}, Tile{3, 3}, Tile{2, 4}, Tile{14, 13}, Tile{13, 13}, Tile{14, 12}})
        EXPECT_FALSE(block_on(t.column, t.row)) << t.column << "," << t.row;
    // Blocks are placed only where the layout code is 0, and each one also sets its occupancy bit.
    for (const Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b; b = b->next) {
        const Tile t = entity_tile(*b);
        EXPECT_EQ(layout_code(t.column, t.row), 0);
        EXPECT_TRUE(mask_at(t.column, t.row) & OCC_SOFT_BLOCK);
    }
}

TEST_F(StageSetup, TheSwiftArenaStartsEveryPlayerAtSpeedFive) {
    // Arena 6 with players 1, 2 and 4, where player 2 is computer controlled. That gives three
    // players and one COM brain.
    start(9, 1, {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_OFF, SLOT_MAN}, 6);
    ASSERT_EQ(list_count(LIST_PLAYERS), 3);
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        EXPECT_EQ(p->speed_level, 5) << p->number;
    EXPECT_EQ(profile_get(1, STAT_SPEED), 5);
    EXPECT_EQ(list_count(LIST_COM_BRAINS), 1);
    EXPECT_EQ(entity_tile(*find_player(4)), (Tile{2, 13}));
}

TEST(ArenaTileset, EachArenaDrawsWithItsWorld) {
    const int expected[] = {9, 9, 1, 2, 3, 4, 9};
    // The table is indexed by arena number; entry 0 is never read.
    for (int arena = 1; arena <= 6; ++arena)
        EXPECT_EQ(tileset_index(9, arena), expected[arena]) << arena;
    EXPECT_EQ(tileset_index(3, 1), 3) << "story worlds draw with their own";
}

TEST_F(StageSetup, StoryStageHidesItsExitAndKeepsPlayerTwosCornerOpen) {
    start(1, 1, {SLOT_OFF, SLOT_MAN, SLOT_OFF, SLOT_OFF, SLOT_OFF});
    EXPECT_EQ(current_layout_index(), 2);
    ASSERT_EQ(list_count(LIST_PLAYERS), 1);
    // invuln starts at 2 for a story player.
    EXPECT_EQ(find_player(1)->invuln, 2) << "story players start blinking";
    const Entity* exit = entity_list(LIST_STAGE_OBJECTS).head;
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->sobj_type, SOBJ_EXIT);
    EXPECT_EQ(entity_tile(*exit), (Tile{8, 8}));
    // These tiles stay free even though player 2 is not playing this stage.
    for (const Tile t : {Tile{14, 13}, Tile{13, 13}, Tile{14, 12}})
        EXPECT_FALSE(block_on(t.column, t.row));
    EXPECT_EQ(list_count(LIST_SOFT_BLOCKS), 70);
}

TEST_F(StageSetup, BossStageHasNoBlocksAndPlayersFaceUp) {
    start(1, 5, {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF});
    // Stage 5 places no soft blocks, and its two players start side by side on row 11, both facing
    // up.
    EXPECT_EQ(list_count(LIST_SOFT_BLOCKS), 0);
    ASSERT_EQ(list_count(LIST_PLAYERS), 2);
    EXPECT_EQ(entity_tile(*find_player(1)), (Tile{6, 11}));
    EXPECT_EQ(entity_tile(*find_player(2)), (Tile{10, 11}));
    EXPECT_EQ(find_player(1)->dir, DIR_UP);
}

TEST_F(StageSetup, ConveyorsComeFromTheLayout) {
    start(3, 1, {SLOT_OFF, SLOT_MAN, SLOT_OFF, SLOT_OFF, SLOT_OFF});
    // 4 + 4 + 4 + 4 conveyors and one exit.
    EXPECT_EQ(list_count(LIST_STAGE_OBJECTS), 17);
    int downward = 0;
    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next)
        if (o->sobj_type == SOBJ_CONVEYOR && o->dir == DIR_DOWN) ++downward;
    EXPECT_EQ(downward, 4);
}

TEST(StageLayouts, TableRecordsAndTheirChangedCells) {
    // Record 29 is the terminator, so the loops below check only records 0 to 28. No two of those
    // may share the same world and stage.
    EXPECT_EQ(STAGE_LAYOUTS[29].world, LAYOUT_TABLE_END);
    auto code = [](int record, int c, int r) {
        return STAGE_LAYOUTS[static_cast<std::size_t>(record)]
            .layout[static_cast<std::size_t>(r * FIELD_COLUMNS + c)];
    };
    EXPECT_EQ(code(0, 3, 4), 1) << "a pillar";
    EXPECT_EQ(code(0, 4, 4), 0);
    EXPECT_EQ(code(1, 8, 1), 11) << "a wall carrying the first enemy pair";
    EXPECT_EQ(code(1, 6, 5), 83);
    EXPECT_EQ(code(1, 10, 10), 82);
    EXPECT_EQ(code(15, 8, 7), 1) << "the wall column of world 3 stage 4";
    EXPECT_EQ(code(26, 8, 5), 74) << "the story rival's start";
    EXPECT_EQ(STAGE_LAYOUTS[28].items[4].kind, 8);
    EXPECT_EQ(STAGE_LAYOUTS[28].items[5].kind, ITEM_LIST_END);
    EXPECT_EQ(STAGE_LAYOUTS[28].enemies[0].kind, ENEMY_LIST_END);
    EXPECT_EQ(STAGE_LAYOUTS[1].enemies[3].kind, 2);
    EXPECT_EQ(STAGE_LAYOUTS[1].enemies[3].count, 1);
    for (std::size_t i = 0; i < 29; ++i)
        for (std::size_t j = i + 1; j < 29; ++j)
            EXPECT_FALSE(STAGE_LAYOUTS[i].world == STAGE_LAYOUTS[j].world &&
                         STAGE_LAYOUTS[i].stage == STAGE_LAYOUTS[j].stage)
                << i << " and " << j;
}

TEST(StageLayouts, UnknownStageKeepsTheLayoutLoaded) {
    field_reset();
    load_stage_layout(4, 3, 1);
    EXPECT_EQ(current_layout_index(), 19);
    EXPECT_EQ(layout_code(0, 0), 11);
    // An unknown world and stage leave record 19 and its codes in place instead of clearing them.
    load_stage_layout(7, 7, 7);
    EXPECT_EQ(current_layout_index(), 19);
    EXPECT_EQ(layout_code(0, 0), 11);
    EXPECT_EQ(layout_code(8, 8), CODE_EXIT_LOW);
}

} // namespace
