/*
 * Keeps one Prompt record for Escape's quit question. quit_prompt_escape reacts when the key goes
 * down, quit_prompt_holds reads player 1's word to move the cursor and answer, and
 * draw_quit_prompt paints the box. Closing sets waiting_for_release, so frames stay held until the
 * answer keys are up. Once yes is chosen, quit stays set until a reset.
 */
#include "app/quit_prompt.h"

#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/language.h"
#include "ui/menu.h"

namespace {

struct Prompt {
    bool enabled = true;
    bool escape_was_down = false;
    bool open = false;
    bool waiting_for_release = false;
    bool yes = false; // the cursor: "no" first, so a stray OK keeps the game
    bool quit = false;
    InputWord last_word = 0;
};

Prompt g_prompt;

constexpr InputWord bit(int action) {
    return static_cast<InputWord>(1u << action);
}
constexpr InputWord ANSWER_KEYS = bit(ACTION_UP) | bit(ACTION_DOWN) | bit(ACTION_LEFT) |
                                  bit(ACTION_RIGHT) | bit(ACTION_BOMB) | bit(ACTION_PUNCH);

bool playing() {
    const GameState* gs = game_state();
    return gs && (gs->scene == SCENE_STORY || gs->scene == SCENE_BATTLE);
}

void close_prompt() {
    g_prompt.open = false;
    g_prompt.waiting_for_release = true;
}

constexpr int BOX_LEFT = 152, BOX_TOP = 184, BOX_RIGHT = 392, BOX_BOTTOM = 280;
constexpr int ANSWER_Y = 240;

void draw_centred(const char* text, int centre_x, int y, kit::Colour colour) {
    kit::draw_default_string(centre_x - kit::default_string_width(text) / 2, y, text, colour);
}

} // namespace

void quit_prompt_enable(bool on) {
    g_prompt.enabled = on;
}

void quit_prompt_reset() {
    const bool enabled = g_prompt.enabled;
    g_prompt = Prompt{};
    g_prompt.enabled = enabled;
}

bool quit_prompt_escape(bool escape_down) {
    // Only the frame where Escape goes down counts; holding it down does nothing more.
    const bool pressed = escape_down && !g_prompt.escape_was_down;
    g_prompt.escape_was_down = escape_down;
    if (g_prompt.quit) return false;
    if (!pressed) return true;
    // During key capture, Escape cancels the capture and neither opens nor closes the question.
    if (input_capture_state() != 0) {
        input_cancel_capture();
        return true;
    }
    if (g_prompt.open) {
        close_prompt();
        return true;
    }
    // With the question disabled, or outside a story stage or battle, Escape ends the game at
    // once.
    if (!g_prompt.enabled || !playing()) return false;
    g_prompt.open = true;
    g_prompt.yes = false;
    // Whatever is held as the question opens must be let go before it counts as an answer.
    g_prompt.last_word = ANSWER_KEYS;
    return true;
}

bool quit_prompt_holds(InputWord player1) {
    // pressed holds the bits newly down this frame: a last word of 0b0011 and this word 0b0110
    // give 0b0100.
    const InputWord pressed = static_cast<InputWord>(player1 & ~g_prompt.last_word);
    g_prompt.last_word = player1;
    if (g_prompt.waiting_for_release) {
        // The first frame with every answer key up is already played, not held.
        g_prompt.waiting_for_release = (player1 & ANSWER_KEYS) != 0;
        return g_prompt.waiting_for_release;
    }
    if (!g_prompt.open) return false;
    // Any direction flips between the two answers; BOMB confirms the cursor and PUNCH answers no.
    if (pressed & (bit(ACTION_UP) | bit(ACTION_DOWN) | bit(ACTION_LEFT) | bit(ACTION_RIGHT)))
        g_prompt.yes = !g_prompt.yes;
    if (pressed & bit(ACTION_BOMB)) {
        if (g_prompt.yes) {
            g_prompt.open = false;
            g_prompt.quit = true;
            return true;
        }
        close_prompt();
    } else if (pressed & bit(ACTION_PUNCH)) {
        close_prompt();
    }
    return true;
}

bool quit_prompt_quits() {
    return g_prompt.quit;
}

bool quit_prompt_open() {
    return g_prompt.open;
}

void draw_quit_prompt() {
    if (!g_prompt.open) return;
    // The box is filled almost opaque black at alpha 236, then blending returns to normal for the
    // outline and the text.
    kit::set_blend(kit::Blend::Alpha, 236);
    kit::fill_box(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, kit::rgb(0, 0, 0));
    kit::set_blend(kit::Blend::Normal, 255);
    kit::draw_box_outline(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, kit::rgb(0x60, 0x60, 0x60));
    // The font size is saved and restored so that the question's size 15 does not carry over to
    // later drawing.
    const int size = kit::default_font_size();
    kit::set_default_font_size(15);
    const int centre = (BOX_LEFT + BOX_RIGHT) / 2;
    draw_centred(tr(T_QUIT_QUESTION), centre, BOX_TOP + 20, kit::rgb(255, 255, 255));
    const auto colour = [](bool lit) {
        return static_cast<kit::Colour>(lit ? MENU_COLOUR_HIGHLIGHTED : MENU_COLOUR_NORMAL);
    };
    draw_centred(tr(T_YES), centre - 50, ANSWER_Y, colour(g_prompt.yes));
    draw_centred(tr(T_NO), centre + 50, ANSWER_Y, colour(!g_prompt.yes));
    kit::set_default_font_size(size);
}
