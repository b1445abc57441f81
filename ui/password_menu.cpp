// The password entry: four positions of one digit each.
#include "modes/password.h"
#include "ui/menu_screens.h"
#include "ui/texts.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int POSITIONS = 4;

} // namespace

void build_picker_page(Menu& menu, const PickerPage& page) {
    std::vector<MenuItemRow> rows;
    rows.push_back(menu_row(1, "tab,tab_noselect_show", "", "", 200, 100, 0, nullptr));
    for (int p = 1; p <= page.positions; ++p) {
        const int x = page.first_x + page.step_x * p;
        char id[16];
        format_text(id, sizeof id, "%d", p);
        rows.push_back(menu_row(2, "select", "↑", id, x, page.arrow_y, 1, nullptr));
        for (const char symbol : page.symbols) {
            const char label[2] = {symbol, '\0'};
            format_text(id, sizeof id, "%d_%c", p, symbol);
            rows.push_back(
                menu_row(3, "", label, id, x + page.symbol_dx, page.symbol_y, 1, page.chosen));
        }
    }
    rows.emplace_back();
    menu_add_items(rows.data(), menu);
}

// Each position lists its digits as 0, 9, 8, ..., 1, so stepping back through the list
// (Up) raises the digit and stepping forward (Down) lowers it. Only the chosen digit of
// each position is shown, and the arrow only under the current position.
void build_password_menu(Menu& menu) {
    build_picker_page(menu, {POSITIONS, "0987654321", 180, 30, 5, 205, 220, password_entered});
}

// The first position is the thousands digit.
void password_entered(Menu& menu) {
    MenuItem* first = menu.root ? menu.root->first_child : nullptr;
    int value = 0;
    int weight = 1000;
    for (int p = 1; p <= POSITIONS; ++p, weight /= 10) {
        char group[16];
        format_text(group, sizeof group, "%d", p);
        const MenuItem* choice = menu_find_choice(first, group);
        int position = 0;
        int digit = 0;
        if (choice && std::sscanf(choice->id, "%d_%d", &position, &digit) == 2)
            value += digit * weight;
    }
    password_enter(value);
}
