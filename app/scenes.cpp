/*
 * Runs scene changes as a small state machine over the shared GameState. change_scene and
 * start_play only record the target and set the state to LEAVE. scene_step then calls the driver
 * once a frame: it fades out and waits, rebuilds the stage in SETUP, and from then on hands each
 * frame to the scene's handler, which uses common_handler_step for the FADE_IN and INTRO states. A
 * pending wait freezes the driver until scene_step has counted it out. Fades advance one frame per
 * step, and settle_fade fixes the opacity that draw_fade paints.
 */
#include "app/scenes.h"

#include "actors/world.h"
#include "app/assets.h"
#include "app/debug.h"
#include "app/events.h"
#include "field/stage.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "ui/menu.h"
#include "ui/texts.h"

#include <algorithm>

// Ids outside 0 to SCENE_NONE - 1 are refused, so SCENE_NONE itself cannot be entered. The music
// stopped is that of the place being left. The place is zeroed only when going from story or
// battle to a non-play scene, so going from story to battle keeps it.
void change_scene(int id) {
    GameState* gs = game_state();
    if (!gs || id < 0 || id >= SCENE_NONE) return;
    menu_suspend();
    input_disable_all();
    stop_music(music_for(gs->world, gs->stage));
    const bool old_play = gs->scene == SCENE_STORY || gs->scene == SCENE_BATTLE;
    const bool new_play = id == SCENE_STORY || id == SCENE_BATTLE;
    if (old_play && !new_play) gs->world = gs->stage = gs->variant = 0;
    gs->scene = id;
    gs->scene_handler = SCENE_TABLE[id].handler;
    gs->scene_state = SCENE_STATE_LEAVE;
}

// Only a non-play scene goes through change_scene: worlds 1 to 6 go to story and any other world
// to battle. LEAVE is set again after the place is stored, so a change made from within story or
// battle also reruns set-up.
void start_play(int world, int stage, int variant) {
    GameState* gs = game_state();
    if (!gs) return;
    stop_music(music_for(gs->world, gs->stage));
    if (gs->scene != SCENE_STORY && gs->scene != SCENE_BATTLE)
        change_scene(world >= 1 && world <= 6 ? SCENE_STORY : SCENE_BATTLE);
    gs->world = world;
    gs->stage = stage;
    gs->variant = variant;
    gs->scene_state = SCENE_STATE_LEAVE;
}

// World 0 picks its music by scene. Worlds 1 to 4 use their own number as the track, so world 3
// stage 2 gives 3, while stage 5 gives MUSIC_BOSS. MUSIC_NONE (10) fails the 0 to 9 check in
// play_music and stop_music, so it plays and stops nothing.
int music_for(int world, int stage) {
    const GameState* gs = game_state();
    switch (world) {
    case 0:
        if (!gs) return MUSIC_NONE;
        if (gs->scene == SCENE_TITLE || gs->scene == SCENE_GAME_OVER) return MUSIC_TOP;
        if (gs->scene == SCENE_CONGRATULATIONS) return MUSIC_ENDING;
        return MUSIC_NONE;
    case 1:
    case 2:
    case 3:
    case 4:
        return stage == 5 ? MUSIC_BOSS : world;
    case 5:
        if (stage == 5) return MUSIC_BOSS;
        if (stage == 6) return MUSIC_LAST_BOSS;
        return MUSIC_WORLD_5;
    case 6:
        return MUSIC_BATTLE;
    default:
        return MUSIC_NONE;
    }
}

void play_music(int music) {
    if (music < 0 || music > 9) return;
    kit::play_music(assets().music[static_cast<std::size_t>(music)]);
}

void stop_music(int music) {
    if (music < 0 || music > 9) return;
    kit::stop_sound(assets().music[static_cast<std::size_t>(music)]);
}

void start_fade_in() {
    if (GameState* gs = game_state()) {
        gs->fade_mode = 0;
        gs->fade_length = 60;
        gs->fade_counter = 0;
    }
}

void start_fade_out() {
    if (GameState* gs = game_state()) {
        gs->fade_mode = 1;
        gs->fade_length = 60;
        gs->fade_counter = 0;
    }
}

void start_wait(int frames) {
    if (GameState* gs = game_state()) {
        gs->wait = 1;
        gs->wait_counter = 0;
        gs->wait_length = frames;
    }
}

