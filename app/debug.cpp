/*
 * Keeps the debug overlay switch in bit 0 of the game state's debug_flags and a fixed set of debug
 * text slots there; debug_text fills a slot by index, draw_debug_texts draws each non-empty slot
 * in green, and clear_debug_texts empties them all, every call doing nothing while no game state
 * exists.
 */
#include "app/debug.h"

#include "app/options.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/texts.h"

bool debug_on() {
    const GameState* gs = game_state();
    return gs && (gs->debug_flags & 1);
}

void debug_toggle_step() {
    GameState* gs = game_state();
    if (!gs || !input_state()) return;
    // Flips only when player 1's held count for the debug action is exactly 1, not on later frames
    // of the same hold.
    if (input_held(1, ACTION_DEBUG) == 1) gs->debug_flags ^= 1;
}

void debug_text(int index, int x, int y, const char* text) {
    GameState* gs = game_state();
    if (!gs || index < 0 || index >= DEBUG_TEXT_SLOTS || !text) return;
    DebugText& slot = gs->debug_texts[static_cast<std::size_t>(index)];
    slot.x = x;
    slot.y = y;
    // Through "%s", so a '%' in text is copied as it is, not read as a format.
    format_text(slot.text, sizeof slot.text, "%s", text);
}

void draw_debug_texts() {
    const GameState* gs = game_state();
    if (!gs) return;
    const bool times_shown = option(OPTION_SHOW_TIMES) != 0;
    for (std::size_t i = 0; i < gs->debug_texts.size(); ++i) {
        const DebugText& slot = gs->debug_texts[i];
        // The think-time slot is drawn only while the show-times option is on.
        if (slot.text[0] != '\0' && (times_shown || i != THINK_TIME_SLOT))
            kit::draw_default_string(slot.x, slot.y, slot.text, kit::rgb(0, 255, 0));
    }
}

void clear_debug_texts() {
    if (GameState* gs = game_state())
        for (DebugText& slot : gs->debug_texts) slot.text[0] = '\0';
}
