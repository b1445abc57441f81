// The screens that end a story game: game over with its password, and congratulations.
#include "app/assets.h"
#include "app/scenes.h"
#include "modes/game_state.h"
#include "modes/password.h"
#include "modes/story.h"
#include "ui/texts.h"

namespace {

constexpr int TEXT_SHADOW = 0x0C0C0C;
constexpr int TITLE_PICTURE_W = 177;
constexpr int TITLE_PICTURE_H = 195;

// Gives 0 while the scene state is RUN, and 1 in any other state.
int run_or_freeze(const GameState& gs) {
    return gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
}

void game_over_intro(GameState& gs) {
    add_text(make_message(T_GAME_OVER, -1, 120, 50, 0xFFFFFF, TEXT_SHADOW, -1));
    char code[8];
    // Zero-pads the password to at least four digits, so 7 becomes "0007"; eight bytes hold that
    // and its terminator.
    format_text(code, sizeof code, "%04d", password_for_world(gs.continue_world));
    add_text(make_message(T_PASSWORD_IS, -1, 200, 25, 0xFFFFFF, TEXT_SHADOW, -1, {code}));
    play_music(music_for(gs.world, gs.stage));
}

void congratulations_intro(GameState& gs) {
    add_text(make_message(T_CONGRATULATIONS, -1, 64, 50, 0xFFFF33, TEXT_SHADOW, -1));
    // Placed at x 0, y 150 and drawn at the fixed size above.
    add_picture(assets().title_picture[0], 0, 150, TITLE_PICTURE_W, TITLE_PICTURE_H, -1);
    play_music(music_for(gs.world, gs.stage));
}

} // namespace

int game_over_handler(GameState& gs) {
    // A non-negative result from the shared step is passed back unchanged; only a negative one
    // falls through to run_or_freeze.
    const int common = common_handler_step(gs, game_over_intro);
    return common >= 0 ? common : run_or_freeze(gs);
}

int congratulations_handler(GameState& gs) {
    const int common = common_handler_step(gs, congratulations_intro);
    return common >= 0 ? common : run_or_freeze(gs);
}