namespace {

int scene_driver(GameState& gs) {
    // While a wait runs, only the freeze bit and any extra result are returned, and the scene
    // state does not move.
    if (gs.wait == 1) {
        const int value = RESULT_FREEZE | gs.extra_result;
        gs.extra_result = 0;
        return value;
    }
    const int state = gs.scene_state;
    int value = 0;
    if (state == SCENE_STATE_LEAVE) {
        menu_suspend();
        input_disable_all();
        start_fade_out();
        start_wait(70);
        gs.scene_state = SCENE_STATE_SETUP;
    } else if (state == SCENE_STATE_SETUP) {
        menu_close_current();
        free_all_lists();
        clear_events();
        // The place is copied out before roster_refresh and written back after it, so the layout
        // loaded is the one chosen before set-up.
        const int world = gs.world, stage = gs.stage, variant = gs.variant;
        roster_refresh(0);
        gs.world = world;
        gs.stage = stage;
        gs.variant = variant;
        clear_occupancy();
        load_stage_layout(world, stage, variant);
        stage_setup();
        menu_open_scene_menu();
        gs.clock_limit = gs.scene == SCENE_BATTLE ? gs.settings.time_limit : 14400;
        gs.clock_elapsed = 0;
        gs.clock_state = 1;
        start_wait(70);
        gs.scene_state = SCENE_STATE_FADE_IN;
    } else if (gs.scene_handler) {
        value = gs.scene_handler(gs);
    }
    // The freeze bit depends on the state at entry. Every state but SETUP and RUN freezes,
    // including FADE_IN and INTRO even when the handler returns 0.
    if (state != SCENE_STATE_SETUP && state != SCENE_STATE_RUN) value |= RESULT_FREEZE;
    value |= gs.extra_result;
    gs.extra_result = 0;
    return value;
}

} // namespace

int scene_step() {
    GameState* gs = game_state();
    if (!gs) return 0;
    story_all_down_sound();
    const int result = scene_driver(*gs);
    if ((gs->fade_mode == 0 || gs->fade_mode == 1) && gs->fade_counter < gs->fade_length)
        ++gs->fade_counter;
    advance_shake();
    update_texts();
    update_popups();
    update_pictures();
    // The wait ends once the counter passes its length. A start_wait(70) made in the driver makes
    // the next 70 driver calls freeze, and the 71st runs. The wait then becomes 2, not 0, because
    // only 1 counts as waiting.
    if (gs->wait == 1) {
        ++gs->wait_counter;
        if (gs->wait_counter > gs->wait_length) {
            gs->wait = 2;
            gs->wait_counter = gs->wait_length = 0;
        }
    }
    clock_tick();
    debug_toggle_step();
    return result;
}

namespace {

// The opacity of this frame's black overlay, or -1 when the fade leaves it as it was.
int fade_opacity(const GameState& gs) {
    // A fade of length 0 (the reset at every scene set-up) counts as complete.
    const int a =
        gs.fade_length > 0 ? static_cast<int>(255.0 / gs.fade_length * gs.fade_counter) : 255;
    // With length 60 and counter 30, a is 127, so a fade in (mode 0) gives 128 and a fade out
    // gives 127. The result is -1 once the overlay already stands at the fade's end value.
    if (gs.fade_mode == 0) return gs.fade_last_alpha == 0 ? -1 : std::max(255 - a, 0);
    if (gs.fade_mode == 1) return gs.fade_last_alpha == 255 ? -1 : std::min(a, 255);
    return -1;
}

} // namespace

void settle_fade() {
    GameState* gs = game_state();
    if (!gs) return;
    if (const int opacity = fade_opacity(*gs); opacity >= 0) gs->fade_last_alpha = opacity;
}

void draw_fade() {
    const GameState* gs = game_state();
    // Nothing is drawn outside a fade, or when the settled opacity is 0.
    if (!gs || (gs->fade_mode != 0 && gs->fade_mode != 1) || gs->fade_last_alpha <= 0) return;
    kit::set_blend(kit::Blend::Alpha, gs->fade_last_alpha);
    kit::fill_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, kit::rgb(0, 0, 0));
    kit::set_blend(kit::Blend::Normal, 255);
}

// Returns 1 for both states it handles. FADE_IN adds a 90-frame wait, so INTRO runs the intro, and
// only then gives back the menu and input, after that wait.
int common_handler_step(GameState& gs, void (*intro)(GameState&)) {
    switch (gs.scene_state) {
    case SCENE_STATE_FADE_IN:
        start_fade_in();
        start_wait(90);
        gs.scene_state = SCENE_STATE_INTRO;
        return 1;
    case SCENE_STATE_INTRO:
        if (intro) intro(gs);
        menu_resume();
        input_enable_all();
        gs.scene_state = SCENE_STATE_RUN;
        return 1;
    default:
        return -1;
    }
}

namespace {

void title_intro(GameState& gs) {
    add_text(make_text("TARVO", -1, 64, 90, 0xFCB824, 0xC00020, -1));
    add_text(make_text("(C) 2026 THE TARVO TEAM", -1, 350, 14, 0xFFFFFF, 0x303030, -1));
    play_music(music_for(gs.world, gs.stage));
}

void menu_screen_intro(GameState& gs) {
    play_music(music_for(gs.world, gs.stage));
}

} // namespace

// In RUN it returns 0; in any other state, such as IDLE, it returns 1.
int title_handler(GameState& gs) {
    const int common = common_handler_step(gs, title_intro);
    if (common >= 0) return common;
    return gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
}

int menu_screen_handler(GameState& gs) {
    const int common = common_handler_step(gs, menu_screen_intro);
    if (common >= 0) return common;
    return gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
}
