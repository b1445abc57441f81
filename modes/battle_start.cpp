// How a battle match begins: the stage menu's items.
#include "app/assets.h"
#include "app/scenes.h"
#include "modes/battle.h"
#include "modes/game_state.h"

#include <cstdio>

namespace {

bool has_participant(const GameSettings& s) {
    for (int p = 1; p <= 4; ++p) {
        const int mode = s.slot_modes[static_cast<std::size_t>(p)];
        if (mode == SLOT_MAN || mode == SLOT_COM) return true;
    }
    return false;
}

} // namespace

void start_battle(const char* item_id) {
    if (!game_state()) return;
    GameSettings s;
    copy_settings_out(s);
    // A match needs somebody to play it: with every slot off, every round would be a draw.
    if (!has_participant(s)) return;
    int stage = 0;
    if (item_id && std::sscanf(item_id, "stage_%d", &stage) == 1) s.battle_stage = stage;
    copy_settings_in(s);
    change_scene(SCENE_BATTLE);
    start_play(9, 1, 1);
    play_se(SE_1UP);
}
