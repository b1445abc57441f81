// Building a menu's item tree from its rows, and finding items in it.
#include "ui/menu.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Flag strings are read for at most this many comma-separated words; any later words are ignored.
constexpr int MAX_FLAG_WORDS = 10;

struct RowFlags {
    int kind = ITEM_PLAIN;
    bool show_all_groups = false;
    bool not_selectable = false;
};

// Each word is compared whole and unknown words are skipped; a later select or tab overrides an
// earlier one. For example "tab,tab_noselect_show" gives ITEM_TAB with show_all_groups set, and an
// empty string gives the defaults.
RowFlags parse_flags(const char* flags) {
    RowFlags parsed;
    std::string_view rest(flags);
    for (int word_count = 0; word_count < MAX_FLAG_WORDS; ++word_count) {
        const std::size_t comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        if (word == "select") parsed.kind = ITEM_SELECT;
        if (word == "tab") parsed.kind = ITEM_TAB;
        if (word == "tab_noselect_show") parsed.show_all_groups = true;
        if (word == "self_noselect") parsed.not_selectable = true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return parsed;
}

// snprintf truncates to N - 1 characters and always terminates; a null source yields an empty
// string.
template <std::size_t N> void copy_text(char (&to)[N], const char* from) {
    std::snprintf(to, N, "%s", from ? from : "");
}

MenuItem make_item(const MenuItemRow& row) {
    const RowFlags flags = parse_flags(row.flags);
    MenuItem item;
    copy_text(item.id, row.id);
    copy_text(item.label, row.label.literal);
    item.text = row.label.text;
    item.hide_unless_highlighted = row.hide;
    item.x = row.x;
    item.y = row.y;
    item.kind = flags.kind;
    item.show_all_groups = flags.show_all_groups;
    item.not_selectable = flags.not_selectable;
    item.callback = row.callback;
    return item;
}

void link_after(MenuItem& sibling, MenuItem& item) {
    item.parent = sibling.parent;
    item.prev = &sibling;
    item.next = sibling.next;
    sibling.next = &item;
}

// The first value of a menu becomes its cursor: the first entry under a list root, the
// first value of the first group under a tab root.
bool is_first_value(const Menu& menu, int level) {
    // Levels are compared as the rows give them, so the root row must be at level 1 for these to
    // be its children and grandchildren. Once a cursor is set, no later row replaces it.
    return !menu.cursor && ((menu.root->kind == ITEM_SELECT && level == 2) ||
                            (menu.root->kind == ITEM_TAB && level == 3));
}

} // namespace

MenuLabel::MenuLabel(const char* literal) {
    copy_text(this->literal, literal);
}

// A text id other than T_NONE wins over the copied literal, so a row's literal words show only
// once its text id is cleared.
const char* menu_item_label(const MenuItem& item) {
    return item.text != T_NONE ? tr(item.text) : item.label;
}

MenuItemRow menu_row(int level, const char* flags, const MenuLabel& label, const char* id, int x,
                     int y, int hide, MenuCallback callback) {
    MenuItemRow row;
    row.level = level;
    copy_text(row.flags, flags);
    row.label = label;
    copy_text(row.id, id);
    row.x = x;
    row.y = y;
    row.hide = hide;
    row.callback = callback;
    return row;
}

// Rows deepen one level at a time: a deeper row is the first child of the row before it,
// an equal one its next sibling, a shallower one the next sibling of its ancestor there.
void menu_add_items(const MenuItemRow* rows, Menu& menu) {
    // A menu is built once: a second call, or rows whose first entry is the level-0 terminator,
    // adds nothing.
    if (menu.root || rows->level == 0) return;
    menu.root = &menu.items.emplace_back(make_item(*rows));
    menu.root->index = 0;
    MenuItem* previous = menu.root;
    int level = rows->level;
    // The rows must end with a level-0 row, which is not itself added.
    for (const MenuItemRow* row = rows + 1; row->level != 0; ++row) {
        MenuItem& item = menu.items.emplace_back(make_item(*row));
        item.index = static_cast<int>(menu.items.size()) - 1;
        if (row->level > level) {
            item.parent = previous;
            previous->first_child = &item;
            // Each parent's chosen entry starts as its first child.
            previous->chosen = &item;
            level = row->level;
            if (is_first_value(menu, level)) menu.cursor = &item;
        } else {
            MenuItem* reached = previous;
            // Climbs one parent per level. Going from an entry at level 3 to a row at level 2,
            // reached becomes that entry's level-2 group, and the new row is linked after the
            // group.
            while (level > row->level && reached->parent) {
                reached = reached->parent;
                --level;
            }
            link_after(*reached, item);
            level = row->level;
        }
        previous = &item;
    }
}

// Depth-first, each item before its children and those before its later siblings; the first match
// wins, and a null id finds nothing.
MenuItem* menu_find_item(MenuItem* first, const char* id) {
    if (!id) return nullptr;
    for (MenuItem* item = first; item; item = item->next) {
        if (std::strcmp(item->id, id) == 0) return item;
        if (MenuItem* found = menu_find_item(item->first_child, id)) return found;
    }
    return nullptr;
}

// Given a picker group's id, this yields the symbol now chosen in that group; it is null if no
// item has the id.
MenuItem* menu_find_choice(MenuItem* first, const char* id) {
    MenuItem* item = menu_find_item(first, id);
    return item ? item->chosen : nullptr;
}
