/*
 * Rebuilds the game from a GameStart. For a battle, it then copies the settings in with wins
 * cleared and starts the stage named after battle_stage; stage 3 gives "stage_3".
 */
#include "app/game_start.h"

#include "app/frame_loop.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/battle.h"

#include <optional>
#include <string>

void begin_game(const GameStart& start) {
    // The bindings are copied out before game_reset_all, which returns every record to its
    // pre-start-up state, and are copied into the new record afterwards.
    std::optional<InputState> bindings;
    if (const InputState* in = input_state()) bindings = *in;
    game_reset_all();
    kit::seed_random(start.seed);
    game_startup();
    if (InputState* in = input_state(); in && bindings) copy_binding_devices(*in, *bindings);
    if (start.kind != START_BATTLE) return;
    GameSettings s = start.settings;
    s.wins.fill(0);
    copy_settings_in(s);
    const std::string item = "stage_" + std::to_string(s.battle_stage);
    start_battle(item.c_str());
}
