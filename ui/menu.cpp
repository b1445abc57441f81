/*
 * Runs every menu from one MenuSystem holding a Menu per MenuId, the current one and its open and
 * suspended flags. Each frame menu_update reads player 1's actions into one input,
 * command_for_input lets through one command per press, and handle_command passes it to
 * menu_navigate when the menu's MENU_TABLE row accepts it. Trees are built on first use and kept;
 * menu_save and menu_restore store item pointers as storage indices.
 */
#include "ui/menu.h"

#include "app/scenes.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/menu_table.h"

#include <array>
#include <memory>

namespace {

struct MenuSystem {
    std::array<Menu, MENU_COUNT> menus;
    Menu* current = nullptr;
    bool open = false;
    bool suspended = false;
    int hold_counter = 0;
};

// Null before menu_create and after menu_destroy; the public functions other than menu_create
// check it before use.
std::unique_ptr<MenuSystem> g_menus;

// What player 1's actions ask of the menu this frame besides the commands themselves.
constexpr int INPUT_NONE = -1;
constexpr int INPUT_TOGGLE = -2;
// A direction that blocks every menu input of the frame (Left / Right on a list).
constexpr int INPUT_BLOCKED = -3;

constexpr int HOLD_COUNTER_MAX = 1000;

// Up, Down, Left, Right in the order they are tested, and their commands per layout.
constexpr std::array<int, 4> DIRECTION_ACTIONS = {ACTION_UP, ACTION_DOWN, ACTION_LEFT,
                                                  ACTION_RIGHT};
// Indexed by the menu's layout and then by DIRECTION_ACTIONS order; in row 1, for example, Up and
// Down switch tabs while Left and Right move in the list.
constexpr int DIRECTION_COMMANDS[4][4] = {
    {MENU_CMD_PREV, MENU_CMD_NEXT, INPUT_BLOCKED, INPUT_BLOCKED},
    {MENU_CMD_TAB_PREV, MENU_CMD_TAB_NEXT, MENU_CMD_PREV, MENU_CMD_NEXT},
    {MENU_CMD_PREV, MENU_CMD_NEXT, MENU_CMD_TAB_PREV, MENU_CMD_TAB_NEXT},
    {MENU_CMD_PREV, MENU_CMD_NEXT, MENU_CMD_TAB_PREV, MENU_CMD_TAB_NEXT},
};

bool pressed(int action) {
    return input_held(1, action) >= 1;
}

// The menu action beats directions, which beat bomb and punch; the first held direction in Up,
// Down, Left, Right order decides, and a blocked one yields no input even with bomb held.
int read_menu_input(int layout) {
    if (pressed(ACTION_MENU)) return INPUT_TOGGLE;
    for (std::size_t d = 0; d < DIRECTION_ACTIONS.size(); ++d) {
        if (!pressed(DIRECTION_ACTIONS[d])) continue;
        const int command = DIRECTION_COMMANDS[layout][d];
        return command == INPUT_BLOCKED ? INPUT_NONE : command;
    }
    if (pressed(ACTION_BOMB)) return MENU_CMD_CONFIRM;
    if (pressed(ACTION_PUNCH)) return MENU_CMD_BACK;
    return INPUT_NONE;
}

// One command per press: nothing more until every menu input has been released.
int command_for_input(MenuSystem& s, int input) {
    int command = MENU_CMD_NONE;
    // While an open typed-layout menu has typed text this frame, no command is made.
    const bool typed =
        MENU_TABLE[s.current->id].layout == LAYOUT_TYPED && s.open && !kit::typed_text().empty();
    if (typed) {
        // A bound key typed counts as this press: nothing more until it is let go.
        s.hold_counter = input == INPUT_NONE ? 0 : 1;
    } else if (s.suspended) {
        // A suspended menu takes nothing and forgets the hold, so a key still held on resume fires
        // on the next frame.
        s.hold_counter = 0;
    } else if (!s.open && MENU_TABLE[s.current->id].mode == MENU_MODE_SCREEN) {
        // A closed screen menu opens on any frame, whatever is pressed, leaving the counter alone.
        command = MENU_CMD_OPEN;
    } else if (input == INPUT_TOGGLE) {
        if (++s.hold_counter == 1) command = s.open ? MENU_CMD_LEAVE : MENU_CMD_OPEN;
    } else if (input != INPUT_NONE && s.open) {
        if (++s.hold_counter == 1) command = input;
    } else {
        // Reached with no input, or with a command input while the menu is closed; either way the
        // next press counts afresh.
        s.hold_counter = 0;
    }
    if (s.hold_counter > HOLD_COUNTER_MAX) s.hold_counter = 1;
    return command;
}

// The cursor is in the menu's first list: a value of a group under a tab root, an entry
// of the root otherwise.
bool at_top_level(const Menu& menu) {
    const MenuItem* cursor = menu.cursor;
    if (!cursor || !menu.root) return false;
    if (menu.root->kind == ITEM_TAB) return cursor->parent && cursor->parent->parent == menu.root;
    return cursor->parent == menu.root;
}

// Builds at most once; a row without a builder leaves root null, and such a menu never opens.
void build(Menu& menu) {
    if (menu.root) return;
    if (const auto builder = MENU_TABLE[menu.id].build) builder(menu);
}

bool selectable(const MenuItem* item) {
    return !item->not_selectable;
}

// Moves to the previous item; from the first item it wraps to the last selectable one after it,
// and stays put when none is.
void step_back(Menu& menu) {
    MenuItem* cursor = menu.cursor;
    if (cursor->prev) {
        menu.cursor = cursor->prev;
        return;
    }
    for (MenuItem* item = cursor->next; item; item = item->next)
        if (selectable(item)) menu.cursor = item;
}

void step_forward(Menu& menu) {
    MenuItem* cursor = menu.cursor;
    for (MenuItem* item = cursor->next; item; item = item->next) {
        if (selectable(item)) {
            menu.cursor = item;
            return;
        }
    }
    if (cursor->parent) menu.cursor = cursor->parent->first_child;
}

// Cycles through a tab root's groups with wraparound, e.g. forward from the last group goes to the
// first, and puts the cursor on the new group's remembered value.
void change_tab(Menu& menu, bool forward) {
    MenuItem* root = menu.root;
    if (!root || root->kind != ITEM_TAB || !root->chosen) return;
    MenuItem* group = forward ? root->chosen->next : root->chosen->prev;
    if (!group) {
        group = root->first_child;
        if (!forward)
            while (group->next) group = group->next;
    }
    root->chosen = group;
    menu.cursor = group->chosen;
}

void confirm(Menu& menu) {
    MenuItem* item = menu.cursor;
    if (item->first_child) {
        menu.cursor = item->chosen ? item->chosen : item->first_child;
        return;
    }
    // The callback may switch menus, so the advance after it works on g_menus->current rather than
    // on menu.
    if (item->callback) item->callback(menu);
    // A menu the callback closed keeps its cursor on the confirmed item for the next visit.
    if (MENU_TABLE[menu.id].confirm == CONFIRM_ADVANCE && item->next && g_menus->open)
        menu_navigate(*g_menus->current, MENU_CMD_NEXT);
}

// At the top with no parent menu nothing happens here; menu_update turns that case into a leave
// beforehand.
void back(Menu& menu) {
    if (!at_top_level(menu)) {
        menu.cursor = menu.cursor->parent;
        return;
    }
    if (menu.parent_menu != MENU_NONE) g_menus->current = &g_menus->menus[menu.parent_menu];
}

// A screen menu is left by going to the title scene and keeps its open flag; a pop-up closes and
// then runs its table row's on_leave hook.
void leave(Menu& menu) {
    const MenuTableRow& row = MENU_TABLE[menu.id];
    if (row.mode == MENU_MODE_SCREEN) {
        change_scene(SCENE_TITLE);
        return;
    }
    g_menus->open = false;
    if (row.on_leave) row.on_leave();
}

void handle_command(Menu& menu, int command) {
    // accepts is a bit mask over commands, e.g. bit 5 for confirm; after_input runs every frame,
    // even without a command, for the menu current after the command.
    if (command != MENU_CMD_NONE && (MENU_TABLE[menu.id].accepts & (1u << command)))
        menu_navigate(menu, command);
    Menu& now = *g_menus->current;
    if (const auto tend = MENU_TABLE[now.id].after_input) tend(now);
}

} // namespace

