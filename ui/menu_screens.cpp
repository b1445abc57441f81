// The title, pause, battle result, configuration, game-over and congratulations menus.
#include "ui/menu_screens.h"

#include "app/assets.h"
#include "app/scenes.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "modes/story.h"

#include <cstdio>

namespace {

// Asked of the play scene by the pause menu's continue item.
constexpr int RESULT_CONTINUE_REQUEST = 0x100;
// Frames player 1's input is swallowed after the pause menu closes.
constexpr int PAUSE_CLOSE_BLANK = 18;

const MenuItemRow TITLE_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "select", "ストーリー", "story", 0, 200, 0, nullptr},
    {3, "", "1P", "story1P", 0, 200, 0, start_story_chosen},
    {3, "", "2P", "story2P", 0, 220, 0, start_story_chosen},
    {2, "", "たいせん", "battle", 0, 220, 0, go_to_battle_rules},
    {2, "", "パスワード", "password", 0, 240, 0, go_to_password},
    {2, "", "コンフィグ", "config", 0, 260, 0, go_to_configuration},
    {2, "", "ゲームをおわる", "end", 0, 280, 0, quit_game},
    {},
};

const MenuItemRow PAUSE_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "", "つづける", "", 0, 200, 0, continue_request},
    {2, "", "タイトルにもどる", "", 0, 220, 0, back_to_title_chosen},
    {},
};

// One invisible entry: OK on the result screen confirms it.
const MenuItemRow RESULT_ROWS[] = {
    {1, "select", "", "", 200, 100, 0, nullptr},
    {2, "", "", "", 200, 100, 0, result_done},
    {},
};

const MenuItemRow CONFIG_ROWS[] = {
    {1, "select", "", "", 200, 100, 0, nullptr},
    {2, "", "キーコンフィグ", "", 200, 100, 0, go_to_key_configuration},
    {},
};

const MenuItemRow GAME_OVER_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "", "つづける", "", 0, 250, 0, continue_story_chosen},
    {2, "", "タイトルにもどる", "", 0, 270, 0, back_to_title_chosen},
    {},
};

const MenuItemRow CONGRATULATIONS_ROWS[] = {
    {1, "select", "", "", 0, 200, 0, nullptr},
    {2, "", "タイトルにもどる", "", 0, 390, 0, back_to_title_chosen},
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
void go_to_key_configuration(Menu& menu) {
    menu_switch_to(MENU_KEY_CONFIG, menu);
}
