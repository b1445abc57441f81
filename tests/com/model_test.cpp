// The computer players' model of time: when each tile burns and until when a bomb blocks it,
// and the ground a player can still stand on once every blast is over.
#include "actors/bombs.h"
#include "actors/flames.h"
#include "actors/lists.h"
#include "com/timeline.h"
#include "tests/com/com_fixture.h"

namespace {

using ModelTest = ComTest;

int at(Tile t) {
    return tile_index(t.column, t.row);
}

int burns_from(const Timeline& t, Tile tile) {
    return t.burn_from[static_cast<std::size_t>(at(tile))];
}

Walker walker_at(Tile tile, int start = 0) {
    return {tile, start, 16, false, false};
}

// A bomb about to go off sets off a bomb with a full fuse in its blast six frames later: the
// second blast is timed by the first, not by its own fuse. The player beside both blasts
// lives by waiting, and dies stepping into the first arm.
TEST_F(ModelTest, AChainIsTimedByTheBombThatSetsItOff) {
    put(player(1), 2, 8);
    add_bomb(4, 7, 175, 2, 1);
    add_bomb(6, 7, 0, 3, 2);
    const Timeline& t = timeline_for(1);
    struct Case {
        const char* name;
        Tile tile;
        int from;
        int to;
    };
    constexpr int FIRST = 6;
    constexpr int SECOND = FIRST + 6;
    const Case cases[] = {
        {"the first bomb, in both blasts", {4, 7}, FIRST, SECOND + FLAME_LIFETIME},
        {"the first arm only", {2, 7}, FIRST, FIRST + FLAME_LIFETIME},
        {"the second bomb, in the first arm", {6, 7}, FIRST, SECOND + FLAME_LIFETIME},
        {"the second arm only", {9, 7}, SECOND, SECOND + FLAME_LIFETIME},
        {"down the second bomb's column", {6, 10}, SECOND, SECOND + FLAME_LIFETIME},
        {"the player's tile", {2, 8}, NEVER, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(burns_from(t, c.tile), c.from) << c.name;
        EXPECT_EQ(t.burn_to[static_cast<std::size_t>(at(c.tile))], c.to) << c.name;
    }
    EXPECT_EQ(t.blocked_until[static_cast<std::size_t>(at({6, 7}))], SECOND);
    EXPECT_GT(survive(t, walker_at({2, 8})).tiles, 0) << "waiting lives";
    EXPECT_EQ(survive(t, walker_at({2, 7}, 8)).tiles, 0) << "a step into the first arm";
}

// A bomb punched onto flames still burning where it lands goes off as it lands, whatever its
// fuse: the model times its blast as the game does, and so does a bomb landing on calm ground
// by its fuse.
TEST_F(ModelTest, ABombLandingInFlamesGoesOffAsItLands) {
    for (const bool flames : {true, false}) {
        clear_field();
        list_free(LIST_FLAMES);
        put(player(1), 2, 13);
        if (flames) create_flame(7, 7, DIR_NONE, 0, 2, true, KIND_FLAME);
        Entity* bomb = add_bomb(4, 7, 0, 2, 2);
        bomb->motion = BOMB_FLYING;
        bomb->fly_dir = DIR_RIGHT;
        bomb->fly_origin_x = bomb->x;
        bomb->fly_origin_y = bomb->y;
        bomb->fly_target_x = 7 * TILE_SIZE;
        bomb->fly_target_y = bomb->y;
        rebuild();
        const Tile arm{9, 7};
        const int predicted = burns_from(timeline_for(1), arm);
        int frames = 0;
        while (frames < FUSE_LIMIT + 10 && !(mask_at(arm.column, arm.row) & OCC_FLAME)) {
            run_frames(1);
            ++frames;
        }
        EXPECT_EQ(predicted < FLAME_LIFETIME, flames) << predicted;
        EXPECT_NEAR(frames, predicted, 2) << (flames ? "landing in flames" : "on calm ground");
    }
}

// A kicked bomb goes off where its slide has taken it: at the soft block or the player that
// stops it when its fuse is long, on its way when its fuse runs out first, and as it enters
// flames in its path. The model times the blast on a tile beside the game's blast as the game
// does.
TEST_F(ModelTest, AKickedBombGoesOffWhereItsSlideTakesIt) {
    struct Case {
        const char* name;
        int fuse;
        Tile flame;
        Tile blocker;
        Tile beside;
    };
    const Case cases[] = {
        {"stopped by the block", 0, {-1, -1}, {14, 13}, {10, 9}},
        {"stopped by a player", 0, {-1, -1}, {9, 7}, {8, 9}},
        {"fuse out on the way", FUSE_LIMIT - 32, {-1, -1}, {14, 13}, {6, 9}},
        {"into flames on the way", 0, {4, 7}, {14, 13}, {4, 9}},
    };
    for (const Case& c : cases) {
        clear_field();
        list_free(LIST_FLAMES);
        put(player(1), 2, 13);
        put(player(2), c.blocker.column, c.blocker.row);
        add_soft_block(11, 7);
        if (c.flame.column >= 0)
            create_flame(c.flame.column, c.flame.row, DIR_NONE, 0, 2, true, KIND_FLAME);
        Entity* bomb = add_bomb(2, 7, c.fuse, 2, 2);
        bomb->motion = BOMB_SLIDING;
        bomb->slide_dir = DIR_RIGHT;
        rebuild();
        const int predicted = burns_from(timeline_for(1), c.beside);
        int frames = 0;
        while (frames < FUSE_LIMIT + 10 && !(mask_at(c.beside.column, c.beside.row) & OCC_FLAME)) {
            run_frames(1);
            ++frames;
        }
        EXPECT_LT(frames, FUSE_LIMIT + 10) << c.name << ": the game's blast reaches the tile";
        EXPECT_NEAR(frames, predicted, 2) << c.name;
    }
}

// A remote bomb goes off now for every player but its owner, for whom it only blocks the way.
TEST_F(ModelTest, ARemoteBombGoesOffNowExceptForItsOwner) {
    player(2).remote = 1;
    put(player(1), 8, 9);
    add_bomb(8, 7, 10, 2, 2);
    const Tile arm{8, 9};
    EXPECT_EQ(burns_from(timeline_for(1), arm), 1);
    const Timeline& own = timeline_for(2);
    EXPECT_EQ(burns_from(own, arm), NEVER);
    EXPECT_EQ(own.blocked_until[static_cast<std::size_t>(at({8, 7}))], NEVER);
    EXPECT_EQ(survive(timeline_for(1), walker_at(arm)).tiles, 0);
}

// Flames burning now burn from now until they die away; the model moves on in time and takes
// in a bomb as soon as it is laid.
TEST_F(ModelTest, TheModelMovesOnInTimeAndTakesInABombLaid) {
    add_bomb(8, 7, 100, 1, 2);
    add_bomb(12, 11, 180, 1, 2);
    run_frames(1);
    const Timeline first = timeline_for(1);
    EXPECT_EQ(burns_from(first, {12, 11}), 0) << "burning";
    EXPECT_EQ(first.burn_to[static_cast<std::size_t>(at({12, 11}))], FLAME_LIFETIME - 1);
    const int fuse = burns_from(first, {8, 7});
    run_frames(5);
    const Timeline& later = timeline_for(1);
    EXPECT_EQ(burns_from(later, {8, 7}), fuse - 5);
    EXPECT_EQ(later.burn_to[static_cast<std::size_t>(at({12, 11}))], FLAME_LIFETIME - 6);
    EXPECT_EQ(burns_from(later, {4, 5}), NEVER);
    add_bomb(4, 5, 0, 1, 2);
    EXPECT_LT(burns_from(timeline_for(1), {4, 5}), NEVER);
}

// A new round may bring as many soft blocks as the last one left, elsewhere: the model is made
// again from the ground as it lies, not kept from the last round.
TEST_F(ModelTest, TheModelIsMadeAgainWhenTheBlocksLieElsewhere) {
    Entity* block = add_soft_block(6, 5);
    EXPECT_TRUE(timeline_for(1).soft_blocks.has(at({6, 5})));
    list_remove(LIST_SOFT_BLOCKS, block);
    add_soft_block(8, 9);
    const Timeline& t = timeline_for(1);
    EXPECT_FALSE(t.soft_blocks.has(at({6, 5})));
    EXPECT_TRUE(t.soft_blocks.has(at({8, 9})));
}

// The ground left to a player standing on its own fresh bomb, on each spot of the table.
TEST_F(ModelTest, TheGroundLeftAfterABombOnTheSpot) {
    for (const BombSpot& c : BOMB_SPOTS) {
        SetUp();
        lay_out(c);
        add_bomb(c.own.column, c.own.row, 0, 2, 1);
        Timeline t = timeline_for(1);
        if (on_field(c.other_bomb.column, c.other_bomb.row)) {
            ASSERT_TRUE(add_timed_bomb(t, {at(c.other_bomb), 2, 2, FUSE_LIMIT, NEVER, false}));
        }
        EXPECT_EQ(survive(t, walker_at(c.own)).tiles > 0, c.way_out) << c.name;
        TearDown();
    }
}

TEST_F(ModelTest, TileSetsGrowByTheTilesBeside) {
    struct Case {
        Tile tile;
        int grown;
    };
    for (const Case c :
         {Case{{6, 5}, 5}, Case{{0, 0}, 3}, Case{{16, 14}, 3}, Case{{0, 7}, 4}, Case{{4, 14}, 4}}) {
        TileSet s;
        s.add(at(c.tile));
        EXPECT_EQ(s.grown().count(), c.grown) << c.tile.column << "," << c.tile.row;
    }
}

} // namespace
