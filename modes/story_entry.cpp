// How story games begin, continue and end: the menu actions of the story flow.
#include "app/assets.h"
#include "app/scenes.h"
#include "modes/game_state.h"
#include "modes/story.h"

// Edits a copy of the settings and writes it back: all four slots go off, then slots 1 and 2
// become human, and slot 1 gets 2 lives.
void start_story(int players) {
    GameState* gs = game_state();
    if (!gs) return;
    GameSettings s;
    copy_settings_out(s);
    for (int p = 1; p <= 4; ++p) s.slot_modes[static_cast<std::size_t>(p)] = SLOT_OFF;
    s.start_lives[1] = s.start_lives[2] = -1;
    s.slot_modes[1] = s.slot_modes[2] = SLOT_MAN;
    s.start_lives[1] = 2;
    // With any count but 2, slot 2 keeps the -1 set above.
    if (players == 2) s.start_lives[2] = 2;
    copy_settings_in(s);
    // Must come before world and stage are reset below, since music_for reads them.
    stop_music(music_for(gs->world, gs->stage));
    // A story or battle scene is kept rather than changed.
    if (gs->scene != SCENE_STORY && gs->scene != SCENE_BATTLE) change_scene(SCENE_STORY);
    gs->world = gs->stage = gs->variant = 1;
    gs->scene_state = SCENE_STATE_LEAVE;
    play_se(SE_1UP);
}

void continue_story() {
    GameState* gs = game_state();
    if (!gs) return;
    // Resumes from the saved continue point, then rebuilds the roster for it.
    start_play(gs->continue_world, gs->continue_stage, gs->continue_variant);
    roster_rebuild();
    play_se(SE_1UP);
}

void back_to_title() {
    if (!game_state()) return;
    roster_rebuild();
    change_scene(SCENE_TITLE);
    play_se(SE_1UP);
}
