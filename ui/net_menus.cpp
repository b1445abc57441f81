// The network battle menus: the network menu, the games found nearby, the room code, the
// typed addresses and the waiting room. Their rows are built once; what changes (the games
// found, who joined, the failure) is written into the rows every frame by their tending.
#include "ui/net_menus.h"

#include "app/assets.h"
#include "app/scenes.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/menu_screens.h"
#include "ui/texts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr kit::Colour FAILURE_COLOUR = 0xFF6060;
constexpr int ROOM_CODE_SIZE = 44;
constexpr int ROOM_CODE_Y = 182;
// The characters a pad steps through on the address pages, in this order.
constexpr std::string_view PICKED_CHARS = "0123456789.:abcdefghijklmnopqrstuvwxyz-";

NetMenuState g_state;
// What the address page being shown holds until it is confirmed.
std::string g_editing;
// The address typed last, which the address page shows again.
std::string g_typed_address;
// A typing page takes no text in the frame it opens: the key that opened it was typed too.
bool g_just_opened = false;

const MenuItemRow NETWORK_ROWS[] = {
    {1, "select", "", "", 0, 180, 0, nullptr},
    {2, "", T_NET_HOST, "host", 0, 180, 0, host_chosen},
    {2, "", T_NET_HOST_LOBBY, "host_lobby", 0, 205, 0, host_lobby_chosen},
    {2, "", T_NET_JOIN_FOUND, "found", 0, 230, 0, go_to_found_games},
    {2, "", T_NET_JOIN_ROOM, "room", 0, 255, 0, go_to_room_code},
    {2, "", T_NET_JOIN_ADDRESS, "address", 0, 280, 0, go_to_address},
    {2, "", "", "lobby", 0, 305, 0, go_to_lobby_address},
    {2, "self_noselect", "", "failure", 0, 385, 0, nullptr},
    {2, "self_noselect", "", "failure_more", 0, 408, 0, nullptr},
    {},
};

// Games found: one row per game, the rows past the last game empty; below them whether the
// search goes on.
const MenuItemRow FOUND_GAMES_ROWS[] = {
    {1, "select", "", "", 0, 180, 0, nullptr},
    {2, "", "", "found_1", 0, 180, 0, join_found_chosen},
    {2, "", "", "found_2", 0, 205, 0, join_found_chosen},
    {2, "", "", "found_3", 0, 230, 0, join_found_chosen},
    {2, "", "", "found_4", 0, 255, 0, join_found_chosen},
    {2, "", "", "found_5", 0, 280, 0, join_found_chosen},
    {2, "", "", "found_6", 0, 305, 0, join_found_chosen},
    {2, "self_noselect", T_NET_GAMES_NEARBY, "heading", 0, 152, 0, nullptr},
    {2, "self_noselect", "", "searching", 0, 205, 0, nullptr},
    {},
};

// One text field: the text with its cursor, and above and below it what to type and how.
const MenuItemRow ADDRESS_ROWS[] = {
    {1, "select", "", "", 0, 220, 0, nullptr},
    {2, "", "", "field", 0, 220, 0, address_entered},
    {2, "self_noselect", T_NET_ENTER_ADDRESS, "prompt", 0, 170, 0, nullptr},
    {2, "self_noselect", T_NET_TYPING_HELP, "help", 0, 265, 0, nullptr},
    {2, "self_noselect", T_NET_PAD_HELP, "pad_help", 0, 288, 0, nullptr},
    {},
};

const MenuItemRow LOBBY_ADDRESS_ROWS[] = {
    {1, "select", "", "", 0, 220, 0, nullptr},
    {2, "", "", "field", 0, 220, 0, lobby_address_entered},
    {2, "self_noselect", T_NET_ENTER_LOBBY, "prompt", 0, 170, 0, nullptr},
    {2, "self_noselect", T_NET_TYPING_HELP, "help", 0, 265, 0, nullptr},
    {2, "self_noselect", T_NET_PAD_HELP, "pad_help", 0, 288, 0, nullptr},
    {2, "self_noselect", T_NET_LOBBY_KEPT, "kept", 0, 318, 0, nullptr},
    {},
};

