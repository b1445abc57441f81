// Testing and decoding the number typed on the password screen, and the screen itself.
#include "modes/password.h"

#include "app/assets.h"
#include "app/scenes.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "ui/texts.h"

#include <cstdio>

namespace {

constexpr int MESSAGE_SHADOW = 0x303030;
constexpr int PASSWORD_START_LIVES = 3;

// The entered number as the digits d1 d2 d3 d4 (and more when it is wider).
struct Digits {
    char d[32];
};

Digits digits_of(int value) {
    Digits digits{};
    format_text(digits.d, sizeof digits.d, "%04d", value);
    return digits;
}

// 0, W, 0, S: a number spelling its world and stage.
bool direct_shape(const Digits& g) {
    return g.d[0] == '0' && g.d[2] == '0';
}

// The direct form names world 1-4 and stage 1-5 or 7; it is valid only where that stage
// exists, so the hidden stage opens in world 1 alone.
bool valid_direct_form(const Digits& g) {
    const char w = g.d[1];
    const char s = g.d[3];
    return direct_shape(g) && w >= '1' && w <= '4' && ((s >= '1' && s <= '5') || s == '7') &&
           story_stage_exists(w - '0', s - '0');
}

const PasswordRow* row_with_code(int code) {
    for (const PasswordRow* row = PASSWORD_TABLE; row->world != PASSWORD_TABLE_END; ++row)
        if (row->code == code) return row;
    return nullptr;
}

void clear_entry(GameState& gs) {
    gs.password_entered = false;
    gs.password_value = 0;
}

void password_message(TextId text, int y, int lifetime) {
    add_text(make_message(text, -1, y, 20, 0xFFFFFF, MESSAGE_SHADOW, lifetime));
}

void password_intro(GameState& gs) {
    password_message(T_ENTER_PASSWORD, 140, -1);
    play_music(music_for(gs.world, gs.stage));
}

// A one-player story game with three lives at the place; player 2 may join later.
void start_password_game(int world, int stage) {
    GameSettings s;
    copy_settings_out(s);
    s.slot_modes[1] = s.slot_modes[2] = SLOT_MAN;
    s.start_lives[1] = PASSWORD_START_LIVES;
    s.start_lives[2] = -1;
    copy_settings_in(s);
    start_play(world, stage, 1);
    play_se(SE_1UP);
}

} // namespace

void password_enter(int value) {
    GameState* gs = game_state();
    if (!gs) return;
    gs->password_value = value;
    gs->password_entered = true;
}

int password_test() {
    const GameState* gs = game_state();
    if (!gs || !gs->password_entered) return -1;
    if (valid_direct_form(digits_of(gs->password_value))) return 1;
    return row_with_code(gs->password_value) ? 1 : 0;
}

bool password_decode(int& world, int& stage) {
    GameState* gs = game_state();
    if (!gs) return false;
    const Digits g = digits_of(gs->password_value);
    bool found = false;
    if (direct_shape(g)) {
        found = std::sscanf(g.d, "%02d%02d", &world, &stage) == 2;
    } else if (const PasswordRow* row = row_with_code(gs->password_value)) {
        world = row->world;
        stage = row->stage;
        found = true;
    }
    clear_entry(*gs);
    return found;
}

int password_for_world(int world) {
    for (const PasswordRow* row = PASSWORD_TABLE; row->world != PASSWORD_TABLE_END; ++row)
        if (row->world == world) return row->code;
    return 0;
}

int password_handler(GameState& gs) {
    const int common = common_handler_step(gs, password_intro);
    if (common >= 0) return common;
    switch (gs.scene_state) {
    case SCENE_STATE_RUN: {
        const int result = password_test();
        if (result == 1) gs.scene_state = PASSWORD_STATE_OK;
        if (result == 0) gs.scene_state = PASSWORD_STATE_WRONG;
        return 0;
    }
    case PASSWORD_STATE_OK: {
        password_message(T_PASSWORD_OK, 250, 180);
        start_wait(210);
        int world = 0;
        int stage = 0;
        if (password_decode(world, stage))
            start_password_game(world, stage);
        else
            gs.scene_state = SCENE_STATE_RUN;
        clear_entry(gs);
        return 1;
    }
    case PASSWORD_STATE_WRONG:
        password_message(T_PASSWORD_WRONG, 250, 180);
        clear_entry(gs);
        start_wait(210);
        gs.scene_state = SCENE_STATE_RUN;
        return 1;
    default:
        return 1;
    }
}
