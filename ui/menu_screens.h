// The contents of every menu and what choosing each entry does.
#pragma once

#include "ui/menu.h"

#include <string_view>

// Builders: each hands its rows to menu_add_items.
void build_title_menu(Menu& menu);
void build_pause_menu(Menu& menu);
void build_battle_rules_menu(Menu& menu);
void build_player_slots_menu(Menu& menu);
void build_stage_select_menu(Menu& menu);
void build_result_menu(Menu& menu);
void build_config_menu(Menu& menu);
void build_key_config_menu(Menu& menu);
void build_password_menu(Menu& menu);
void build_game_over_menu(Menu& menu);
void build_congratulations_menu(Menu& menu);
void build_options_menu(Menu& menu);
void build_controls_menu(Menu& menu);
void build_network_menu(Menu& menu);
void build_found_games_menu(Menu& menu);
void build_room_code_menu(Menu& menu);
void build_address_menu(Menu& menu);
void build_lobby_address_menu(Menu& menu);
void build_waiting_room_menu(Menu& menu);

// A page of positions that each show one symbol (the password's digits, a room code's
// letters): a tab root, per position p a group with id "p" labelled with the arrow shown under
// the current position, and its symbols in list order with ids "p_S", each shown only while
// chosen. Left and Right change the position, Up steps back through the list.
struct PickerPage {
    int positions;
    std::string_view symbols; // in list order
    int first_x;              // the group of position p at first_x + step_x * p
    int step_x;
    int symbol_dx; // a symbol's x from its group's
    int symbol_y;
    int arrow_y;
    MenuCallback chosen;
};
void build_picker_page(Menu& menu, const PickerPage& page);

// Marks the entries of the battle pages that match the current settings.
void select_current_options(Menu& menu);

// The title menu.
void start_story_chosen(Menu& menu);
void go_to_battle_rules(Menu& menu);
void go_to_password(Menu& menu);
void go_to_configuration(Menu& menu);
void quit_game(Menu& menu);
// The pause, game-over and congratulations menus.
void continue_request(Menu& menu);
void back_to_title_chosen(Menu& menu);
void continue_story_chosen(Menu& menu);
// The battle pages.
void rules_chosen(Menu& menu);
void slots_chosen(Menu& menu);
void stage_chosen(Menu& menu);
void result_done(Menu& menu);
void rematch_chosen(Menu& menu);
// The result screen names the key that chooses.
void show_confirm_key(Menu& menu);
// The configuration pages.
void go_to_key_configuration(Menu& menu);
void reset_bindings(Menu& menu);
void start_capture(Menu& menu);
void refresh_key_rows(Menu& menu);
void go_to_options(Menu& menu);
void tend_options(Menu& menu);
void go_to_controls(Menu& menu);
void refresh_controls(Menu& menu);
// The network pages (the network itself is the network front's: see ui/net_menus.h).
void go_to_network(Menu& menu);
void host_chosen(Menu& menu);
void host_lobby_chosen(Menu& menu);
void go_to_found_games(Menu& menu);
void go_to_room_code(Menu& menu);
void go_to_address(Menu& menu);
void go_to_lobby_address(Menu& menu);
void join_found_chosen(Menu& menu);
void address_entered(Menu& menu);
void lobby_address_entered(Menu& menu);
void room_code_entered(Menu& menu);
void start_network_battle(Menu& menu);
void leave_waiting_room(Menu& menu);
void tend_network_menu(Menu& menu);
void tend_found_games(Menu& menu);
void tend_room_code(Menu& menu);
void tend_address(Menu& menu);
void tend_waiting_room(Menu& menu);
// The password entry.
void password_entered(Menu& menu);
// Closing the pause menu: the closing press must not reach the game.
void blank_after_pause();