// The waiting room: who is here (with the round trip to each), then start (the host's
// alone) and leave.
const MenuItemRow WAITING_ROWS[] = {
    {1, "select", "", "", 0, 385, 0, nullptr},
    {2, "", T_NET_START, "start", 0, 385, 0, start_network_battle},
    {2, "", T_NET_LEAVE, "leave", 0, 410, 0, leave_waiting_room},
    {2, "self_noselect", "", "status", 0, 158, 0, nullptr},
    {2, "self_noselect", "", "player_1", 0, 240, 0, nullptr},
    {2, "self_noselect", "", "player_2", 0, 262, 0, nullptr},
    {2, "self_noselect", "", "player_3", 0, 284, 0, nullptr},
    {2, "self_noselect", "", "player_4", 0, 306, 0, nullptr},
    {2, "self_noselect", "", "notice", 0, 436, 0, nullptr},
    {2, "self_noselect", "", "notice_more", 0, 456, 0, nullptr},
    {},
};

MenuItem* item_named(Menu& menu, const char* id) {
    return menu.root ? menu_find_item(menu.root->first_child, id) : nullptr;
}

// A row's words as drawn now; its text id is dropped so that the words show.
void set_label(Menu& menu, const char* id, const std::string& words) {
    if (MenuItem* item = item_named(menu, id)) {
        item->text = T_NONE;
        format_text(item->label, MENU_TEXT, "%s", words.c_str());
    }
}

// A reason in two rows where it is too long for one, broken at the last space that fits.
void set_failure_rows(Menu& menu, const char* first, const char* second) {
    std::string head = g_state.failure;
    std::string rest;
    const int room = kit::SCREEN_W - 32;
    while (kit::default_string_width(head) > room || head.size() >= MENU_TEXT) {
        const std::size_t space = head.rfind(' ');
        if (space == std::string::npos) break;
        rest = head.substr(space + 1) + (rest.empty() ? "" : " " + rest);
        head.resize(space);
    }
    set_label(menu, first, head);
    set_label(menu, second, rest);
    for (const char* id : {first, second})
        if (MenuItem* item = item_named(menu, id)) item->colour_highlighted = FAILURE_COLOUR;
}

void ask(NetRequest request) {
    g_state.request = request;
    g_state.failure.clear();
}

// The cursor starts on start for a host, on leave for a joiner.
void go_to_waiting_room(Menu& from, const char* cursor) {
    Menu* waiting = menu_get(MENU_NET_WAIT);
    if (!waiting) return;
    menu_switch_to(MENU_NET_WAIT, from);
    if (MenuItem* item = item_named(*waiting, cursor)) {
        waiting->cursor = item;
        waiting->root->chosen = item;
    }
    play_se(SE_1UP);
}

// A page of a text field shows what was last entered there.
void go_to_field(Menu& from, int page, const std::string& text) {
    g_editing = text;
    g_just_opened = true;
    menu_switch_to(page, from);
}

// The character a pad steps to from c, forward or back through the list.
char stepped_char(char c, int step) {
    const auto size = static_cast<int>(PICKED_CHARS.size());
    const std::size_t at = PICKED_CHARS.find(static_cast<char>(std::tolower(c)));
    const int from = at == std::string_view::npos ? 0 : static_cast<int>(at);
    return PICKED_CHARS[static_cast<std::size_t>((from + step + size) % size)];
}

bool pressed(int action) {
    return input_held(1, action) == 1;
}

