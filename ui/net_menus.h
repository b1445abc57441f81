// The network battle menus: host a battle (directly or through a lobby) and wait for the
// others in a waiting room, or join one found on the local network, by a lobby's room code or
// by an address typed in. The menus never touch the network: what they ask is left here as a
// request, and the network front (net/) takes it once a frame, carries it out and writes back
// what the menus show. Nothing here reaches the game's state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum NetRequest {
    NET_REQUEST_NONE,
    NET_REQUEST_HOST,
    NET_REQUEST_HOST_LOBBY,
    NET_REQUEST_JOIN_ADDRESS, // the address in `address`, or the found game's
    NET_REQUEST_JOIN_ROOM,    // the code in `room_code`
};

// The letters of a lobby's room codes (no I, L or O, which read like 1 and 0).
constexpr std::string_view ROOM_CODE_LETTERS = "ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr int ROOM_CODE_LENGTH = 6;
// The longest address or lobby typed in, and the games listed at once.
constexpr int MAX_TYPED = 48;
constexpr int MAX_FOUND_SHOWN = 6;

struct NetFoundGame {
    std::string address; // HOST:PORT
    std::string name;
    int players = 0;
    int max_players = 0;
    bool same_build = true;
};

struct NetMenuState {
    // Asked by the menus, taken by the network front.
    NetRequest request = NET_REQUEST_NONE;
    std::string address;   // typed in, or the found game chosen
    std::string room_code; // entered on the room code page
    std::string lobby;     // HOST[:PORT] of the lobby; empty: none set (kept in the settings)
    // Written by the network front.
    std::vector<NetFoundGame> found;
    bool searching = false; // the local network is being asked
    bool hosting = false;
    bool through_lobby = false;   // a host whose room the lobby is opening
    bool welcomed = false;        // a joiner the host took in
    std::string shown_room;       // the room code the lobby gave this host
    int port = 0;                 // where this host listens
    int local_player = 0;         // this machine's player number once known
    std::vector<int> round_trips; // per player 1-4: ms, or -1 when not there (or not known here)
    std::string failure;          // why the last try failed, in the player's language
    // The host chose to start: the battle's rules, slots and arena follow.
    bool setting_up = false;
    // The network menu opens once the title is back (after a match or a failure there).
    bool back_to_menu = false;
};

NetMenuState& net_menu_state();
// Forgets what was typed, found and asked (tests start from nothing); the lobby stays.
void net_menu_reset();
// Whether a character may stand in an address or a lobby's address, and whether a whole
// text is made of them and fits (the empty text too).
bool typed_address_char(char c);
bool is_typed_address(std::string_view text);
// Over the waiting room of a host with a room at a lobby: the room code, big enough to read
// out.
void draw_room_code();
// The page the network front lands on after a failure or a match: the network menu (left with
// Cancel to the title), once the title scene runs with its menu or a network page open.
// Returns whether it was opened now.
bool open_network_menu_when_ready();
