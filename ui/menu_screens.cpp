// The title, pause, battle result, configuration, game-over and congratulations menus.
#include "ui/menu_screens.h"

#include "app/assets.h"
#include "app/scenes.h"
#include "input/input.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "ui/texts.h"

#include <cstdio>

namespace {

// Asked of the play scene by the pause menu's continue item.
constexpr int RESULT_CONTINUE_REQUEST = 0x100;
// Frames player 1's input is swallowed after the pause menu closes.
constexpr int PAUSE_CLOSE_BLANK = 18;

const MenuItemRow TITLE_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "select", T_STORY, "story", 0, 200, 0, nullptr},
    {3, "", "1P", "story1P", 0, 200, 0, start_story_chosen},
    {3, "", "2P", "story2P", 0, 220, 0, start_story_chosen},
    {2, "select", T_BATTLE, "battle", 0, 220, 0, nullptr},
    {3, "", T_LOCAL, "battle_local", 0, 200, 0, go_to_battle_rules},
    {3, "", T_NETWORK, "battle_network", 0, 220, 0, go_to_network},
    {2, "", T_PASSWORD, "password", 0, 240, 0, go_to_password},
    {2, "", T_CONFIG, "config", 0, 260, 0, go_to_configuration},
    {2, "", T_QUIT_GAME, "end", 0, 280, 0, quit_game},
    {},
};

const MenuItemRow PAUSE_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "", T_CONTINUE, "", 0, 200, 0, continue_request},
    {2, "", T_BACK_TO_TITLE, "", 0, 220, 0, back_to_title_chosen},
    {},
};

// A rematch with the same rules, slots and arena, or back to the rules; below them, the key
// that chooses.
const MenuItemRow RESULT_ROWS[] = {
    {1, "select", "", "", 0, 330, 0, nullptr},
    {2, "", T_REMATCH, "rematch", 0, 330, 0, rematch_chosen},
    {2, "", T_CHANGE_RULES, "rules", 0, 355, 0, result_done},
    {2, "self_noselect", "", "hint", 0, 400, 0, nullptr},
    {},
};

const MenuItemRow CONFIG_ROWS[] = {
    {1, "select", "", "", 200, 100, 0, nullptr},
    {2, "", T_KEY_CONFIG, "", 200, 100, 0, go_to_key_configuration},
    {2, "", T_OPTIONS, "options", 200, 130, 0, go_to_options},
    {},
};

const MenuItemRow GAME_OVER_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "", T_CONTINUE, "", 0, 250, 0, continue_story_chosen},
    {2, "", T_BACK_TO_TITLE, "", 0, 270, 0, back_to_title_chosen},
    {},
};

const MenuItemRow CONGRATULATIONS_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "", T_BACK_TO_TITLE, "", 0, 390, 0, back_to_title_chosen},
    {},
};

void change_scene_with_sound(int scene) {
    change_scene(scene);
    play_se(SE_1UP);
}

} // namespace

void build_title_menu(Menu& menu) {
    menu_add_items(TITLE_ROWS, menu);
}
void build_pause_menu(Menu& menu) {
    menu_add_items(PAUSE_ROWS, menu);
}
void build_result_menu(Menu& menu) {
    menu_add_items(RESULT_ROWS, menu);
}
void build_config_menu(Menu& menu) {
    menu_add_items(CONFIG_ROWS, menu);
}
void build_game_over_menu(Menu& menu) {
    menu_add_items(GAME_OVER_ROWS, menu);
}
void build_congratulations_menu(Menu& menu) {
    menu_add_items(CONGRATULATIONS_ROWS, menu);
}

// The number of players comes from the story entry chosen: "story1P" or "story2P".
void start_story_chosen(Menu& menu) {
    const MenuItem* choice = menu_find_choice(menu.root->first_child, "story");
    int players = 0;
    if (choice) std::sscanf(choice->id, "story%dP", &players);
    start_story(players);
}

void go_to_battle_rules(Menu&) {
    change_scene_with_sound(SCENE_BATTLE_SETUP);
}
void go_to_password(Menu&) {
    change_scene_with_sound(SCENE_PASSWORD);
}
void go_to_configuration(Menu&) {
    change_scene_with_sound(SCENE_CONFIG);
}

void quit_game(Menu&) {
    if (GameState* gs = game_state()) gs->extra_result |= RESULT_QUIT;
}

// Continuing closes the pause menu the way Cancel does.
void continue_request(Menu& menu) {
    if (GameState* gs = game_state()) gs->extra_result |= RESULT_CONTINUE_REQUEST;
    menu_navigate(menu, MENU_CMD_LEAVE);
}

void blank_after_pause() {
    input_blank(1, PAUSE_CLOSE_BLANK);
}

void back_to_title_chosen(Menu&) {
    back_to_title();
}
void continue_story_chosen(Menu&) {
    continue_story();
}
void result_done(Menu&) {
    change_scene(SCENE_BATTLE_SETUP);
}

// The same settings with the wins counted afresh; the arena stays as it was.
void rematch_chosen(Menu&) {
    GameSettings s;
    copy_settings_out(s);
    s.wins.fill(0);
    copy_settings_in(s);
    start_battle("");
}

void show_confirm_key(Menu& menu) {
    MenuItem* hint = menu.root ? menu_find_item(menu.root->first_child, "hint") : nullptr;
    const InputState* input = input_state();
    if (!hint || !input) return;
    const KeyBinding& ok = input->players[1].bindings[ACTION_BOMB];
    format_text(hint->value_text, MENU_TEXT, "%s",
                tr_with(T_CONFIRM_WITH, {input_binding_name(ok.device, ok.code)}).c_str());
    hint->value_y = hint->y;
}

void go_to_options(Menu& menu) {
    menu_switch_to(MENU_OPTIONS, menu);
}
void go_to_key_configuration(Menu& menu) {
    menu_switch_to(MENU_KEY_CONFIG, menu);
}