// The keyboard types (Backspace erases, Enter confirms); a pad steps the last character with
// Up and Down, adds one with Right and erases with Left. Returns whether to confirm.
bool edit_field(std::string& text) {
    const std::string typed = std::exchange(g_just_opened, false) ? "" : kit::typed_text();
    bool confirm = false;
    for (const char c : typed) {
        if (c == '\b' && !text.empty()) text.pop_back();
        if (c == '\n') confirm = true;
        if (typed_address_char(c) && static_cast<int>(text.size()) < MAX_TYPED) text.push_back(c);
    }
    if (!typed.empty()) return confirm;
    if (text.empty() && (pressed(ACTION_UP) || pressed(ACTION_DOWN) || pressed(ACTION_RIGHT)))
        text.push_back(PICKED_CHARS[0]);
    else if (pressed(ACTION_UP))
        text.back() = stepped_char(text.back(), 1);
    else if (pressed(ACTION_DOWN))
        text.back() = stepped_char(text.back(), -1);
    else if (pressed(ACTION_RIGHT) && static_cast<int>(text.size()) < MAX_TYPED)
        text.push_back(PICKED_CHARS[0]);
    else if (pressed(ACTION_LEFT) && !text.empty())
        text.pop_back();
    return false;
}

void tend_field(Menu& menu) {
    if (edit_field(g_editing)) {
        if (MenuItem* field = item_named(menu, "field"); field && field->callback) {
            field->callback(menu);
            return;
        }
    }
    set_label(menu, "field", g_editing + "_");
}

// What to do, on the groups of the room code: only the current one is drawn, so it shows once.
void show_room_prompt(Menu& menu) {
    for (MenuItem* group = menu.root->first_child; group; group = group->next) {
        format_text(group->value_text, MENU_TEXT, "%s", tr(T_NET_ENTER_ROOM));
        group->value_y = 170;
    }
}

bool others_joined() {
    return g_state.round_trips.size() > 1 &&
           std::any_of(g_state.round_trips.begin() + 1, g_state.round_trips.end(),
                       [](int ms) { return ms >= 0; });
}

} // namespace

NetMenuState& net_menu_state() {
    return g_state;
}

void net_menu_reset() {
    const std::string lobby = g_state.lobby;
    g_state = NetMenuState{};
    g_state.lobby = lobby;
    g_editing.clear();
    g_typed_address.clear();
}

bool typed_address_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-' ||
           c == '[' || c == ']';
}

void draw_room_code() {
    if (g_state.shown_room.empty()) return;
    const int size = kit::default_font_size();
    kit::set_default_font_size(ROOM_CODE_SIZE);
    kit::draw_default_string((kit::SCREEN_W - kit::default_string_width(g_state.shown_room)) / 2,
                             ROOM_CODE_Y, g_state.shown_room, kit::rgb(255, 255, 255));
    kit::set_default_font_size(size);
}

bool is_typed_address(std::string_view text) {
    return static_cast<int>(text.size()) <= MAX_TYPED &&
           std::all_of(text.begin(), text.end(), typed_address_char);
}

bool open_network_menu_when_ready() {
    const GameState* gs = game_state();
    Menu* title = menu_get(MENU_TITLE);
    const int current = menu_current_id();
    const bool from_title_or_network = current == MENU_TITLE || current == MENU_NETWORK ||
                                       (current >= MENU_NET_FOUND && current <= MENU_NET_WAIT);
    if (!gs || !title || gs->scene != SCENE_TITLE || gs->scene_state != SCENE_STATE_RUN ||
        !from_title_or_network || !menu_is_open())
        return false;
    menu_switch_to(MENU_NETWORK, *title);
    return true;
}

void build_network_menu(Menu& menu) {
    menu_add_items(NETWORK_ROWS, menu);
}
void build_found_games_menu(Menu& menu) {
    menu_add_items(FOUND_GAMES_ROWS, menu);
}
void build_address_menu(Menu& menu) {
    menu_add_items(ADDRESS_ROWS, menu);
}
void build_lobby_address_menu(Menu& menu) {
    menu_add_items(LOBBY_ADDRESS_ROWS, menu);
}
void build_waiting_room_menu(Menu& menu) {
    menu_add_items(WAITING_ROWS, menu);
}

// As the password: each position lists its letters as A, Z, Y, ..., B, so Up steps to the
// next letter and Down to the one before; only the chosen letter of each position shows.
void build_room_code_menu(Menu& menu) {
    // Built a letter at a time: GCC 12 at -O3 warns falsely of an overlap when the reversed
    // letters are appended in one call.
    std::string listed(1, ROOM_CODE_LETTERS.front());
    for (std::size_t i = ROOM_CODE_LETTERS.size() - 1; i > 0; --i) listed += ROOM_CODE_LETTERS[i];
    build_picker_page(menu, {ROOM_CODE_LENGTH, listed, 172, 32, 0, 225, 250, room_code_entered});
    show_room_prompt(menu);
}