// Replaces any earlier system, dropping built trees, and stamps each menu with its own id so
// MENU_TABLE[menu.id] finds its row.
void menu_create() {
    g_menus = std::make_unique<MenuSystem>();
    for (int id = 0; id < MENU_COUNT; ++id) g_menus->menus[static_cast<std::size_t>(id)].id = id;
}

void menu_destroy() {
    g_menus.reset();
}

void menu_save(MenuMoment& out) {
    if (!g_menus) return;
    const MenuSystem& s = *g_menus;
    for (std::size_t id = 0; id < s.menus.size(); ++id) {
        const Menu& menu = s.menus[id];
        MenuPlace& place = out.menus[id];
        place.built = menu.root != nullptr;
        place.cursor = menu.cursor ? menu.cursor->index : -1;
        place.parent_menu = menu.parent_menu;
        place.chosen.resize(menu.items.size());
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            place.chosen[i] = menu.items[i].chosen ? menu.items[i].chosen->index : -1;
    }
    out.current = s.current ? s.current->id : -1;
    out.open = s.open;
    out.suspended = s.suspended;
    out.hold_counter = s.hold_counter;
}

void menu_restore(const MenuMoment& in) {
    if (!g_menus) return;
    MenuSystem& s = *g_menus;
    for (std::size_t id = 0; id < s.menus.size(); ++id) {
        Menu& menu = s.menus[id];
        const MenuPlace& place = in.menus[id];
        // A tree built after the saved moment is dropped; the next use builds it afresh.
        if (!place.built) {
            menu.items.clear();
            menu.root = menu.cursor = nullptr;
        } else {
            // A built tree is kept and repointed; a rebuilt one must come out of its builder in
            // the same order for the saved indices to name the same items.
            build(menu);
        }
        auto item_at = [&menu](int index) -> MenuItem* {
            return index >= 0 && static_cast<std::size_t>(index) < menu.items.size()
                       ? &menu.items[static_cast<std::size_t>(index)]
                       : nullptr;
        };
        menu.cursor = item_at(place.cursor);
        menu.parent_menu = place.parent_menu;
        for (std::size_t i = 0; i < menu.items.size() && i < place.chosen.size(); ++i)
            menu.items[i].chosen = item_at(place.chosen[i]);
    }
    s.current = in.current >= 0 && in.current < MENU_COUNT ? &s.menus[in.current] : nullptr;
    s.open = in.open;
    s.suspended = in.suspended;
    s.hold_counter = in.hold_counter;
}

