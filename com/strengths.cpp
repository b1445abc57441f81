/*
 * One row per strength, naming its state chooser, action table and optional queue watcher and
 * per-frame hook. Lookups clamp unknown values to normal.
 */
#include "com/strength.h"

#include "com/com.h"
#include "modes/game_state.h"

const std::array<ComStrengthRow, COM_STRENGTH_COUNT> COM_STRENGTHS{{
    {"easy", easy_choose_state, &EASY_STATES, easy_watch_queue, false, nullptr},
    {"normal", com_choose_state, &COM_STATES, nullptr, false, nullptr},
    {"hard", hard_choose_state, &HARD_STATES, hard_watch_queue, true, hard_every_frame},
}};

const ComStrengthRow& com_strength_row(int strength) {
    const bool known = strength >= 0 && strength < COM_STRENGTH_COUNT;
    // An out-of-range strength falls back to the normal row rather than indexing past the table.
    return COM_STRENGTHS[static_cast<std::size_t>(known ? strength : COM_NORMAL)];
}

int com_strength_for(int number, int slot_mode) {
    const GameState* gs = game_state();
    // Slots that are not computer, a missing game state and numbers outside 1 to 4 all play at
    // normal.
    if (slot_mode != SLOT_COM || !gs || number < 1 || number > 4) return COM_NORMAL;
    const int chosen = gs->com_strength_override[static_cast<std::size_t>(number)];
    // A negative override means none was chosen, so the battle setting applies.
    const int strength = chosen >= 0 ? chosen : gs->settings.com_strength;
    return strength >= 0 && strength < COM_STRENGTH_COUNT ? strength : COM_NORMAL;
}