void go_to_network(Menu& menu) {
    g_state.failure.clear();
    menu_switch_to(MENU_NETWORK, menu);
    play_se(SE_1UP);
}

void host_chosen(Menu& menu) {
    ask(NET_REQUEST_HOST);
    g_state.hosting = true;
    go_to_waiting_room(menu, "start");
}

void host_lobby_chosen(Menu& menu) {
    if (g_state.lobby.empty()) {
        g_state.failure = tr(T_NET_NO_LOBBY_SET);
        return;
    }
    ask(NET_REQUEST_HOST_LOBBY);
    g_state.hosting = true;
    g_state.through_lobby = true;
    go_to_waiting_room(menu, "start");
}

void go_to_found_games(Menu& menu) {
    g_state.found.clear();
    menu_switch_to(MENU_NET_FOUND, menu);
}

void go_to_room_code(Menu& menu) {
    if (g_state.lobby.empty()) {
        g_state.failure = tr(T_NET_NO_LOBBY_SET);
        return;
    }
    Menu* room = menu_get(MENU_NET_ROOM);
    if (!room) return;
    // Each visit starts at the first position, with the code entered last.
    g_just_opened = true;
    menu_switch_to(MENU_NET_ROOM, menu);
    room->root->chosen = room->root->first_child;
    room->cursor = room->root->chosen->chosen;
}

void go_to_address(Menu& menu) {
    go_to_field(menu, MENU_NET_ADDRESS, g_typed_address);
}

void go_to_lobby_address(Menu& menu) {
    go_to_field(menu, MENU_NET_LOBBY, g_state.lobby);
}

void join_found_chosen(Menu& menu) {
    int index = 0;
    if (!menu.cursor || std::sscanf(menu.cursor->id, "found_%d", &index) != 1 || index < 1 ||
        index > static_cast<int>(g_state.found.size()))
        return;
    g_state.address = g_state.found[static_cast<std::size_t>(index - 1)].address;
    ask(NET_REQUEST_JOIN_ADDRESS);
    go_to_waiting_room(menu, "leave");
}

void address_entered(Menu& menu) {
    if (g_editing.empty()) return;
    g_typed_address = g_editing;
    g_state.address = g_editing;
    ask(NET_REQUEST_JOIN_ADDRESS);
    go_to_waiting_room(menu, "leave");
}

// The lobby's address is kept in the settings; an empty one sets none.
void lobby_address_entered(Menu& menu) {
    g_state.lobby = g_editing;
    g_state.failure.clear();
    menu_navigate(menu, MENU_CMD_BACK);
    play_se(SE_1UP);
}

void room_code_entered(Menu& menu) {
    std::string code;
    for (int p = 1; p <= ROOM_CODE_LENGTH; ++p) {
        char group[16];
        format_text(group, sizeof group, "%d", p);
        const MenuItem* choice = menu_find_choice(menu.root->first_child, group);
        if (choice) code.push_back(choice->label[0]);
    }
    g_state.room_code = code;
    ask(NET_REQUEST_JOIN_ROOM);
    go_to_waiting_room(menu, "leave");
}

// Only the host starts, and only once someone is there to play with.
void start_network_battle(Menu& menu) {
    if (!g_state.hosting) return;
    if (!others_joined()) {
        g_state.failure = tr(T_NET_NOBODY_YET);
        return;
    }
    g_state.failure.clear();
    g_state.setting_up = true;
    go_to_battle_rules(menu);
}

void leave_waiting_room(Menu& menu) {
    menu_navigate(menu, MENU_CMD_BACK);
}

void tend_network_menu(Menu& menu) {
    set_label(
        menu, "lobby",
        tr_with(T_NET_LOBBY_IS, {g_state.lobby.empty() ? tr(T_NET_LOBBY_NONE) : g_state.lobby}));
    set_failure_rows(menu, "failure", "failure_more");
}

