// The menu table: for every menu id its mode, how directions become commands, which
// commands it carries out, how it confirms, and the functions that build and tend it.
#pragma once

#include "ui/menu.h"

enum MenuLayout {
    LAYOUT_LIST,       // Up / Down move; Left or Right held blocks all input
    LAYOUT_GROUP_ROWS, // Up / Down change the row, Left / Right the value
    LAYOUT_SIDE_TABS,  // Up / Down move in the list, Left / Right change the tab
    // As side tabs, for pages that take typed text: a frame in which something was typed
    // gives no command, as the keys typed may be bound to actions too.
    LAYOUT_TYPED,
};

enum ConfirmStyle {
    CONFIRM_STAY,    // descend or run the callback
    CONFIRM_ADVANCE, // the same, then step to the next item
};

// Bit (1 << command) set for every command the menu carries out.
constexpr unsigned accepts_up_to(int last_command) {
    return (2u << last_command) - 1u;
}

struct MenuTableRow {
    int id;
    int mode;
    int layout;
    unsigned accepts;
    int confirm;
    void (*build)(Menu&);       // none: the menu has no items
    void (*after_input)(Menu&); // run every frame after the menu's input is handled
    void (*on_leave)();         // run when a pop-up menu closes
};

extern const MenuTableRow MENU_TABLE[MENU_COUNT];
