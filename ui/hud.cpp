/*
 * Draws the grey strip at the top of the story and battle scenes, the play clock, and the dark
 * band behind the status lines of a network game. draw_hud and draw_clock read the global game
 * state and draw nothing unless a play scene is past its opening state. Text is drawn at size 20
 * and the default size is set back to 15 afterwards. A story shows each profile in a 272-pixel
 * column; a battle shows the wins of every slot that is not OFF.
 */
#include "ui/hud.h"

#include "actors/lists.h"
#include "app/assets.h"
#include "app/debug.h"
#include "app/scenes.h"
#include "modes/game_state.h"

namespace {

constexpr kit::Colour WHITE = kit::rgb(255, 255, 255);
constexpr kit::Colour BLACK = kit::rgb(0, 0, 0);

// A black copy one pixel down and right sits under the white text.
void shadowed(int x, int y, const char* text) {
    kit::draw_default_string(x + 1, y + 1, text, BLACK);
    kit::draw_default_string(x, y, text, WHITE);
}

// This depends on the order of the scene states: FADE_IN and every state after it count, except
// IDLE.
bool play_scene_shown(const GameState& gs) {
    return (gs.scene == SCENE_STORY || gs.scene == SCENE_BATTLE) &&
           gs.scene_state >= SCENE_STATE_FADE_IN && gs.scene_state != SCENE_STATE_IDLE;
}

int lives_of(int slot) {
    return profile_get(slot, STAT_LIVES);
}

// Draws at size 15 in the player's column; the hit points read -1 when the player has no entity.
void story_debug_line(const PlayerProfile& p, int x) {
    const Entity* player = find_player(p.slot);
    char text[32];
    format_text(text, sizeof text, "H:%d", player ? player->hp : -1);
    kit::draw_default_string(x + 81, 1, text, BLACK);
    kit::draw_default_string(x + 80, 0, text, WHITE);
    const int values[3] = {p.bombs, p.fire, p.speed};
    const char* formats[3] = {"B:%d", "F:%d", "S:%d"};
    for (int i = 0; i < 3; ++i) {
        format_text(text, sizeof text, formats[i], values[i]);
        kit::draw_default_string(x + 121 + 40 * i, 1, text, BLACK);
        kit::draw_default_string(x + 120 + 40 * i, 0, text, WHITE);
    }
    if (player) {
        // Short enough to end before the hearts at x + 80 with three-digit positions.
        format_text(text, sizeof text, "x%d y%d", player->x, player->y);
        kit::draw_default_string(x, 0, text, BLACK);
    }
}

void draw_story_hud(const GameState& gs) {
    kit::fill_box(0, 0, kit::SCREEN_W, 48, kit::rgb(192, 192, 192));
    char text[32];
    for (const PlayerProfile& p : gs.profiles) {
        // Slot 1 starts at x 0 and slot 2 at x 272.
        const int x = (p.slot - 1) * 272;
        kit::set_default_font_size(20);
        // A player on zero lives is still shown while its entity is alive, playing that last life.
        if (p.lives > 0 || (p.lives == 0 && find_player(p.slot))) {
            format_text(text, sizeof text, "%dP:%d", p.slot, p.lives);
            shadowed(x + 10, 14, text);
            format_text(text, sizeof text, "%08d", p.score);
            shadowed(x + 100, 14, text);
            for (int k = 0; k < p.switch_charges && 101 + 20 * k < kit::SCREEN_W; ++k)
                kit::draw_image(x + 101 + 20 * k + shake_offset(), 35, assets().switch_icon[0]);
        } else {
            // Only slots 1 and 2 look at each other: when the partner still has lives, this player
            // is invited to press start instead of being told the game is over.
            const bool partner_has_lives =
                (p.slot == 1 && lives_of(2) > 0) || (p.slot == 2 && lives_of(1) > 0);
            shadowed(x + 10, 14,
                     tr_with(partner_has_lives ? T_PUSH_START : T_PLAYER_GAME_OVER,
                             {std::to_string(p.slot)})
                         .c_str());
        }
        kit::set_default_font_size(15);
        if (debug_on()) story_debug_line(p, x);
    }
}

void draw_battle_hud(const GameState& gs) {
    kit::fill_box(0, 0, kit::SCREEN_W, 48, kit::rgb(192, 192, 192));
    kit::set_default_font_size(20);
    char text[32];
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // Skipped slots keep the places of the others, so 2P always stands at x 180.
        if (gs.settings.slot_modes[i] == SLOT_OFF) continue;
        format_text(text, sizeof text, "%dP:%d", n, gs.settings.wins[i]);
        shadowed(120 + 60 * (n - 1), 14, text);
    }
    if (debug_on()) {
        // Column numbers 2 to 14, 32 pixels apart, above the arena.
        for (int c = 2; c <= 14; ++c) {
            format_text(text, sizeof text, "%d", c);
            kit::draw_default_string(74 + 32 * (c - 2), 74, text, BLACK);
        }
        // Row numbers on the left wall: the think time and the frame rate use the right one.
        for (int r = 3; r <= 15; ++r) {
            format_text(text, sizeof text, "%d", r);
            kit::draw_default_string(42, 106 + 32 * (r - 3), text, BLACK);
        }
    }
    kit::set_default_font_size(15);
}

} // namespace

void draw_hud() {
    const GameState* gs = game_state();
    if (!gs || !play_scene_shown(*gs)) return;
    if (gs->scene == SCENE_STORY)
        draw_story_hud(*gs);
    else
        draw_battle_hud(*gs);
}

void draw_status_band(int top) {
    // Nearly opaque: the brightest arena tile shows through at most as dark grey, which
    // keeps the red of a lost player above 4.5 : 1.
    kit::set_blend(kit::Blend::Alpha, 230);
    kit::fill_box(0, top, STATUS_BAND_RIGHT, kit::SCREEN_H, BLACK);
    kit::set_blend(kit::Blend::Normal, 255);
}

std::string clock_text(int limit, int elapsed) {
    // Both values are in frames at 60 per second: a limit of 10800 with 3000 elapsed gives 130
    // seconds, so "2:10"; 125 seconds gives "2:05" through the padded format.
    const int seconds = (limit - elapsed) / 60;
    const int minutes = seconds / 60;
    const int s = seconds - 60 * minutes;
    char text[16];
    format_text(text, sizeof text, s >= 10 ? "%d:%d" : "%d:0%d", minutes, s);
    return text;
}

void draw_clock() {
    const GameState* gs = game_state();
    if (!gs || !play_scene_shown(*gs)) return;
    // The clock is drawn only while clock_state is 1 or 2.
    if (gs->clock_state != 1 && gs->clock_state != 2) return;
    // A story places the clock at x 470 and a battle at x 40, left of the wins.
    const int x = gs->scene == SCENE_STORY ? 470 : 40;
    kit::set_default_font_size(20);
    const std::string text = clock_text(gs->clock_limit, gs->clock_elapsed);
    kit::draw_default_string(x + 1, 15, text, BLACK);
    kit::draw_default_string(x, 14, text, WHITE);
    kit::set_default_font_size(15);
}
