// The three pages that set up a battle: the rules, the player slots and the stage list.
#include "modes/battle.h"
#include "modes/game_state.h"
#include "ui/menu_screens.h"
#include "ui/texts.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The first number nests the rows: the tab, a "select" group, then that group's entries. Every
// entry calls rules_chosen, so choosing any value commits the whole page. Entry ids are the ones
// that select_current_options and chosen_value look for.
const MenuItemRow BATTLE_RULES_ROWS[] = {
    {1, "tab,tab_noselect_show", "", "", 50, 200, 0, nullptr},
    {2, "select", T_WINS, "battle", 50, 200, 0, nullptr},
    {3, "", "1", "battle_1", 200, 200, 0, rules_chosen},
    {3, "", "2", "battle_2", 300, 200, 0, rules_chosen},
    {3, "", "3", "battle_3", 400, 200, 0, rules_chosen},
    {2, "select", T_COM_STRENGTH, "com", 50, 250, 0, nullptr},
    {3, "", T_EASY, "com_easy", 200, 250, 0, rules_chosen},
    {3, "", T_NORMAL, "com_normal", 300, 250, 0, rules_chosen},
    {3, "", T_HARD, "com_hard", 400, 250, 0, rules_chosen},
    {2, "select", T_TIME, "time", 50, 300, 0, nullptr},
    {3, "", "2:00", "time_2_00", 200, 300, 0, rules_chosen},
    {3, "", "3:00", "time_3_00", 300, 300, 0, rules_chosen},
    {3, "", "4:00", "time_4_00", 400, 300, 0, rules_chosen},
    {2, "select", T_SUDDEN_DEATH, "sudden", 50, 350, 0, nullptr},
    {3, "", T_ON, "sudden_enable", 200, 350, 0, rules_chosen},
    {3, "", T_OFF, "sudden_disable", 300, 350, 0, rules_chosen},
    {},
};

// Entry ids follow the pattern player_kind, such as "2_COM". slots_chosen reads the kind from the
// id and select_current_options rebuilds the id from the settings, so the pattern must stay.
const MenuItemRow PLAYER_SLOTS_ROWS[] = {
    {1, "tab,tab_noselect_show", "", "", 50, 200, 0, nullptr},
    {2, "select", "1P", "1P", 50, 200, 0, nullptr},
    {3, "", "MAN", "1_MAN", 150, 200, 0, slots_chosen},
    {3, "", "COM", "1_COM", 250, 200, 0, slots_chosen},
    {3, "", "OFF", "1_OFF", 350, 200, 0, slots_chosen},
    {2, "select", "2P", "2P", 50, 250, 0, nullptr},
    {3, "", "MAN", "2_MAN", 150, 250, 0, slots_chosen},
    {3, "", "COM", "2_COM", 250, 250, 0, slots_chosen},
    {3, "", "OFF", "2_OFF", 350, 250, 0, slots_chosen},
    {2, "select", "3P", "3P", 50, 300, 0, nullptr},
    {3, "", "MAN", "3_MAN", 150, 300, 0, slots_chosen},
    {3, "", "COM", "3_COM", 250, 300, 0, slots_chosen},
    {3, "", "OFF", "3_OFF", 350, 300, 0, slots_chosen},
    {2, "select", "4P", "4P", 50, 350, 0, nullptr},
    {3, "", "MAN", "4_MAN", 150, 350, 0, slots_chosen},
    {3, "", "COM", "4_COM", 250, 350, 0, slots_chosen},
    {3, "", "OFF", "4_OFF", 350, 350, 0, slots_chosen},
    {},
};

// The stage list has no groups: Left and Right walk it, Up and Down do nothing.
const MenuItemRow STAGE_SELECT_ROWS[] = {
    {1, "select", "", "stage", 50, 200, 0, nullptr},
    {2, "", T_ARENA_CLASSIC, "stage_1", 150, 150, 0, stage_chosen},
    {2, "", T_ARENA_MEADOW, "stage_2", 150, 175, 0, stage_chosen},
    {2, "", T_ARENA_VOLCANO, "stage_3", 150, 200, 0, stage_chosen},
    {2, "", T_ARENA_SEA, "stage_4", 150, 225, 0, stage_chosen},
    {2, "", T_ARENA_SNOW, "stage_5", 150, 250, 0, stage_chosen},
    {2, "", T_ARENA_SWIFT, "stage_6", 150, 275, 0, stage_chosen},
    {},
};

// Maps an entry id to the number stored in the settings.
struct Choice {
    const char* id;
    int value;
};

constexpr Choice COM_CHOICES[] = {{"com_easy", 0}, {"com_normal", 1}, {"com_hard", 2}};
// Times are stored in frames: 2 * 3600 is 7200 frames, two minutes at FRAMES_PER_MINUTE.
constexpr Choice TIME_CHOICES[] = {
    {"time_2_00", 2 * 3600}, {"time_3_00", 3 * 3600}, {"time_4_00", 4 * 3600}};
constexpr Choice SUDDEN_CHOICES[] = {{"sudden_enable", 1}, {"sudden_disable", 0}};
// Indexed by com_strength 0 to 2, the same values that COM_CHOICES gives.
constexpr const char* COM_STRENGTH_NAMES[] = {"easy", "normal", "hard"};

constexpr int FRAMES_PER_MINUTE = 3600;

