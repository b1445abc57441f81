/*
 * Checks how bombs and flames behave: the cross that explode() lays, how long flames live and
 * which overlapping piece shows, fire setting off other bombs, punched flights that wrap and
 * bounce, landings that stun, and a bomb with no owner that never times out. The explode cases run
 * on a standard field rebuilt for each case, with soft blocks and bombs marked only as occupancy
 * bits. The remaining tests use the WorldTest fixture and step whole frames. Flames are read back
 * as sorted tuples, so the checks do not depend on list order.
 */
#include "actors/bombs.h"
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/players.h"
#include "actors/queries.h"
#include "app/assets.h"
#include "field/field.h"
#include "field/stage.h"
#include "tests/actors/world_fixture.h"
#include "tests/field/standard_field.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using Flame = std::tuple<int, int, int, int>; // column, row, sprite row, direction

// Collects every flame in LIST_FLAMES as (column, row, f->dir, f->flame_dir) and sorts the tuples.
// The sprite row is kept in dir. Because the result is compared whole with EXPECT_EQ, each
// expected table must also be sorted by column, then row, then sprite row.
std::vector<Flame> flames_on_field() {
    std::vector<Flame> out;
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next)
        out.emplace_back(f->x / TILE_SIZE, f->y / TILE_SIZE, f->dir, f->flame_dir);
    std::sort(out.begin(), out.end());
    return out;
}

// One explode() scenario. blocks and bombs only set occupancy bits, so explode() must read the
// grid and not entity lists. expected is the sorted flame list.
struct ExplodeCase {
    const char* what;
    Tile source;
    int length;
    bool pierce;
    std::vector<Tile> blocks;
    std::vector<Tile> bombs;
    std::vector<Flame> expected;
};

// Short names keep the expected tables to one line per flame.
constexpr int E = FLAME_ROW_END, M = FLAME_ROW_MIDDLE, C = FLAME_ROW_CENTRE, H = FLAME_ROW_HIDDEN;

// A full arm ends in E. An arm cut short by a wall keeps M to its last tile, as in the left arm of
// case 2: columns 3 and 2, then the wall at column 1. A soft block or bomb gets an H flame and
// stops the arm. In case 2 the block at (5,5) ends the right arm at distance 1. Pierce carries on
// through blocks, so (5,5) and (6,5) are hidden and (7,5) is the end, but it still stops on a
// bomb, as at (4,7). The centre always has DIR_UP.
TEST(Explode, CrossesStopAtWallsBlocksAndBombs) {
    const ExplodeCase cases[] = {
        {"length 2 beside the left wall",
         {2, 5},
         2,
         false,
         {},
         {},
         {{2, 3, E, DIR_UP},
          {2, 4, M, DIR_UP},
          {2, 5, C, DIR_UP},
          {2, 6, M, DIR_DOWN},
          {2, 7, E, DIR_DOWN},
          {3, 5, M, DIR_RIGHT},
          {4, 5, E, DIR_RIGHT}}},
        {"a soft block at distance 1 stops the flame on it",
         {4, 5},
         3,
         false,
         {{5, 5}},
         {},
         {{2, 5, M, DIR_LEFT},
          {3, 5, M, DIR_LEFT},
          {4, 3, M, DIR_UP},
          {4, 4, M, DIR_UP},
          {4, 5, C, DIR_UP},
          {4, 6, M, DIR_DOWN},
          {4, 7, M, DIR_DOWN},
          {4, 8, E, DIR_DOWN},
          {5, 5, H, DIR_RIGHT}}},
        {"pierce goes through soft blocks",
         {4, 5},
         3,
         true,
         {{5, 5}, {6, 5}},
         {},
         {{2, 5, M, DIR_LEFT},
          {3, 5, M, DIR_LEFT},
          {4, 3, M, DIR_UP},
          {4, 4, M, DIR_UP},
          {4, 5, C, DIR_UP},
          {4, 6, M, DIR_DOWN},
          {4, 7, M, DIR_DOWN},
          {4, 8, E, DIR_DOWN},
          {5, 5, H, DIR_RIGHT},
          {6, 5, H, DIR_RIGHT},
          {7, 5, E, DIR_RIGHT}}},
        {"another bomb stops the flame on it even with pierce",
         {4, 5},
         3,
         true,
         {},
         {{4, 7}},
         {{2, 5, M, DIR_LEFT},
          {3, 5, M, DIR_LEFT},
          {4, 3, M, DIR_UP},
          {4, 4, M, DIR_UP},
          {4, 5, C, DIR_UP},
          {4, 6, M, DIR_DOWN},
          {4, 7, H, DIR_DOWN},
          {5, 5, M, DIR_RIGHT},
          {6, 5, M, DIR_RIGHT},
          {7, 5, E, DIR_RIGHT}}},
    };
    // The field is rebuilt on each pass so the previous case's block and bomb bits do not stay
    // behind.
    for (const ExplodeCase& c : cases) {
        build_standard_field();
        for (const Tile& t : c.blocks) set_bits(t.column, t.row, OCC_SOFT_BLOCK);
        for (const Tile& t : c.bombs) set_bits(t.column, t.row, OCC_BOMB);
        // The bomb is a local Entity that is not appended to LIST_BOMBS. x and y are the pixel
        // corner of its tile.
        Entity source;
        source.kind = KIND_BOMB;
        source.x = c.source.column * TILE_SIZE;
        source.y = c.source.row * TILE_SIZE;
        source.flame_length = c.length;
        source.pierce = c.pierce;
        // Owner 3 is checked afterwards on every flame the explosion creates.
        source.bomb_owner = 3;
        explode(source);
        EXPECT_EQ(flames_on_field(), c.expected) << c.what;
        for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next)
            EXPECT_EQ(f->flame_owner, 3) << c.what;
    }
}

