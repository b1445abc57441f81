/*
 * Checks player controls frame by frame on the WorldTest fixture, where player 1 starts on tile
 * (2,3). It covers laying bombs and the bomb limit, fuse timing, walking, the speed table and the
 * 240-frame hold limit, kicking, stopping, punching, remote detonation, stat caps and the switch
 * blast. Input goes through press, hold_keys and kit::script_set_key, and the bombs are read back
 * from LIST_BOMBS.
 */
#include "actors/bombs.h"
#include "actors/lists.h"
#include "actors/players.h"
#include "actors/queries.h"
#include "field/field.h"
#include "modes/game_state.h"
#include "tests/actors/world_fixture.h"

#include <vector>

namespace {

using Players = WorldTest;

// New bombs are appended, so the head is the oldest bomb and, in most tests, the only one.
Entity* only_bomb() {
    return entity_list(LIST_BOMBS).head;
}

TEST_F(Players, BombPressLaysOneBombOnAFreeTile) {
    Entity& p = player(1);
    p.bombs = 3;
    hold_keys({KEY_BOMB}, 10);
    // Holding Bomb for 10 frames lays only one, on player 1's tile (2,3), with owner 1 and flame
    // length 2.
    ASSERT_EQ(list_count(LIST_BOMBS), 1) << "holding Bomb lays only one";
    EXPECT_EQ(entity_tile(*only_bomb()), (Tile{2, 3}));
    EXPECT_EQ(only_bomb()->bomb_owner, 1);
    EXPECT_EQ(only_bomb()->flame_length, 2);
    run_frames(1);
    // The player is still standing on the bomb just laid, so the press lays nothing.
    press(KEY_BOMB);
    EXPECT_EQ(list_count(LIST_BOMBS), 1) << "nothing on one's own bomb";
}

TEST_F(Players, CapacityCountsBombsStillOnTheWay) {
    press(KEY_BOMB);
    Entity& p = player(1);
    put(p, 6, 5);
    // The kick is started directly and slide_dir set by hand, so after 10 frames the bomb is still
    // sliding. The press finds the limit reached, because the moving bomb still counts.
    kick_bomb(*only_bomb(), player(1));
    only_bomb()->slide_dir = DIR_RIGHT;
    run_frames(10);
    ASSERT_EQ(only_bomb()->motion, BOMB_SLIDING);
    press(KEY_BOMB);
    EXPECT_EQ(list_count(LIST_BOMBS), 1);
}

TEST_F(Players, ALaidBombExplodes181FramesLater) {
    // The player moves to (6,5) after laying, so the blast from (2,3) misses. Walls to the left
    // and above leave only the down and right arms.
    press(KEY_BOMB);
    put(player(1), 6, 5);
    run_frames(180);
    ASSERT_EQ(list_count(LIST_BOMBS), 1);
    EXPECT_EQ(only_bomb()->counter, 180);
    run_frames(1);
    EXPECT_EQ(list_count(LIST_BOMBS), 0);
    EXPECT_EQ(list_count(LIST_FLAMES), 5) << "centre, two down, two right";
    EXPECT_EQ(player(1).hp, 1);
}

TEST_F(Players, WalkingIntoAWallTurnsThePlayer) {
    // A wall is above (2,3), so the press turns the player up but leaves y at 96 and moving at 0.
    press(KEY_UP);
    EXPECT_EQ(player(1).dir, DIR_UP);
    EXPECT_EQ(player(1).y, 96);
    EXPECT_EQ(player(1).moving, 0);
}

TEST_F(Players, OddSpeedLevelsAlternateTheirStep) {
    Entity& p = player(1);
    // At speed level 3 the step alternates between 2 and 3 pixels. walk_speed(level, phase) gives
    // the step for each phase, for example level 8 in phase 1 steps 5.
    p.speed_level = 3;
    std::vector<int> steps;
    for (int i = 0; i < 4; ++i) {
        const int y = p.y;
        hold_keys({KEY_DOWN}, 1);
        steps.push_back(p.y - y);
        // Puts the key down again after each hold_keys call, so the four samples form one
        // continuous walk.
        kit::script_set_key(KEY_DOWN, true);
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(walk_speed(1, 0), 1);
    EXPECT_EQ(walk_speed(1, 1), 2);
    EXPECT_EQ(walk_speed(8, 1), 5);
}

TEST_F(Players, ADirectionHeldFor240FramesStopsUntilPressedAgain) {
    Entity& p = player(1);
    p.speed_level = 0; // one pixel a frame: 240 frames stay inside the column
    // Holding Down for 245 frames moves only 239 pixels, because movement stops once the key has
    // been held 240 frames. After one frame released, two held frames move 2 more pixels.
    hold_keys({KEY_DOWN}, 245);
    EXPECT_EQ(p.y, 96 + 239);
    run_frames(1);
    hold_keys({KEY_DOWN}, 2);
    EXPECT_EQ(p.y, 96 + 241);
}

TEST_F(Players, KickNeedsThreeFramesOfPushingInARow) {
    Entity& p = player(1);
    // Player 1 is at (3,3) with a bomb to the right. Two pushes, then a blocked push down, reset
    // the count, so two more right pushes do not kick. The third push in a row does, with
    // slide_dir right and kicker 1. The slide ends at column 13, snapped to the tile.
    p.kick = 1;
    put(p, 3, 3);
    Entity* bomb = lay_bomb(4, 3, 2);
    rebuild_occupancy();
    hold_keys({KEY_RIGHT}, 2);
    hold_keys({KEY_DOWN}, 1); // a pillar below: blocked with no bomb there, the count restarts
    hold_keys({KEY_RIGHT}, 2);
    EXPECT_EQ(bomb->motion, BOMB_RESTING);
    hold_keys({KEY_RIGHT}, 1);
    EXPECT_EQ(bomb->motion, BOMB_SLIDING);
    EXPECT_EQ(bomb->slide_dir, DIR_RIGHT);
    EXPECT_EQ(bomb->kicker, 1);
    run_frames(90);
    EXPECT_EQ(bomb->motion, BOMB_RESTING);
    EXPECT_EQ(entity_tile(*bomb), (Tile{13, 3})) << "stops in front of player 3";
    EXPECT_EQ(bomb->x, 13 * TILE_SIZE);
}

TEST_F(Players, KickButtonStopsTheOldestSlidingBomb) {
    Entity& p = player(1);
    p.kick = 1;
    put(p, 3, 3);
    // The kicked bomb slides for about ten frames before the kick button stops it. It snaps to a
    // tile short of column 8.
    Entity* bomb = lay_bomb(4, 3, 1);
    rebuild_occupancy();
    hold_keys({KEY_RIGHT}, 3);
    ASSERT_EQ(bomb->motion, BOMB_SLIDING);
    run_frames(9);
    press(KEY_KICK);
    run_frames(1);
    EXPECT_EQ(bomb->motion, BOMB_RESTING);
    EXPECT_EQ(bomb->x % TILE_SIZE, 0) << "snapped to its tile";
    EXPECT_LT(entity_tile(*bomb).column, 8);
}

TEST_F(Players, PunchThrowsTheBombAheadThreeTilesWithoutWalking) {
    Entity& p = player(1);
    p.punch = 1;
    Entity* bomb = lay_bomb(3, 3, 2);
    rebuild_occupancy();
    // The bomb at (3,3) blocks the step right, so the press turns the player without moving them.
    // The punch sets a target three tiles past the bomb, at column 6, while the player's x stays
    // where it was.
    press(KEY_RIGHT);
    ASSERT_EQ(p.dir, DIR_RIGHT);
    const int x = p.x;
    hold_keys({KEY_PUNCH}, 1);
    EXPECT_EQ(bomb->motion, BOMB_FLYING);
    EXPECT_EQ(bomb->fly_target_x, 6 * TILE_SIZE);
    EXPECT_EQ(p.x, x);
    run_frames(30);
    EXPECT_EQ(bomb->motion, BOMB_RESTING);
    EXPECT_EQ(entity_tile(*bomb), (Tile{6, 3}));
}

TEST_F(Players, RemoteBombsWaitForThePressOldestFirst) {
    Entity& p = player(1);
    p.remote = 1;
    p.bombs = 2;
    // The first bomb goes on (2,3) before the move and the second on (6,5). Remote bombs keep a
    // counter of at most 60 and do not explode over 400 frames. Holding Remote sets off only the
    // older bomb at (2,3). The one at (6,5) needs a new press.
    press(KEY_BOMB);
    put(p, 6, 5);
    run_frames(1);
    press(KEY_BOMB);
    put(p, 10, 7);
    run_frames(400);
    ASSERT_EQ(list_count(LIST_BOMBS), 2) << "remote bombs never go off by time";
    EXPECT_LE(only_bomb()->counter, 60);
    hold_keys({KEY_REMOTE}, 5);
    ASSERT_EQ(list_count(LIST_BOMBS), 1) << "one press, one bomb";
    EXPECT_EQ(entity_tile(*only_bomb()), (Tile{6, 5}));
    run_frames(1);
    press(KEY_REMOTE);
    run_frames(1);
    EXPECT_EQ(list_count(LIST_BOMBS), 0);
}

TEST_F(Players, SetPlayerStatCapsAndMirrorsTheProfile) {
    // Bombs are capped at 8 and switch charges at 5 on the player. Kick shows as 1 on the player
    // while the profile keeps the value 2. A missing player, or a stat with no player field such
    // as STAT_SCORE, reads -1.
    set_player_stat(12, 1, STAT_BOMBS);
    EXPECT_EQ(player(1).bombs, 8);
    EXPECT_EQ(profile_get(1, STAT_BOMBS), 8);
    set_player_stat(9, 1, STAT_SWITCH);
    EXPECT_EQ(player(1).switch_charges, 5);
    set_player_stat(2, 1, STAT_KICK);
    EXPECT_EQ(player(1).kick, 1);
    EXPECT_EQ(profile_get(1, STAT_KICK), 2);
    set_player_stat(3, 4, STAT_BOMBS);
    EXPECT_EQ(get_player_stat(4, STAT_BOMBS), -1) << "no player 4";
    EXPECT_EQ(get_player_stat(1, STAT_SCORE), -1);
}

TEST_F(Players, SwitchBlastsASquareOfSixtyNineFlames) {
    Entity& p = player(1);
    // From (8,8) with one charge, KEY_TARVO enters PLAYER_SWITCH, sets immune and uses the charge.
    // After 150 frames 69 switch flames owned by player 1 appear at once, and the 16 on pillars
    // carry dir 3. After 91 more frames the player is back to normal and no longer immune, with
    // invuln starting at 1.
    put(p, 8, 8);
    profile_set(1, 1, STAT_SWITCH);
    press(KEY_TARVO);
    EXPECT_EQ(p.scratch[PLAYER_STATE], PLAYER_SWITCH);
    EXPECT_TRUE(p.immune);
    EXPECT_EQ(profile_get(1, STAT_SWITCH), 0);
    run_frames(149);
    EXPECT_EQ(list_count(LIST_FLAMES), 0);
    run_frames(1);
    ASSERT_EQ(list_count(LIST_FLAMES), 69);
    int hidden = 0;
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        EXPECT_EQ(f->kind, KIND_SWITCH_FLAME);
        EXPECT_EQ(f->flame_owner, 1);
        const Tile t = entity_tile(*f);
        if (mask_at(t.column, t.row) & OCC_WALL) {
            EXPECT_EQ(f->dir, 3) << "flames on walls are hidden";
            ++hidden;
        }
    }
    EXPECT_EQ(hidden, 16) << "the pillars inside the octagon";
    EXPECT_EQ(p.hp, 1) << "immune while switching";
    run_frames(91);
    EXPECT_EQ(p.scratch[PLAYER_STATE], PLAYER_NORMAL);
    EXPECT_FALSE(p.immune);
    EXPECT_EQ(p.invuln, 1);
}

TEST_F(Players, SwitchFromACornerLaysNoFlameOffTheField) {
    profile_set(1, 1, STAT_SWITCH);
    press(KEY_TARVO);
    run_frames(150);
    // Columns -2 to 6 and rows -1 to 7 around (2, 3): only those on the field burn.
    EXPECT_EQ(list_count(LIST_FLAMES), 52);
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next)
        EXPECT_TRUE(on_field(f->x / TILE_SIZE, f->y / TILE_SIZE));
}

// The occupancy mask is last frame's: a bomb that explodes in this frame's bomb pass still
// shows on it when the player pass looks for the bomb to kick or punch.
TEST_F(Players, KickAndPunchAtABombThatHasJustExplodedFindNothing) {
    // Immunity keeps the explosion from hurting the player. Two pushes leave kick_push at 2, and
    // the fuse at FUSE_LIMIT makes the bomb explode in the same frame as the third push with Punch
    // held. Neither action takes effect, and kick_push is reset to 0.
    Entity& p = player(1);
    p.kick = p.punch = 1;
    p.immune = true;
    Entity* bomb = lay_bomb(3, 3, 2);
    rebuild_occupancy();
    hold_keys({KEY_RIGHT}, 2);
    ASSERT_EQ(p.kick_push, 2);
    bomb->counter = FUSE_LIMIT;
    kit::script_set_key(KEY_PUNCH, true);
    hold_keys({KEY_RIGHT}, 1);
    kit::script_set_key(KEY_PUNCH, false);
    EXPECT_EQ(list_count(LIST_BOMBS), 0);
    EXPECT_EQ(p.kick_push, 0);
    EXPECT_GT(list_count(LIST_FLAMES), 0);
}

} // namespace