// Every search starts at the root's first child; a menu without a root finds nothing.
MenuItem* first_entry(const Menu& menu) {
    return menu.root ? menu.root->first_child : nullptr;
}

// The value of the entry chosen in a group; the fallback when the group or its entry is
// unknown.
template <std::size_t N>
int chosen_value(const Menu& menu, const char* group, const Choice (&choices)[N], int fallback) {
    // The choice is matched to the table by exact id; a chosen entry that is not listed also gives
    // the fallback.
    const MenuItem* choice = menu_find_choice(first_entry(menu), group);
    if (!choice) return fallback;
    for (const Choice& c : choices)
        if (std::strcmp(choice->id, c.id) == 0) return c.value;
    return fallback;
}

// Any kind other than MAN or COM is shown as OFF.
const char* slot_word(int kind) {
    if (kind == SLOT_MAN) return "MAN";
    if (kind == SLOT_COM) return "COM";
    return "OFF";
}

void build_battle_page(Menu& menu, const MenuItemRow* rows) {
    menu_add_items(rows, menu);
    // Marks the entries that match the current settings right after the rows are added.
    select_current_options(menu);
}

} // namespace

void build_battle_rules_menu(Menu& menu) {
    build_battle_page(menu, BATTLE_RULES_ROWS);
}
void build_player_slots_menu(Menu& menu) {
    build_battle_page(menu, PLAYER_SLOTS_ROWS);
}
void build_stage_select_menu(Menu& menu) {
    build_battle_page(menu, STAGE_SELECT_ROWS);
}

// Builds the ids that the current settings stand for and marks each one found as its group's
// choice. An id that matches nothing, such as "battle_0" or "com_" for an unknown strength, leaves
// its group as it was.
void select_current_options(Menu& menu) {
    if (!game_state()) return;
    GameSettings s;
    copy_settings_out(s);
    // Four rules, four slots and the stage.
    constexpr int ID_COUNT = 9;
    char ids[ID_COUNT][MENU_TEXT];
    const bool known_strength = s.com_strength >= 0 && s.com_strength <= 2;
    format_text(ids[0], MENU_TEXT, "battle_%d", s.win_count);
    format_text(ids[1], MENU_TEXT, "com_%s",
                known_strength ? COM_STRENGTH_NAMES[s.com_strength] : "");
    // Whole minutes only: 10800 frames gives "time_3_00", and 9000 frames also gives "time_2_00".
    format_text(ids[2], MENU_TEXT, "time_%d_00", s.time_limit / FRAMES_PER_MINUTE);
    format_text(ids[3], MENU_TEXT, "sudden_%s", s.sudden_death ? "enable" : "disable");
    for (int p = 1; p <= 4; ++p)
        format_text(ids[3 + p], MENU_TEXT, "%d_%s", p,
                    slot_word(s.slot_modes[static_cast<std::size_t>(p)]));
    format_text(ids[8], MENU_TEXT, "stage_%d", s.battle_stage);
    for (const auto& id : ids) {
        MenuItem* item = menu_find_item(first_entry(menu), id);
        // Each page holds only some of the nine ids; the ones it lacks are skipped.
        if (item && item->parent) item->parent->chosen = item;
    }
}

// The rules page builds a fresh settings block: the slots, lives, wins and stage start
// from zero and are filled in by the pages that follow.
void rules_chosen(Menu& menu) {
    // The wins default to zero unless the chosen entry parses as 1 to 3.
    GameSettings s = zero_settings();
    if (const MenuItem* choice = menu_find_choice(first_entry(menu), "battle")) {
        int wins = 0;
        if (std::sscanf(choice->id, "battle_%d", &wins) == 1 && wins >= 1 && wins <= 3)
            s.win_count = wins;
    }
    s.com_strength = chosen_value(menu, "com", COM_CHOICES, 0);
    s.time_limit = chosen_value(menu, "time", TIME_CHOICES, 0);
    // Sudden death is on only when the value is exactly 1.
    s.sudden_death = chosen_value(menu, "sudden", SUDDEN_CHOICES, 0) == 1;
    copy_settings_in(s);
    // The settings are stored before the slots page is switched in.
    menu_switch_to(MENU_PLAYER_SLOTS, menu);
}

void slots_chosen(Menu& menu) {
    GameSettings s;
    // Starts from the stored settings, so the rules stay; a group with no choice keeps its old
    // slot.
    copy_settings_out(s);
    for (int p = 1; p <= 4; ++p) {
        char group[16];
        format_text(group, sizeof group, "%dP", p);
        const MenuItem* choice = menu_find_choice(first_entry(menu), group);
        if (!choice) continue;
        int& slot = s.slot_modes[static_cast<std::size_t>(p)];
        // The kind is found as a substring of ids such as "3_OFF"; an id holding none of the three
        // words changes nothing.
        if (std::strstr(choice->id, "MAN"))
            slot = SLOT_MAN;
        else if (std::strstr(choice->id, "COM"))
            slot = SLOT_COM;
        else if (std::strstr(choice->id, "OFF"))
            slot = SLOT_OFF;
    }
    copy_settings_in(s);
    menu_switch_to(MENU_STAGE_SELECT, menu);
}

void stage_chosen(Menu& menu) {
    const MenuItem* entry = menu.root ? menu.root->chosen : nullptr;
    // Passes the chosen stage's id, such as "stage_4", or an empty id when nothing is chosen.
    start_battle(entry ? entry->id : "");
}
