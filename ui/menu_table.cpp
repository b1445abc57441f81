/*
 * Fills the menu table with one row per menu id, listed in id order from MENU_NONE. Each row gives
 * the menu's mode, layout, accepted commands, confirm style, and its build, per-frame and closing
 * functions. The pause menu is the only pop-up and the only row with a closing function. The two
 * address pages share one tending function.
 */
#include "ui/menu_table.h"

#include "ui/menu_screens.h"

namespace {

// Accepts no command; only the empty MENU_NONE row uses it.
constexpr unsigned NOTHING = 0;
// Bits for exactly four commands, with neither back nor leave among them, so the result screen can
// only be moved through and confirmed; with CONFIRM_ADVANCE each confirm also steps to the next
// entry.
constexpr unsigned OPEN_MOVE_AND_CONFIRM = (1u << MENU_CMD_OPEN) | (1u << MENU_CMD_PREV) |
                                           (1u << MENU_CMD_NEXT) | (1u << MENU_CMD_CONFIRM);
// Every command numbered from 0 through MENU_CMD_BACK: with a last command of 3, (2u << 3) - 1 is
// 15, bits 0 to 3.
constexpr unsigned UP_TO_BACK = accepts_up_to(MENU_CMD_BACK);
// The same kind of mask ending at MENU_CMD_LEAVE, taken by the pause menu, the battle pages, the
// configuration page and the password page.
constexpr unsigned UP_TO_LEAVE = accepts_up_to(MENU_CMD_LEAVE);
// A text field: its page moves nothing itself, the field's tending edits the text.
constexpr unsigned OPEN_CONFIRM_AND_BACK =
    (1u << MENU_CMD_OPEN) | (1u << MENU_CMD_CONFIRM) | (1u << MENU_CMD_BACK);

} // namespace

// Rows follow the order of the ids they name. A null build leaves a menu without items; a null
// after_input or on_leave means nothing runs then.
const MenuTableRow MENU_TABLE[MENU_COUNT] = {
    {MENU_NONE, MENU_MODE_NONE, LAYOUT_LIST, NOTHING, CONFIRM_STAY, nullptr, nullptr, nullptr},
    {MENU_TITLE, MENU_MODE_SCREEN, LAYOUT_LIST, UP_TO_BACK, CONFIRM_STAY, build_title_menu, nullptr,
     nullptr},
    {MENU_PAUSE, MENU_MODE_POPUP, LAYOUT_LIST, UP_TO_LEAVE, CONFIRM_ADVANCE, build_pause_menu,
     nullptr, blank_after_pause},
    {MENU_BATTLE_RULES, MENU_MODE_SCREEN, LAYOUT_GROUP_ROWS, UP_TO_LEAVE, CONFIRM_STAY,
     build_battle_rules_menu, nullptr, nullptr},
    {MENU_PLAYER_SLOTS, MENU_MODE_SCREEN, LAYOUT_GROUP_ROWS, UP_TO_LEAVE, CONFIRM_STAY,
     build_player_slots_menu, nullptr, nullptr},
    {MENU_STAGE_SELECT, MENU_MODE_SCREEN, LAYOUT_GROUP_ROWS, UP_TO_LEAVE, CONFIRM_STAY,
     build_stage_select_menu, nullptr, nullptr},
    {MENU_RESULT, MENU_MODE_SCREEN, LAYOUT_LIST, OPEN_MOVE_AND_CONFIRM, CONFIRM_ADVANCE,
     build_result_menu, show_confirm_key, nullptr},
    {MENU_CONFIG, MENU_MODE_SCREEN, LAYOUT_SIDE_TABS, UP_TO_LEAVE, CONFIRM_STAY, build_config_menu,
     nullptr, nullptr},
    {MENU_KEY_CONFIG, MENU_MODE_SCREEN, LAYOUT_SIDE_TABS, UP_TO_BACK, CONFIRM_STAY,
     build_key_config_menu, refresh_key_rows, nullptr},
    {MENU_PASSWORD, MENU_MODE_SCREEN, LAYOUT_SIDE_TABS, UP_TO_LEAVE, CONFIRM_STAY,
     build_password_menu, nullptr, nullptr},
    {MENU_GAME_OVER, MENU_MODE_SCREEN, LAYOUT_LIST, UP_TO_BACK, CONFIRM_STAY, build_game_over_menu,
     nullptr, nullptr},
    {MENU_CONGRATULATIONS, MENU_MODE_SCREEN, LAYOUT_LIST, UP_TO_BACK, CONFIRM_STAY,
     build_congratulations_menu, nullptr, nullptr},
    {MENU_OPTIONS, MENU_MODE_SCREEN, LAYOUT_GROUP_ROWS, UP_TO_BACK, CONFIRM_STAY,
     build_options_menu, tend_options, nullptr},
    {MENU_CONTROLS, MENU_MODE_SCREEN, LAYOUT_SIDE_TABS, UP_TO_BACK, CONFIRM_STAY,
     build_controls_menu, refresh_controls, nullptr},
    {MENU_NETWORK, MENU_MODE_SCREEN, LAYOUT_LIST, UP_TO_BACK, CONFIRM_STAY, build_network_menu,
     tend_network_menu, nullptr},
    {MENU_NET_FOUND, MENU_MODE_SCREEN, LAYOUT_LIST, UP_TO_BACK, CONFIRM_STAY,
     build_found_games_menu, tend_found_games, nullptr},
    {MENU_NET_ROOM, MENU_MODE_SCREEN, LAYOUT_TYPED, UP_TO_BACK, CONFIRM_STAY, build_room_code_menu,
     tend_room_code, nullptr},
    {MENU_NET_ADDRESS, MENU_MODE_SCREEN, LAYOUT_TYPED, OPEN_CONFIRM_AND_BACK, CONFIRM_STAY,
     build_address_menu, tend_address, nullptr},
    {MENU_NET_LOBBY, MENU_MODE_SCREEN, LAYOUT_TYPED, OPEN_CONFIRM_AND_BACK, CONFIRM_STAY,
     build_lobby_address_menu, tend_address, nullptr},
    {MENU_NET_WAIT, MENU_MODE_SCREEN, LAYOUT_LIST, UP_TO_BACK, CONFIRM_STAY,
     build_waiting_room_menu, tend_waiting_room, nullptr},
};
