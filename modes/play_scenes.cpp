// The play and screen scenes whose own flows have not landed yet run the common opening
// states and then simply run.
#include "app/scenes.h"
#include "modes/game_state.h"
#include "modes/password.h"
#include "modes/story.h"

namespace {

int opening_then_run(GameState& gs) {
    const int common = common_handler_step(gs, nullptr);
    if (common >= 0) return common;
    return gs.scene_state == SCENE_STATE_RUN ? 0 : 1;
}

} // namespace

int story_handler(GameState& gs) {
    return opening_then_run(gs);
}
int game_over_handler(GameState& gs) {
    return opening_then_run(gs);
}
int congratulations_handler(GameState& gs) {
    return opening_then_run(gs);
}
void story_all_down_sound() {}
int password_handler(GameState& gs) {
    return opening_then_run(gs);
}