using Bombs = WorldTest;

TEST_F(Bombs, FlamesBurnForFortyPassesAndOnlyTheOldestOfAnOverlapShows) {
    // The fire atlas frame that an overlapped piece must switch to. The ASSERT makes sure the
    // asset is loaded, so the image comparisons below mean something.
    const int overlap_frame = assets().fire[0][12];
    ASSERT_NE(overlap_frame, kit::INVALID);
    // Three flames share tile (4,5). The middle piece is created first, then an end piece and a
    // centre piece with a different owner.
    create_flame(4, 5, DIR_UP, FLAME_ROW_MIDDLE, 1, true, KIND_FLAME);
    create_flame(4, 5, DIR_LEFT, FLAME_ROW_END, 2, true, KIND_FLAME);
    create_flame(4, 5, DIR_UP, FLAME_ROW_CENTRE, 2, true, KIND_FLAME);
    update_flames();
    const Entity* older = entity_list(LIST_FLAMES).head;
    const Entity* overlap = older->next;
    const Entity* centre = overlap->next;
    EXPECT_EQ(overlap->image, overlap_frame);
    EXPECT_NE(older->image, overlap->image);
    EXPECT_NE(centre->image, overlap->image) << "a centre piece always shows";
    // Together with the first update this makes FLAME_LIFETIME - 1 passes, and all three flames
    // are still alive. The next pass removes them all at once.
    for (int i = 1; i < FLAME_LIFETIME - 1; ++i) update_flames();
    EXPECT_EQ(list_count(LIST_FLAMES), 3);
    update_flames();
    EXPECT_EQ(list_count(LIST_FLAMES), 0);
}

TEST_F(Bombs, FireSetsABombOffSixFramesLater) {
    // The counter is set to 19 first so the test shows that fire replaces the counter with
    // FIRE_IGNITION rather than adding to it or leaving it alone.
    Entity* bomb = lay_bomb(4, 5, 2);
    bomb->counter = 19;
    create_flame(4, 5, DIR_UP, FLAME_ROW_CENTRE, 0, true, KIND_FLAME);
    run_frames(1);
    EXPECT_EQ(bomb->counter, FIRE_IGNITION);
    // The counter is set to FIRE_IGNITION in frame 1. The bomb still exists after frame 6 and is
    // gone after frame 7.
    run_frames(5);
    EXPECT_EQ(list_count(LIST_BOMBS), 1);
    run_frames(1);
    EXPECT_EQ(list_count(LIST_BOMBS), 0);
}

// One punch: the start tile, the thrower's facing and the tile where the bomb should come to rest.
struct FlightCase {
    const char* what;
    Tile from;
    int dir;
    Tile lands;
};

