// The menu engine: one tree of items per menu, one current menu, open or closed, navigated
// with player 1's actions one press at a time and drawn as text.
#pragma once

#include "ui/language.h"

#include <array>
#include <deque>
#include <vector>

enum MenuId {
    MENU_NONE = 0,
    MENU_TITLE = 1,
    MENU_PAUSE = 2,
    MENU_BATTLE_RULES = 3,
    MENU_PLAYER_SLOTS = 4,
    MENU_STAGE_SELECT = 5,
    MENU_RESULT = 6,
    MENU_CONFIG = 7,
    MENU_KEY_CONFIG = 8,
    MENU_PASSWORD = 9,
    MENU_GAME_OVER = 10,
    MENU_CONGRATULATIONS = 11,
    MENU_OPTIONS = 12,
    MENU_CONTROLS = 13,
    MENU_NETWORK = 14,
    MENU_NET_FOUND = 15,
    MENU_NET_ROOM = 16,
    MENU_NET_ADDRESS = 17,
    MENU_NET_LOBBY = 18,
    MENU_NET_WAIT = 19,
    MENU_COUNT = 20,
};

enum MenuMode { MENU_MODE_NONE = 0, MENU_MODE_SCREEN = 2, MENU_MODE_POPUP = 3 };

enum MenuCommand {
    MENU_CMD_OPEN = 0,
    MENU_CMD_PREV = 1,
    MENU_CMD_NEXT = 2,
    MENU_CMD_TAB_PREV = 3,
    MENU_CMD_TAB_NEXT = 4,
    MENU_CMD_CONFIRM = 5,
    MENU_CMD_BACK = 6,
    MENU_CMD_LEAVE = 7,
    MENU_CMD_NONE = 8,
};

enum ItemKind { ITEM_PLAIN = 0, ITEM_SELECT = 1, ITEM_TAB = 2 };

constexpr int MENU_TEXT = 64;
constexpr int MENU_FLAGS = 128;
constexpr int MENU_COLOUR_HIGHLIGHTED = 0xFFFFFF;
// Unselected items: grey at 6.2 : 1 against black and 5.5 : 1 against the darkest a pop-up's
// panel leaves of a white field behind it, so they read while the selection still stands out.
constexpr int MENU_COLOUR_NORMAL = 0x8C8C8C;

struct Menu;
using MenuCallback = void (*)(Menu&);

struct MenuItem {
    char id[MENU_TEXT] = {};
    char label[MENU_TEXT] = {}; // shown when the item has no text id
    int text = T_NONE;          // the label's text in the table
    int hide_unless_highlighted = 0;
    int value_x = 0;
    int value_y = 0;
    char value_text[MENU_TEXT] = {}; // the key configuration screen writes the bindings here
    int x = 0;                       // 0: centred horizontally
    int y = 0;                       // 0: y 225
    int colour_highlighted = MENU_COLOUR_HIGHLIGHTED;
    int colour_normal = MENU_COLOUR_NORMAL;
    int kind = ITEM_PLAIN;
    MenuItem* chosen = nullptr; // the child this item remembers as its choice
    bool show_all_groups = false;
    bool not_selectable = false; // skipped going down, always drawn highlighted
    MenuCallback callback = nullptr;
    MenuItem* parent = nullptr;
    MenuItem* first_child = nullptr;
    MenuItem* prev = nullptr;
    MenuItem* next = nullptr;
    int index = 0; // the item's place in its menu's storage
};

// A row's label: a text of the table, or a literal the same in every language ("1P", "2:00").
struct MenuLabel {
    MenuLabel() = default;
    MenuLabel(const char* literal);
    MenuLabel(TextId id) : text(id) {}
    char literal[MENU_TEXT] = {};
    int text = T_NONE;
};

// One row of a menu's contents; a builder hands an array of them, ended by a row of
// level 0, to menu_add_items.
struct MenuItemRow {
    int level = 0;               // 1 = root
    char flags[MENU_FLAGS] = {}; // "select", "tab", "tab_noselect_show", "self_noselect"
    MenuLabel label;
    char id[MENU_TEXT] = {};
    int x = 0;
    int y = 0;
    int hide = 0; // 1: drawn only while highlighted
    MenuCallback callback = nullptr;
};

struct Menu {
    int id = MENU_NONE;
    MenuItem* root = nullptr;
    MenuItem* cursor = nullptr;
    int parent_menu = MENU_NONE; // the menu that led here; 0 = none
    std::deque<MenuItem> items;  // the tree's storage; built on first use, kept for the run
};

// Where every menu stands, with items named by their place in the menu's storage, so a
// moment of play can be saved and restored without pointers.
struct MenuPlace {
    bool built = false;
    int cursor = -1;
    int parent_menu = MENU_NONE;
    std::vector<int> chosen; // per item; -1 = none
};
struct MenuMoment {
    std::array<MenuPlace, MENU_COUNT> menus{};
    int current = -1;
    bool open = false;
    bool suspended = false;
    int hold_counter = 0;
};

void menu_create();
void menu_save(MenuMoment& out);
void menu_restore(const MenuMoment& in);
// Forgets every menu (tests start from nothing).
void menu_destroy();
void menu_open(int id);
void menu_open_scene_menu();
// One frame of menu input; returns whether a menu is open afterwards.
bool menu_update(int flags);
void menu_draw();
bool menu_is_open();
void menu_suspend();
void menu_resume();
void menu_close_current();
void menu_navigate(Menu& menu, int command);
void menu_switch_to(int id, const Menu& from);
void menu_add_items(const MenuItemRow* rows, Menu& menu);
// A row with formatted texts, for the builders that make their rows in a loop.
MenuItemRow menu_row(int level, const char* flags, const MenuLabel& label, const char* id, int x,
                     int y, int hide, MenuCallback callback);
// The label as drawn, in the current language.
const char* menu_item_label(const MenuItem& item);
// The items the current menu draws, in drawing order; none while no menu is open.
std::vector<const MenuItem*> menu_drawn_items();
MenuItem* menu_find_item(MenuItem* first, const char* id);
MenuItem* menu_find_choice(MenuItem* first, const char* id);
// The menu with this id (built or not), or none without an engine or for a bad id.
Menu* menu_get(int id);
Menu* menu_current();
// The current menu's id, or -1; the id of the item under the cursor, or empty.
int menu_current_id();
const char* menu_cursor_id();
