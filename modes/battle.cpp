/*
 * Runs a battle match one frame at a time as a state machine on gs.scene_state. battle_handler
 * first lets common_handler_step handle the shared opening states; a non-negative result from it
 * ends the frame. The intro schedules sudden death and starts the clock. The run state then waits
 * until at most one MAN or COM player is left, or until clock_tick sets the time-up state. The
 * win, draw and time-up states all pass through a fade into the next state, which either opens the
 * result scene or leaves for another round.
 */
#include "modes/battle.h"

#include "actors/lists.h"
#include "actors/queries.h"
#include "app/events.h"
#include "app/scenes.h"
#include "field/sudden_death.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "ui/menu.h"
#include "ui/texts.h"

#include <algorithm>

namespace {

constexpr int HURRY_UP_LEAD = 3600; // the spiral starts with one minute left

void round_message(TextId text, int lifetime, std::initializer_list<std::string_view> values = {}) {
    add_text(make_message(text, -1, 240 - 60, 60, 0xFFFFFF, 0x000000, lifetime, values));
}

// The lowest-numbered player standing with a heart left, or 0.
int round_winner() {
    for (int n = 1; n <= 4; ++n) {
        const Entity* p = find_player(n);
        if (p && p->hp >= 1) return n;
    }
    return 0;
}

int match_winner(const GameSettings& s) {
    for (int n = 1; n <= 4; ++n)
        if (s.wins[static_cast<std::size_t>(n)] >= s.win_count) return n;
    return 0;
}

// Closes play the same way clock_tick does for the time-up, so the pause menu cannot open over the
// round's end.
void end_round(GameState& gs, int next_state) {
    menu_suspend();
    input_disable_all();
    gs.scene_state = next_state;
}

void battle_intro(GameState& gs) {
    // The delay is the time limit less the one-minute lead: the default 10800 gives 7200. Limits
    // under 3600 clamp to 0, so the unsigned cast never sees a negative value.
    schedule_event(static_cast<unsigned>(std::max(gs.settings.time_limit - HURRY_UP_LEAD, 0)),
                   start_sudden_death);
    clock_start();
}

void run_round(GameState& gs) {
    if (count_fighters() == 1) make_players_immune();
    // One MAN or COM player left wins the round and none is a draw; with two or more, the run
    // state goes on.
    const int present = count_players_with_mode(SLOT_MAN) + count_players_with_mode(SLOT_COM);
    if (present == 1)
        end_round(gs, BATTLE_STATE_WIN);
    else if (present <= 0)
        end_round(gs, BATTLE_STATE_DRAW);
}

} // namespace

int battle_handler(GameState& gs) {
    const int common = common_handler_step(gs, battle_intro);
    if (common >= 0) return common;
    switch (gs.scene_state) {
    case SCENE_STATE_RUN:
        run_round(gs);
        // Returns 0 only on a frame that is still running; a state change made this frame returns
        // 1.
        return gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
    case BATTLE_STATE_WIN:
        // Wins are indexed by player number. A win state with nobody holding a heart gives
        // round_winner 0, and no win is credited.
        if (const int winner = round_winner()) ++gs.settings.wins[static_cast<std::size_t>(winner)];
        start_wait(240);
        gs.scene_state = BATTLE_STATE_ROUND_FADE;
        return 1;
    case BATTLE_STATE_DRAW:
        round_message(T_DRAW, 300);
        start_wait(60);
        gs.scene_state = BATTLE_STATE_ROUND_FADE;
        return 1;
    // clock_tick sets this state (13) when the clock runs out, so a battle shares it with story
    // play.
    case STORY_STATE_TIME_UP:
        round_message(T_TIME_OUT, 300);
        stop_music(music_for(gs.world, gs.stage));
        start_wait(330);
        gs.scene_state = BATTLE_STATE_ROUND_FADE;
        return 1;
    case BATTLE_STATE_ROUND_FADE:
        input_disable_all();
        start_fade_out();
        start_wait(70);
        gs.scene_state = BATTLE_STATE_NEXT;
        return 1;
    case BATTLE_STATE_NEXT: {
        // Wins live in settings, which roster_rebuild leaves alone, so the tally carries into the
        // next round.
        const bool over = match_winner(gs.settings) != 0;
        free_fighters();
        roster_rebuild();
        if (over)
            change_scene(SCENE_BATTLE_RESULT);
        else
            gs.scene_state = SCENE_STATE_LEAVE;
        return 1;
    }
    default:
        return 1;
    }
}

int battle_result_handler(GameState& gs) {
    if (gs.scene_state == SCENE_STATE_FADE_IN) {
        // The message is queued while the scene is still fading in, before the common step moves
        // the state on; lifetime -1 is passed so it stays up.
        round_message(T_PLAYER_WINS, -1, {std::to_string(match_winner(gs.settings))});
    }
    const int common = common_handler_step(gs, nullptr);
    if (common >= 0) return common;
    return gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
}
