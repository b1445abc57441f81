// The menu engine: one current menu, open or closed, navigated with player 1's actions.
#pragma once

enum MenuId {
    MENU_TITLE = 1,
    MENU_PAUSE = 2,
    MENU_BATTLE_RULES = 3,
    MENU_RESULT = 6,
    MENU_CONFIG = 7,
    MENU_PASSWORD = 9,
    MENU_GAME_OVER = 10,
    MENU_CONGRATULATIONS = 11,
    MENU_COUNT = 12,
};

void menu_create();
void menu_destroy();
void menu_open_scene_menu();
bool menu_update(int flags);
void menu_draw();
bool menu_is_open();
void menu_suspend();
void menu_resume();
void menu_close_current();
// The current menu's id, or -1; the id of the item under the cursor, or empty.
int menu_current_id();
const char* menu_cursor_id();
