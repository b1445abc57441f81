/*
 * Checks how fire hurts players: a heart lost per hit followed by a 180-frame invulnerable window,
 * the dying delay before removal, immunity and invulnerability, and which switch blasts harm whom
 * depending on scene and slot mode. It also checks that the last fighters can be made immune and
 * then freed. Most tests step frames on the WorldTest fixture. The switch test calls
 * players_meet_fire() directly so only the damage check runs.
 */
#include "actors/damage.h"
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/players.h"
#include "actors/queries.h"
#include "app/scenes.h"
#include "field/field.h"
#include "modes/game_state.h"
#include "tests/actors/world_fixture.h"

namespace {

using Damage = WorldTest;

// Puts a centre flame of the given kind and owner on the player's current tile. The kind lets
// tests choose ordinary or switch flames.
void flame_under(const Entity& p, int kind, int owner) {
    const Tile t = entity_tile(p);
    create_flame(t.column, t.row, DIR_UP, FLAME_ROW_CENTRE, owner, true, kind);
}

// The first hit takes hp from 3 to 2 and starts invuln at 1 with a limit of 180. For the next
// FLAME_LIFETIME frames the same fire finds the player but does nothing. Once 180 frames have
// passed invuln is back to 0, and a new flame takes the next heart. The third hit leaves 0 and
// records the flame kind as death_cause.
TEST_F(Damage, AHeartIsLostThenTheSameFlameCannotHurtAgain) {
    Entity& p = player(1);
    p.hp = 3;
    flame_under(p, KIND_FLAME, 2);
    run_frames(1);
    EXPECT_EQ(p.hp, 2);
    EXPECT_EQ(p.invuln, 1);
    EXPECT_EQ(p.invuln_limit, 180);
    run_frames(FLAME_LIFETIME);
    EXPECT_EQ(p.hp, 2);
    run_frames(180 - FLAME_LIFETIME);
    EXPECT_EQ(p.invuln, 0) << "blinking ends after 180 frames";
    flame_under(p, KIND_FLAME, 2);
    run_frames(1);
    EXPECT_EQ(p.hp, 1);
    run_frames(181);
    flame_under(p, KIND_FLAME, 2);
    run_frames(1);
    EXPECT_EQ(p.hp, 0) << "the third hit";
    EXPECT_EQ(p.death_cause, KIND_FLAME);
}

// At hp 0 the player already drops out of count_fighters(), but still counts as a SLOT_MAN slot.
// Counting the hit frame, the player is still listed after PLAYER_DYING_TIME frames and gone one
// frame later.
TEST_F(Damage, ADyingPlayerIsRemovedAfter120Frames) {
    Entity& p = player(2);
    flame_under(p, KIND_FLAME, 1);
    run_frames(1);
    ASSERT_EQ(p.hp, 0);
    EXPECT_EQ(count_fighters(), 2);
    EXPECT_EQ(count_players_with_mode(SLOT_MAN), 3) << "the dying player is still listed";
    run_frames(PLAYER_DYING_TIME - 1);
    EXPECT_NE(find_player(2), nullptr);
    run_frames(1);
    EXPECT_EQ(find_player(2), nullptr);
}

TEST_F(Damage, ImmuneAndInvulnerablePlayersTakeNoHarm) {
    // Either a set immune flag or a non-zero invuln counter is enough to block the flame.
    player(1).immune = true;
    player(2).invuln = 5;
    flame_under(player(1), KIND_FLAME, 0);
    flame_under(player(2), KIND_FLAME, 0);
    run_frames(1);
    EXPECT_EQ(player(1).hp, 1);
    EXPECT_EQ(player(2).hp, 1);
}

TEST_F(Damage, AHumansSwitchBlastSparesPlayersOnlyInStoryMode) {
    flame_under(player(2), KIND_SWITCH_FLAME, 1);
    // The new flame has to be on the occupancy grid before players_meet_fire() reads it, because
    // no frame runs in between.
    rebuild_occupancy();
    game_state()->scene = SCENE_STORY;
    // Player 1 owns the flame and is SLOT_MAN in SCENE_STORY, so player 2 is spared. Making the
    // owner SLOT_RIVAL makes the same flame hurt.
    players_meet_fire();
    EXPECT_EQ(player(2).hp, 1);
    player(1).slot_mode = SLOT_RIVAL;
    players_meet_fire();
    EXPECT_EQ(player(2).hp, 0) << "the rival's blast hurts";
    EXPECT_EQ(player(2).death_cause, KIND_SWITCH_FLAME);
    game_state()->scene = SCENE_BATTLE;
    player(1).slot_mode = SLOT_MAN;
    flame_under(player(1), KIND_SWITCH_FLAME, 1);
    rebuild_occupancy();
    // In SCENE_BATTLE the switch flame takes the owner's own last heart.
    players_meet_fire();
    EXPECT_EQ(player(1).hp, 0) << "in battle even its owner";
}

TEST_F(Damage, TheLastFightersCanBeMadeImmune) {
    make_players_immune();
    flame_under(player(1), KIND_FLAME, 0);
    run_frames(1);
    EXPECT_EQ(player(1).hp, 1);
    // free_fighters() empties LIST_PLAYERS, and the fighter count follows it to 0.
    free_fighters();
    EXPECT_EQ(list_count(LIST_PLAYERS), 0);
    EXPECT_EQ(count_fighters(), 0);
}

} // namespace
