/*
 * Maps each scene to the handler that scene_step's driver calls for it and the menu it opens.
 * change_scene picks a row by indexing with the scene id, so a row's position must equal its id.
 */
#include "app/scenes.h"
#include "modes/battle.h"
#include "modes/password.h"
#include "modes/story.h"
#include "ui/menu.h"

const Scene SCENE_TABLE[] = {
    {SCENE_TITLE, title_handler, MENU_TITLE},
    {SCENE_GAME_OVER, game_over_handler, MENU_GAME_OVER},
    {SCENE_CONGRATULATIONS, congratulations_handler, MENU_CONGRATULATIONS},
    {SCENE_STORY, story_handler, MENU_PAUSE},
    {SCENE_BATTLE_SETUP, menu_screen_handler, MENU_BATTLE_RULES},
    {SCENE_BATTLE, battle_handler, MENU_PAUSE},
    {SCENE_BATTLE_RESULT, battle_result_handler, MENU_RESULT},
    {SCENE_CONFIG, menu_screen_handler, MENU_CONFIG},
    {SCENE_PASSWORD, password_handler, MENU_PASSWORD},
    {SCENE_NONE, nullptr, MENU_COUNT},
};