Menu* menu_get(int id) {
    if (!g_menus || id < 0 || id >= MENU_COUNT) return nullptr;
    return &g_menus->menus[static_cast<std::size_t>(id)];
}

Menu* menu_current() {
    return g_menus ? g_menus->current : nullptr;
}

// Resets the cursor to the root's first entry, or under a tab root to the first group's remembered
// value, and null without a root; the open flag is left for a later open command.
void menu_open(int id) {
    Menu* menu = menu_get(id);
    if (!menu) return;
    build(*menu);
    g_menus->current = menu;
    MenuItem* root = menu->root;
    if (root && root->kind == ITEM_SELECT) {
        root->chosen = root->first_child;
        menu->cursor = root->first_child;
    } else if (root && root->kind == ITEM_TAB) {
        root->chosen = root->first_child;
        menu->cursor = root->chosen ? root->chosen->chosen : nullptr;
    } else {
        menu->cursor = nullptr;
    }
}

void menu_open_scene_menu() {
    const GameState* gs = game_state();
    if (!gs || gs->scene < 0 || gs->scene >= SCENE_NONE) return;
    const int id = SCENE_TABLE[gs->scene].menu;
    if (id != MENU_COUNT) menu_open(id);
}

// Keeps the target's cursor and choices from its last visit and records from as the parent, so
// back at its top returns there.
void menu_switch_to(int id, const Menu& from) {
    Menu* menu = menu_get(id);
    if (!menu) return;
    build(*menu);
    g_menus->current = menu;
    menu->parent_menu = from.id;
}

bool menu_update(int flags) {
    if (!g_menus || !g_menus->current) return false;
    MenuSystem& s = *g_menus;
    const int input = read_menu_input(MENU_TABLE[s.current->id].layout);
    // Under RESULT_FREEZE nothing changes: the counter, cursor and flags stay, and only the open
    // state is reported.
    if (flags & RESULT_FREEZE) return s.open;
    Menu& menu = *s.current;
    int command = command_for_input(s, input);
    if (command == MENU_CMD_BACK && at_top_level(menu) && menu.parent_menu == MENU_NONE)
        command = MENU_CMD_LEAVE;
    handle_command(menu, command);
    return s.open;
}

void menu_navigate(Menu& menu, int command) {
    if (!g_menus) return;
    if (command == MENU_CMD_OPEN) {
        if (menu.root) g_menus->open = true;
        return;
    }
    if (command == MENU_CMD_LEAVE) {
        leave(menu);
        return;
    }
    if (command == MENU_CMD_TAB_PREV || command == MENU_CMD_TAB_NEXT) {
        change_tab(menu, command == MENU_CMD_TAB_NEXT);
        return;
    }
    if (!menu.cursor) return;
    switch (command) {
    case MENU_CMD_PREV:
    case MENU_CMD_NEXT:
        if (command == MENU_CMD_PREV)
            step_back(menu);
        else
            step_forward(menu);
        // Moving is choosing: the list remembers where the cursor went.
        if (menu.cursor->parent) menu.cursor->parent->chosen = menu.cursor;
        break;
    case MENU_CMD_CONFIRM:
        confirm(menu);
        break;
    case MENU_CMD_BACK:
        back(menu);
        break;
    default:
        break;
    }
}

bool menu_is_open() {
    return g_menus && g_menus->open;
}

void menu_suspend() {
    if (g_menus) g_menus->suspended = true;
}

void menu_resume() {
    if (g_menus) g_menus->suspended = false;
}

void menu_close_current() {
    if (g_menus) g_menus->open = false;
}

int menu_current_id() {
    return g_menus && g_menus->current ? g_menus->current->id : -1;
}

const char* menu_cursor_id() {
    const Menu* menu = menu_current();
    return menu && menu->cursor ? menu->cursor->id : "";
}
