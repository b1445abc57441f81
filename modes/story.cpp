// The story play scene: a stage's start, its run with joining players, clears, misses and
// time-ups, and the choice of the next stage.
#include "modes/story.h"

#include "actors/lists.h"
#include "actors/players.h"
#include "actors/queries.h"
#include "app/assets.h"
#include "app/scenes.h"
#include "enemies/enemies.h"
#include "field/stage_layouts.h"
#include "input/input.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "ui/menu.h"
#include "ui/texts.h"

#include <algorithm>

namespace {

constexpr int LAST_NORMAL_WORLD = 3;     // worlds after which the next world follows
constexpr int LAST_FIVE_STAGE_WORLD = 4; // world 5 has a sixth stage
constexpr int STAGES_PER_WORLD = 5;
constexpr int LAST_STORY_WORLD = 5; // the layout table's world 9 is the battle arena

// Whether the all-down sound has played since a character last stood.
bool g_miss_sound_played = false;

int lives_of(int number) {
    return profile_get(number, STAT_LIVES);
}

// The big centred message of a stage: start, clear and time-up.
void stage_message(TextId text, std::initializer_list<std::string_view> values = {}) {
    add_text(make_message(text, -1, -1, 60, 0xFFFFFF, 0x000000, 300, values));
}

void freeze_play(GameState& gs, int next_state) {
    menu_suspend();
    input_disable_all();
    gs.scene_state = next_state;
}

// An absent player that presses the bomb action joins the running stage, paying one of its
// own lives or, when it has none, one of its partner's. While the pause menu is open the
// press belongs to the menu.
void join_on_bomb(int number, int partner) {
    if (find_player(number) || menu_is_open() || input_held(number, ACTION_BOMB) != 1) return;
    if (lives_of(number) > 0) {
        profile_set(lives_of(number) - 1, number, STAT_LIVES);
    } else if (lives_of(partner) > 0) {
        profile_set(lives_of(partner) - 1, partner, STAT_LIVES);
        profile_set(0, number, STAT_LIVES);
    } else {
        return; // nobody has a life to pay with
    }
    join_player(number);
}

bool boss_stage_won() {
    return count_live_enemies() == 0 && count_players_with_mode(SLOT_RIVAL) == 0;
}

void run_stage(GameState& gs) {
    const bool all_down = count_fighters() == 0;
    if (all_down) {
        menu_suspend();
        input_disable_all();
        stop_music(music_for(gs.world, gs.stage));
    }
    if (count_players_with_mode(SLOT_MAN) == 0) {
        freeze_play(gs, STORY_STATE_MISS);
    } else if ((gs.stage == 5 || gs.stage == 6) && boss_stage_won() && !all_down) {
        freeze_play(gs, STORY_STATE_CLEAR);
        make_players_immune();
    } else if (!all_down) {
        join_on_bomb(1, 2);
        join_on_bomb(2, 1);
    }
}

void lose_a_life() {
    for (int n = 1; n <= 2; ++n)
        if (PlayerProfile* p = find_profile(n)) p->lives = std::max(p->lives - 1, -1);
}

// Every surviving human carries one more switch charge into the next world.
void reward_switch_charges() {
    for (int n = 1; n <= 2; ++n) {
        PlayerProfile* p = find_profile(n);
        const Entity* e = find_player(n);
        if (p && e && e->hp > 0) ++p->switch_charges;
    }
}

// The fifth stage ends worlds 1-4; any stage with nothing after it ends its world too (the
// hidden stage of world 1, the last stage of world 5).
bool world_finished(int world, int next) {
    return (world <= LAST_FIVE_STAGE_WORLD && next == STAGES_PER_WORLD + 1) ||
           !story_stage_exists(world, next);
}

void advance_stage(GameState& gs) {
    const int next = gs.stage + 1;
    if (!world_finished(gs.world, next)) {
        gs.stage = next;
    } else if (gs.world >= 1 && gs.world <= LAST_NORMAL_WORLD) {
        ++gs.world;
        gs.stage = 1;
        reward_switch_charges();
    } else {
        change_scene(SCENE_CONGRATULATIONS);
        return;
    }
    gs.variant = 1;
    gs.scene_state = SCENE_STATE_LEAVE;
}

void retry_stage(GameState& gs) {
    const bool out = lives_of(1) < 0 && lives_of(2) < 0;
    free_fighters();
    if (out) {
        gs.continue_world = gs.world;
        gs.continue_stage = gs.stage;
        gs.continue_variant = gs.variant;
        change_scene(SCENE_GAME_OVER);
    } else {
        gs.scene_state = SCENE_STATE_LEAVE;
    }
}

void story_step(GameState& gs) {
    switch (gs.scene_state) {
    case SCENE_STATE_INTRO: {
        stage_message(T_STAGE_START, {std::to_string(gs.world), std::to_string(gs.stage)});
        play_se(SE_STAGE_START);
        start_wait(360);
        gs.scene_state = STORY_STATE_START;
        break;
    }
    case STORY_STATE_START:
        g_miss_sound_played = false;
        clock_start();
        play_music(music_for(gs.world, gs.stage));
        menu_resume();
        input_enable_all();
        gs.scene_state = SCENE_STATE_RUN;
        break;
    case SCENE_STATE_RUN:
        run_stage(gs);
        break;
    case STORY_STATE_CLEAR:
        stage_message(T_STAGE_CLEAR);
        stop_music(music_for(gs.world, gs.stage));
        play_se(SE_STAGE_CLEAR);
        add_time_bonus();
        start_wait(330);
        gs.scene_state = STORY_STATE_CLEAR_FADE;
        break;
    case STORY_STATE_CLEAR_FADE:
    case STORY_STATE_FAIL_FADE:
        start_fade_out();
        start_wait(70);
        gs.scene_state =
            gs.scene_state == STORY_STATE_CLEAR_FADE ? STORY_STATE_ADVANCE : STORY_STATE_RETRY;
        break;
    case STORY_STATE_ADVANCE:
        advance_stage(gs);
        break;
    case STORY_STATE_MISS:
        lose_a_life();
        start_wait(60);
        gs.scene_state = STORY_STATE_FAIL_FADE;
        break;
    case STORY_STATE_TIME_UP:
        stage_message(T_TIME_OUT);
        stop_music(music_for(gs.world, gs.stage));
        lose_a_life();
        start_wait(330);
        gs.scene_state = STORY_STATE_FAIL_FADE;
        break;
    case STORY_STATE_RETRY:
        retry_stage(gs);
        break;
    default:
        break;
    }
}

} // namespace