void tend_found_games(Menu& menu) {
    const int count = std::min(static_cast<int>(g_state.found.size()), MAX_FOUND_SHOWN);
    for (int i = 1; i <= MAX_FOUND_SHOWN; ++i) {
        char id[16];
        format_text(id, sizeof id, "found_%d", i);
        std::string row;
        if (i <= count) {
            const NetFoundGame& g = g_state.found[static_cast<std::size_t>(i - 1)];
            row = tr_with(T_NET_FOUND_GAME,
                          {g.name.substr(0, 16), g.address, std::to_string(g.players),
                           std::to_string(g.max_players)});
            if (!g.same_build) row += ' ' + std::string(tr(T_NET_ANOTHER_BUILD));
        }
        set_label(menu, id, row);
    }
    // The cursor stays on a game while there is one.
    int at = 0;
    if (menu.cursor) std::sscanf(menu.cursor->id, "found_%d", &at);
    if (at > std::max(count, 1)) {
        char id[16];
        format_text(id, sizeof id, "found_%d", std::max(count, 1));
        if (MenuItem* item = item_named(menu, id)) {
            menu.cursor = item;
            if (item->parent) item->parent->chosen = item;
        }
    }
    set_label(menu, "searching",
              count ? "" : tr(g_state.searching ? T_NET_SEARCHING : T_NET_NONE_FOUND));
}

// Typed letters fill the positions one after another; Backspace steps back, Enter joins.
void tend_room_code(Menu& menu) {
    show_room_prompt(menu);
    const std::string typed = std::exchange(g_just_opened, false) ? "" : kit::typed_text();
    for (const char c : typed) {
        if (c == '\n') {
            room_code_entered(menu);
            return;
        }
        if (c == '\b') {
            menu_navigate(menu, MENU_CMD_TAB_PREV);
            continue;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ROOM_CODE_LETTERS.find(letter) == std::string_view::npos || !menu.cursor) continue;
        char id[16];
        format_text(id, sizeof id, "%s_%c", menu.cursor->parent->id, letter);
        if (MenuItem* item = menu_find_item(menu.cursor->parent->first_child, id)) {
            menu.cursor->parent->chosen = item;
            menu.cursor = item;
        }
        if (menu.root->chosen && menu.root->chosen->next) menu_navigate(menu, MENU_CMD_TAB_NEXT);
    }
}

void tend_address(Menu& menu) {
    tend_field(menu);
}

void tend_waiting_room(Menu& menu) {
    std::string status;
    if (!g_state.shown_room.empty())
        status = tr_with(T_NET_ROOM_CODE, {g_state.shown_room});
    else if (g_state.through_lobby)
        status = tr(T_NET_OPENING_ROOM);
    else if (g_state.hosting)
        status = tr_with(T_NET_WAITING_ON_PORT, {std::to_string(g_state.port)});
    else
        status = tr(g_state.welcomed ? T_WAITING_FOR_HOST : T_JOINING);
    set_label(menu, "status", status);
    // Who is here: this machine, and every other player with the round trip to it (a
    // joiner knows only the host's).
    const int own = g_state.hosting ? 1 : g_state.local_player;
    for (int p = 1; p <= 4; ++p) {
        char id[16];
        format_text(id, sizeof id, "player_%d", p);
        const auto at = static_cast<std::size_t>(p - 1);
        std::string row;
        if (p == own)
            row = tr_with(T_NET_YOU, {std::to_string(p)});
        else if (at < g_state.round_trips.size() && g_state.round_trips[at] >= 0)
            row =
                tr_with(T_NET_JOINED, {std::to_string(p), std::to_string(g_state.round_trips[at])});
        set_label(menu, id, row);
    }
    if (MenuItem* start = item_named(menu, "start")) {
        start->not_selectable = !g_state.hosting;
        start->text = g_state.hosting ? T_NET_START : T_NONE;
        if (!g_state.hosting && menu.cursor == start) menu.cursor = item_named(menu, "leave");
    }
    set_failure_rows(menu, "notice", "notice_more");
}
