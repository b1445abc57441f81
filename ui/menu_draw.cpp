// Drawing the current menu: its items as text, the highlighted ones white.
#include "kit/kit.h"
#include "ui/menu.h"
#include "ui/menu_table.h"
#include "ui/net_menus.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int DEFAULT_Y = 225;
// The dark panel a pop-up menu's list stands on, so that its grey entries read over the
// field as they do on the black screens.
constexpr int PANEL_MARGIN = 16;
constexpr int PANEL_OPACITY = 236;
constexpr kit::Colour PANEL_EDGE = 0x606060;

int text_x(const char* text, int x) {
    return x == 0 ? (kit::SCREEN_W - kit::default_string_width(text)) / 2 : x;
}

int text_y(int y) {
    return y == 0 ? DEFAULT_Y : y;
}

void draw_menu_text(const char* text, int x, int y, int colour) {
    if (text[0] == '\0') return;
    kit::draw_default_string(text_x(text, x), text_y(y), text, static_cast<kit::Colour>(colour));
}

void draw_panel(const MenuItem& list) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const MenuItem* item = list.first_child; item; item = item->next) {
        const char* label = menu_item_label(*item);
        const int x = text_x(label, item->x);
        const int y = text_y(item->y);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + kit::default_string_width(label));
        bottom = std::max(bottom, y + kit::default_font_size() * 4 / 3);
    }
    if (left > right) return;
    left -= 2 * PANEL_MARGIN;
    right += 2 * PANEL_MARGIN;
    top -= PANEL_MARGIN;
    bottom += PANEL_MARGIN;
    kit::set_blend(kit::Blend::Alpha, PANEL_OPACITY);
    kit::fill_box(left, top, right, bottom, kit::rgb(0, 0, 0));
    kit::set_blend(kit::Blend::Normal, 255);
    kit::draw_box_outline(left, top, right, bottom, PANEL_EDGE);
}

// The remembered choice of its list, or an item the cursor never rests on.
bool highlighted(const MenuItem& item) {
    return (item.parent && item.parent->chosen == &item) || item.not_selectable;
}

bool shown(const MenuItem& item) {
    return highlighted(item) || !item.hide_unless_highlighted;
}

void add_children(const MenuItem& parent, std::vector<const MenuItem*>& out) {
    for (const MenuItem* item = parent.first_child; item; item = item->next)
        if (shown(*item)) out.push_back(item);
}

// The list the cursor is in, under a list root; none under a tab root.
const MenuItem* cursor_list(const Menu& menu) {
    const MenuItem* cursor = menu.cursor;
    if (menu.root->kind == ITEM_TAB || !cursor || !cursor->parent ||
        cursor->parent->kind != ITEM_SELECT)
        return nullptr;
    return cursor->parent;
}

} // namespace

// Tab roots show every group label and the values of the current group (of every group
// with show_all_groups); other roots show the list the cursor is in.
std::vector<const MenuItem*> menu_drawn_items() {
    std::vector<const MenuItem*> out;
    const Menu* menu = menu_current();
    if (!menu || !menu_is_open() || !menu->root) return out;
    const MenuItem& root = *menu->root;
    if (root.kind == ITEM_TAB) {
        for (const MenuItem* group = root.first_child; group; group = group->next) {
            if (shown(*group)) out.push_back(group);
            if (group == root.chosen || root.show_all_groups) add_children(*group, out);
        }
    } else if (const MenuItem* list = cursor_list(*menu)) {
        add_children(*list, out);
    }
    return out;
}

void menu_draw() {
    const Menu* menu = menu_current();
    if (!menu || !menu_is_open() || !menu->root) return;
    const MenuItem* list = cursor_list(*menu);
    if (list && MENU_TABLE[menu->id].mode == MENU_MODE_POPUP) draw_panel(*list);
    for (const MenuItem* item : menu_drawn_items()) {
        const int colour = highlighted(*item) ? item->colour_highlighted : item->colour_normal;
        draw_menu_text(menu_item_label(*item), item->x, item->y, colour);
        draw_menu_text(item->value_text, item->value_x, item->value_y, colour);
    }
    if (menu->id == MENU_NET_WAIT) draw_room_code();
}