int story_handler(GameState& gs) {
    if (gs.scene_state == SCENE_STATE_FADE_IN) return common_handler_step(gs, nullptr);
    const bool running = gs.scene_state == SCENE_STATE_RUN;
    story_step(gs);
    return running && gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
}

void story_all_down_sound() {
    const GameState* gs = game_state();
    if (!gs || gs->clock_state != 2 || gs->scene != SCENE_STORY ||
        gs->scene_state != SCENE_STATE_RUN)
        return;
    if (count_fighters() > 0) {
        g_miss_sound_played = false;
    } else if (!g_miss_sound_played) {
        play_se(SE_MISS);
        g_miss_sound_played = true;
    }
}

void add_time_bonus() {
    GameState* gs = game_state();
    if (!gs) return;
    const int bonus = static_cast<int>((gs->clock_limit - gs->clock_elapsed) / 60.0) * 10;
    for (PlayerProfile& p : gs->profiles) {
        const Entity* e = find_player(p.slot);
        if (p.kind != SLOT_MAN || !e || e->hp <= 0) continue;
        p.score += bonus;
        gs->chain_window[static_cast<std::size_t>(p.slot)] = 1;
    }
}

bool story_stage_exists(int world, int stage) {
    if (world < 1 || world > LAST_STORY_WORLD) return false;
    for (const StageLayout& s : STAGE_LAYOUTS) {
        if (s.world == LAYOUT_TABLE_END) return false;
        if (s.world == world && s.stage == stage && s.variant == 1) return true;
    }
    return false;
}
