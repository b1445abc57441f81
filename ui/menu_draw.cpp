// Drawing the current menu: its items as text, the highlighted ones white.
#include "kit/kit.h"
#include "ui/menu.h"

namespace {

constexpr int DEFAULT_Y = 225;

void draw_menu_text(const char* text, int x, int y, int colour) {
    if (text[0] == '\0') return;
    if (x == 0) x = (kit::SCREEN_W - kit::default_string_width(text)) / 2;
    if (y == 0) y = DEFAULT_Y;
    kit::draw_default_string(x, y, text, static_cast<kit::Colour>(colour));
}

// The remembered choice of its list, or an item the cursor never rests on.
bool highlighted(const MenuItem& item) {
    return (item.parent && item.parent->chosen == &item) || item.not_selectable;
}

void draw_item(const MenuItem& item) {
    const bool lit = highlighted(item);
    if (!lit && item.hide_unless_highlighted) return;
    const int colour = lit ? item.colour_highlighted : item.colour_normal;
    draw_menu_text(item.label, item.x, item.y, colour);
    draw_menu_text(item.value_text, item.value_x, item.value_y, colour);
}

void draw_children(const MenuItem& parent) {
    for (const MenuItem* item = parent.first_child; item; item = item->next) draw_item(*item);
}

} // namespace

// Tab roots show every group label and the values of the current group (of every group
// with show_all_groups); other roots show the list the cursor is in.
void menu_draw() {
    const Menu* menu = menu_current();
    if (!menu || !menu_is_open() || !menu->root) return;
    const MenuItem& root = *menu->root;
    if (root.kind == ITEM_TAB) {
        for (const MenuItem* group = root.first_child; group; group = group->next) {
            draw_item(*group);
            if (group == root.chosen || root.show_all_groups) draw_children(*group);
        }
        return;
    }
    const MenuItem* cursor = menu->cursor;
    if (cursor && cursor->parent && cursor->parent->kind == ITEM_SELECT)
        draw_children(*cursor->parent);
}
