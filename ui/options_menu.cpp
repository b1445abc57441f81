// The options page, built from the option definitions, and the controls page that lists
// every player's bindings.
#include "app/assets.h"
#include "app/options.h"
#include "ui/menu_screens.h"
#include "ui/texts.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr int LABEL_X = 40;
constexpr int VALUES_X = 230;
constexpr int VALUE_STEP = 27;
constexpr int SCALE_STEP = 62;
constexpr int WIDE_VALUE_STEP = 90; // languages and switches, whose words are longer
constexpr int FIRST_Y = 120;
constexpr int ROW_STEP = 40;
// The root, the groups with their values (eleven volume levels at most), the controls
// group with its entry, and the closing row.
constexpr int MAX_VALUES = 11;
constexpr int ROW_COUNT = 1 + OPTION_COUNT * (1 + MAX_VALUES) + 2 + 1;

// Where the cursor stood when the page was last tended: only a move sets an option.
const MenuItem* g_last_cursor = nullptr;

MenuLabel value_label(const OptionDefinition& row, int value) {
    char number[16];
    switch (row.kind) {
    case OPTION_SWITCH:
        return value ? T_ON : T_OFF;
    case OPTION_LANGUAGES:
        // Each language by its own name, so it can be found whichever is shown.
        return value == LANG_EN ? "English" : "日本語";
    case OPTION_SCALES:
        if (value == 0) return T_SCALE_FIT;
        format_text(number, sizeof number, "x%d", value);
        return number;
    default:
        format_text(number, sizeof number, "%d", value);
        return number;
    }
}

int value_step(const OptionDefinition& row) {
    if (row.kind == OPTION_LEVEL) return VALUE_STEP;
    return row.kind == OPTION_SCALES ? SCALE_STEP : WIDE_VALUE_STEP;
}

// The value an entry id ("music_volume_7") stands for in its option's group.
bool value_of(const char* id, const char* key, int& value) {
    const std::size_t n = std::strlen(key);
    return std::strncmp(id, key, n) == 0 && id[n] == '_' &&
           std::sscanf(id + n + 1, "%d", &value) == 1;
}

// Groups are named by the option's file key, or by its label's id for the window's two.
void group_id(const OptionDefinition& row, char (&id)[MENU_TEXT]) {
    format_text(id, sizeof id, "%s",
                row.key                  ? row.key
                : row.id == OPTION_SCALE ? "scale"
                                         : "fullscreen");
}

} // namespace

void build_options_menu(Menu& menu) {
    std::array<MenuItemRow, ROW_COUNT> rows{};
    int n = 0;
    rows[n++] = menu_row(1, "tab,tab_noselect_show", "", "", LABEL_X, FIRST_Y, 0, nullptr);
    int y = FIRST_Y;
    for (const OptionDefinition& row : OPTION_TABLE) {
        char group[MENU_TEXT];
        group_id(row, group);
        rows[n++] = menu_row(2, "select", row.label, group, LABEL_X, y, 0, nullptr);
        for (int v = row.min; v <= row.max; ++v) {
            char id[MENU_TEXT];
            format_text(id, sizeof id, "%s_%d", group, v);
            rows[n++] = menu_row(3, "", value_label(row, v), id,
                                 VALUES_X + value_step(row) * (v - row.min), y, 0, nullptr);
        }
        y += ROW_STEP;
    }
    rows[n++] = menu_row(2, "select", T_CONTROLS, "controls", LABEL_X, y, 0, nullptr);
    rows[n++] = menu_row(3, "", T_SHOW, "controls_show", VALUES_X, y, 0, go_to_controls);
    menu_add_items(rows.data(), menu);
    // Built, the page shows the options as they are; nothing was moved yet.
    g_last_cursor = menu.cursor;
    tend_options(menu);
}

// A move of the cursor within an option's values sets the option (heard or seen at once);
// otherwise every group shows the option's value now, which the window may have changed.
void tend_options(Menu& menu) {
    const bool moved = menu.cursor != g_last_cursor;
    g_last_cursor = menu.cursor;
    MenuItem* first = menu.root ? menu.root->first_child : nullptr;
    for (const OptionDefinition& row : OPTION_TABLE) {
        char group[MENU_TEXT];
        group_id(row, group);
        MenuItem* item = menu_find_item(first, group);
        if (!item || !item->chosen) continue;
        int chosen = 0;
        if (moved && menu.cursor == item->chosen && value_of(item->chosen->id, group, chosen) &&
            chosen != option(row.id)) {
            set_option(row.id, chosen);
            if (row.id == OPTION_EFFECTS) play_se(SE_ITEM_GET);
            continue;
        }
        char id[MENU_TEXT];
        format_text(id, sizeof id, "%s_%d", group, option(row.id));
        MenuItem* now = menu_find_item(item->first_child, id);
        if (!now) continue;
        if (menu.cursor == item->chosen) menu.cursor = now;
        item->chosen = now;
    }
}

void go_to_controls(Menu& menu) {
    menu_switch_to(MENU_CONTROLS, menu);
}