// A punch carries the bomb three tiles, for example from (2,5) down to (2,8). A flight that leaves
// the field comes back in on the opposite side. Landing on a blocker carries the bomb one tile
// further, so from (4,6) the pillar at (7,6) sends it to (8,6).
TEST_F(Bombs, PunchedBombsBounceOnBlockersAndWrapAtTheEdge) {
    const FlightCase cases[] = {
        {"three tiles to a free tile", {2, 5}, DIR_DOWN, {2, 8}},
        {"up from row 4 over the top edge to row 13", {2, 4}, DIR_UP, {2, 13}},
        {"right over the edge, past the left walls", {12, 5}, DIR_RIGHT, {2, 5}},
        {"left from column 4 round to column 14", {4, 9}, DIR_LEFT, {14, 9}},
        {"onto a pillar: one tile further", {4, 6}, DIR_RIGHT, {8, 6}},
    };
    for (const FlightCase& c : cases) {
        // Emptying the bomb list between cases means the only bomb is the one laid for this case.
        list_free(LIST_BOMBS);
        Entity* bomb = lay_bomb(c.from.column, c.from.row, 2);
        Entity thrower;
        thrower.dir = c.dir;
        punch_bomb(*bomb, thrower);
        int highest = 0;
        // Runs at most 60 frames, which bounds a flight that never lands. While fly_dir is set it
        // records the largest offset of the drawn position from the origin on the axis across the
        // flight: x for vertical throws and y for horizontal ones.
        for (int i = 0; i < 60 && bomb->motion == BOMB_FLYING; ++i) {
            run_frames(1);
            if (bomb->fly_dir != DIR_NONE) {
                const bool vertical = c.dir == DIR_UP || c.dir == DIR_DOWN;
                highest = std::max(highest, vertical ? bomb->fly_origin_x - bomb->fly_draw_x
                                                     : bomb->fly_origin_y - bomb->fly_draw_y);
            }
        }
        // One extra frame after the flight ends lets the bomb settle before its state is checked.
        run_frames(1);
        EXPECT_EQ(bomb->motion, BOMB_RESTING) << c.what;
        EXPECT_EQ(entity_tile(*bomb), c.lands) << c.what;
        // Both remainders must be zero, meaning the bomb sits exactly on the tile grid on both
        // axes.
        EXPECT_EQ(bomb->x % TILE_SIZE + bomb->y % TILE_SIZE, 0) << c.what;
        const bool vertical = c.dir == DIR_UP || c.dir == DIR_DOWN;
        // The arc peaks 8 pixels above the line for vertical throws and 16 for horizontal ones.
        EXPECT_EQ(highest, vertical ? 8 : 16) << c.what << ": the arc's height";
    }
}

TEST_F(Bombs, APunchedBombLandingOnAPlayerStunsWithoutHurting) {
    // Thrown right from (11,3), the bomb's flight ends on player 3.
    Entity* bomb = lay_bomb(11, 3, 2);
    Entity thrower;
    thrower.dir = DIR_RIGHT;
    punch_bomb(*bomb, thrower);
    Entity& target = player(3);
    // Frames are stepped one at a time, at most 30, stopping on the frame the stun begins, so the
    // STUN_TIME count below starts there.
    for (int i = 0; i < 30 && target.scratch[PLAYER_STATE] == PLAYER_NORMAL; ++i) run_frames(1);
    EXPECT_EQ(target.scratch[PLAYER_STATE], PLAYER_STUNNED);
    EXPECT_EQ(target.hp, 1);
    // The player is still stunned after STUN_TIME more frames and back to normal one frame later.
    run_frames(STUN_TIME);
    EXPECT_EQ(target.scratch[PLAYER_STATE], PLAYER_STUNNED);
    run_frames(1);
    EXPECT_EQ(target.scratch[PLAYER_STATE], PLAYER_NORMAL);
}

TEST_F(Bombs, AnOwnerlessBombCyclesItsFuseUntilFireReachesIt) {
    // This bomb has owner 4, so no player detonates it by remote. After 500 frames it still
    // exists, and its counter stays within REMOTE_FUSE_CYCLE instead of reaching a fuse limit.
    Entity* bomb = lay_bomb(6, 5, 4);
    run_frames(500);
    EXPECT_EQ(list_count(LIST_BOMBS), 1);
    EXPECT_LE(bomb->counter, REMOTE_FUSE_CYCLE);
}

} // namespace
