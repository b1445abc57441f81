// The menu engine's state. The menus themselves arrive with the menu screens; until then
// no scene has a menu to open.
#include "ui/menu.h"

#include <memory>

namespace {

struct MenuSystem {
    int current = -1;
    bool open = false;
    bool suspended = false;
};

std::unique_ptr<MenuSystem> g_menus;

} // namespace

void menu_create() {
    g_menus = std::make_unique<MenuSystem>();
}
void menu_destroy() {
    g_menus.reset();
}
void menu_open_scene_menu() {}
bool menu_update(int) {
    return g_menus && g_menus->open;
}
void menu_draw() {}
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
    if (g_menus && g_menus->current >= 0) g_menus->open = false;
}
int menu_current_id() {
    return g_menus ? g_menus->current : -1;
}
const char* menu_cursor_id() {
    return "";
}
