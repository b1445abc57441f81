// The key configuration screen: each player's bindings, their reset, and capture; and the
// controls page, which lists every action's binding of each player.
#include "input/input.h"
#include "ui/menu_screens.h"
#include "ui/texts.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int PLAYERS = 4;
// Per player: the group, reset, set, the heading of the bindings and one row per
// configurable action.
constexpr int ROWS_PER_PLAYER = 4 + CAPTURED_ACTIONS;
constexpr int ROW_COUNT = 1 + PLAYERS * ROWS_PER_PLAYER + 1;
// The binding stands this far right of its action's label.
constexpr int VALUE_OFFSET = 150;
// The controls page: a group per player, a row per action and the line on the player's pad.
constexpr int CONTROLS_ROW_COUNT = 1 + PLAYERS * (2 + ACTION_COUNT) + 1;
constexpr int CONTROLS_X = 110;
constexpr int CONTROLS_VALUE_X = 270;

// The player of a group id or entry id ("1P", "2PINIT", "3P上" ...); 0 for none.
int player_in(const char* id) {
    for (int n = 1; n <= PLAYERS; ++n) {
        char tag[8];
        format_text(tag, sizeof tag, "%dP", n);
        if (std::strstr(id, tag)) return n;
    }
    return 0;
}

int cursor_player(const Menu& menu) {
    const MenuItem* cursor = menu.cursor;
    return cursor && cursor->parent ? player_in(cursor->parent->id) : 0;
}

// The first action whose name occurs in the entry id; -1 for the entries without one.
int action_in(const char* id) {
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (std::strstr(id, action_name(a))) return a;
    return -1;
}

std::string binding_text(int player, int action) {
    const InputState* input = input_state();
    if (!input || action < 0) return {};
    const KeyBinding& b =
        input->players[static_cast<std::size_t>(player)].bindings[static_cast<std::size_t>(action)];
    return input_binding_name(b.device, b.code);
}

// The message of the row the capture is waiting on, or none.
const char* capture_message(int player, int action) {
    const int state = input_capture_state();
    if (state == 0 || action < 0 || player != input_capture_player() ||
        action != input_capture_index())
        return nullptr;
    return tr(state == 1 ? T_PRESS_A_KEY : T_KEY_IN_USE);
}

void add_player_group(std::array<MenuItemRow, CONTROLS_ROW_COUNT>& rows, int& n, int p) {
    char group[16];
    format_text(group, sizeof group, "%dP", p);
    rows[static_cast<std::size_t>(n++)] =
        menu_row(2, "select", group, group, 160 + 40 * p, 100, 0, nullptr);
    for (int a = 0; a < ACTION_COUNT; ++a) {
        char id[MENU_TEXT];
        format_text(id, sizeof id, "%s%s", group, action_name(a));
        rows[static_cast<std::size_t>(n++)] =
            menu_row(3, "self_noselect", static_cast<TextId>(action_text(a)), id, CONTROLS_X,
                     140 + 25 * a, 0, nullptr);
    }
    char id[MENU_TEXT];
    format_text(id, sizeof id, "%sOWNPAD", group);
    rows[static_cast<std::size_t>(n++)] =
        menu_row(3, "self_noselect", "", id, CONTROLS_X, 150 + 25 * ACTION_COUNT, 0, nullptr);
}

} // namespace

void build_controls_menu(Menu& menu) {
    std::array<MenuItemRow, CONTROLS_ROW_COUNT> rows{};
    int n = 0;
    rows[static_cast<std::size_t>(n++)] = menu_row(1, "tab", "", "", 200, 100, 0, nullptr);
    for (int p = 1; p <= PLAYERS; ++p) add_player_group(rows, n, p);
    menu_add_items(rows.data(), menu);
}

// The shown player's rows get their bindings beside them, and the last row says which pad
// also plays the player through the default pad bindings (none when the bindings name a pad).
void refresh_controls(Menu& menu) {
    const MenuItem* group = menu.root ? menu.root->chosen : nullptr;
    const int player = group ? player_in(group->id) : 0;
    if (player == 0) return;
    for (MenuItem* entry = group->first_child; entry; entry = entry->next) {
        if (std::strstr(entry->id, "OWNPAD")) {
            const int pad = input_own_pad(player);
            const std::string line =
                pad ? tr_with(T_ALSO_PAD, {std::to_string(pad), std::to_string(player)}) : "";
            entry->value_x = CONTROLS_X;
            entry->value_y = entry->y;
            format_text(entry->value_text, MENU_TEXT, "%s", line.c_str());
            continue;
        }
        const std::string binding = binding_text(player, action_in(entry->id));
        entry->value_x = CONTROLS_VALUE_X;
        entry->value_y = entry->y;
        format_text(entry->value_text, MENU_TEXT, "%s",
                    binding.empty() ? tr(T_NOT_BOUND) : binding.c_str());
    }
}

void build_key_config_menu(Menu& menu) {
    std::array<MenuItemRow, ROW_COUNT> rows{};
    int n = 0;
    rows[n++] = menu_row(1, "tab", "", "", 200, 100, 0, nullptr);
    for (int p = 1; p <= PLAYERS; ++p) {
        char group[16];
        char id[MENU_TEXT];
        format_text(group, sizeof group, "%dP", p);
        rows[n++] = menu_row(2, "select", group, group, 160 + 40 * p, 100, 0, nullptr);
        format_text(id, sizeof id, "%sINIT", group);
        rows[n++] = menu_row(3, "", T_RESET_KEYS, id, 125, 150, 0, reset_bindings);
        format_text(id, sizeof id, "%sSET", group);
        rows[n++] = menu_row(3, "", T_SET_KEYS, id, 125, 175, 0, start_capture);
        rows[n++] = menu_row(3, "self_noselect", T_CURRENT_KEYS, "", 200, 150, 0, nullptr);
        for (int a = 0; a < CAPTURED_ACTIONS; ++a) {
            format_text(id, sizeof id, "%s%s", group, action_name(a));
            rows[n++] = menu_row(3, "self_noselect", static_cast<TextId>(action_text(a)), id, 200,
                                 175 + 25 * a, 0, nullptr);
        }
    }
    menu_add_items(rows.data(), menu);
}

void reset_bindings(Menu& menu) {
    if (const int player = cursor_player(menu)) input_reset_player(player);
}

void start_capture(Menu& menu) {
    if (const int player = cursor_player(menu)) input_begin_capture(player);
}

// Every row of the shown player gets its binding, or the capture's message, beside it.
void refresh_key_rows(Menu& menu) {
    if (!menu.cursor) return;
    const int player = player_in(menu.cursor->id);
    if (player == 0) return;
    MenuItem* first = menu.cursor->parent ? menu.cursor->parent->first_child : menu.cursor;
    for (MenuItem* entry = first; entry; entry = entry->next) {
        const int action = action_in(entry->id);
        const std::string binding = binding_text(player, action);
        const char* message = capture_message(player, action);
        entry->value_x = entry->x + VALUE_OFFSET;
        entry->value_y = entry->y;
        format_text(entry->value_text, MENU_TEXT, "%s", message ? message : binding.c_str());
    }
}
