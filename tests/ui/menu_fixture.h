// Runs the real game to a menu and presses keys one at a time, the way a player would.
#pragma once

#include "tests/support/game_fixture.h"
#include "ui/menu.h"

#include <string>

constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;
constexpr int KEY_OK = 44;
constexpr int KEY_CANCEL = 45;
constexpr int KEY_MENU = 50;

class MenuFixture : public GameFixture {
  protected:
    // One press: the key is down for one frame and up for the next.
    void press(int code) {
        hold_keys({code}, 1);
        run_frames(1);
    }
    // The scene's run state, and one frame more: the menu shows itself on the first frame
    // the scene no longer freezes.
    void run_until_menu_shows() {
        run_until_scene_runs();
        run_frames(1);
    }
    // The title scene running with its menu open.
    void reach_title() {
        run_until_menu_shows();
        ASSERT_TRUE(menu_is_open());
        ASSERT_EQ(menu_current_id(), MENU_TITLE);
    }
    // Puts the cursor of a menu on an item, as if the player had walked there.
    static void put_cursor(int menu_id, const char* item_id) {
        Menu* menu = menu_get(menu_id);
        MenuItem* item = menu ? menu_find_item(menu->root, item_id) : nullptr;
        ASSERT_NE(item, nullptr) << item_id;
        menu->cursor = item;
        for (MenuItem* up = item; up->parent; up = up->parent) up->parent->chosen = up;
    }
    static std::string cursor() { return menu_cursor_id(); }
    static MenuItem* item(int menu_id, const char* item_id) {
        Menu* menu = menu_get(menu_id);
        return menu ? menu_find_item(menu->root, item_id) : nullptr;
    }
};

// The first item of a menu, in the order the rows were written, whose label as drawn matches.
inline MenuItem* labelled(MenuItem* first, const char* label) {
    for (MenuItem* it = first; it; it = it->next) {
        if (std::string(menu_item_label(*it)) == label) return it;
        if (MenuItem* found = labelled(it->first_child, label)) return found;
    }
    return nullptr;
}
