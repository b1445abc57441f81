// The password entry: four positions of one digit each.
#include "modes/password.h"
#include "ui/menu_screens.h"
#include "ui/texts.h"

#include <array>
#include <cstdio>

namespace {

constexpr int POSITIONS = 4;
constexpr int DIGITS = 10;
// The root, a group and ten digits per position, and the closing row.
constexpr int ROW_COUNT = 1 + POSITIONS * (1 + DIGITS) + 1;

int group_x(int position) {
    return 180 + 30 * position;
}

} // namespace

// Each position lists its digits as 0, 9, 8, ..., 1, so stepping back through the list
// (Up) raises the digit and stepping forward (Down) lowers it. Only the chosen digit of
// each position is shown, and the arrow only under the current position.
void build_password_menu(Menu& menu) {
    std::array<MenuItemRow, ROW_COUNT> rows{};
    int n = 0;
    rows[n++] = menu_row(1, "tab,tab_noselect_show", "", "", 200, 100, 0, nullptr);
    for (int p = 1; p <= POSITIONS; ++p) {
        char id[16];
        format_text(id, sizeof id, "%d", p);
        rows[n++] = menu_row(2, "select", "↑", id, group_x(p), 220, 1, nullptr);
        for (int k = 0; k < DIGITS; ++k) {
            const int digit = (DIGITS - k) % DIGITS;
            char label[16];
            format_text(label, sizeof label, "%d", digit);
            format_text(id, sizeof id, "%d_%d", p, digit);
            rows[n++] = menu_row(3, "", label, id, group_x(p) + 5, 205, 1, password_entered);
        }
    }
    menu_add_items(rows.data(), menu);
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
