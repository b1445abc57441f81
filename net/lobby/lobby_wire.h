// The datagrams between games and the lobby, between two games opening a direct path, and
// between a game looking for matches on the local network and the games hosting there.
//
// Like the battle messages, every datagram is fixed-size and little-endian: an eight-byte
// header (magic, wire version, type, a zero byte) and then the fields of its type. decode()
// checks the header, the exact size and every field before it hands a message out. These
// datagrams share the game's ENet socket: the magic read as an ENet header names a peer slot
// far past any host's, so ENet would drop one anyway, and the game takes them out before ENet
// sees them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace lobby {

constexpr std::uint16_t WIRE_VERSION = 1;
constexpr std::uint32_t WIRE_MAGIC = 0x4c565254; // "TRVL" as little-endian bytes
constexpr std::uint16_t DEFAULT_LOBBY_PORT = 27963;
constexpr std::uint16_t DISCOVERY_PORT = 27962;
constexpr int CODE_LETTERS = 6;
constexpr int TEXT_BYTES = 24;
// Letters that cannot be taken for one another or for digits: no I, L or O.
constexpr std::string_view CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ";

// An IPv4 address and port in host byte order.
struct Endpoint {
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    bool operator==(const Endpoint&) const = default;
};
std::string to_string(const Endpoint& endpoint);

// A host asks for a room for up to max_players (2-4), or keeps the room it holds alive
// (code: that room's code; empty for a new room).
struct Register {
    std::string code;
    int max_players = 0;
    std::string game_version;
};

// The lobby gives the host its room.
struct Room {
    std::string code;
};

// A joiner asks for the room of a code.
struct Join {
    std::string code;
    std::string game_version;
};

// The lobby tells one side of a room the other: its address as the lobby saw it, and the
// lobby port that relays between the two when no direct path opens.
struct Peer {
    Endpoint address;
    std::uint16_t relay_port = 0;
};

enum class LobbyRefusal : std::uint8_t {
    NoRoom = 1,      // no room has that code (or it expired)
    RoomFull = 2,    // every seat of the room is taken
    LobbyFull = 3,   // the lobby holds as many rooms or relays as it may
    GameVersion = 4, // the room's host runs another build
};
constexpr int LOBBY_REFUSAL_LAST = 4;
struct Refused {
    LobbyRefusal reason = LobbyRefusal::NoRoom;
};

// Sent by both sides of a room straight to the other; the answer proves a direct path.
struct Punch {
    std::string code;
    bool answer = false;
};

// A game on the local network asks who hosts a match; each hosting game answers. The query
// is padded to the answer's size, so that a forged sender gains nothing by the answer.
constexpr int QUERY_PADDING = 2 * TEXT_BYTES + 4;
struct Query {
    std::string padding; // zero bytes only
};
struct Answer {
    std::string name;
    int players = 0; // connected now, the host included
    int max_players = 0;
    std::uint16_t game_port = 0;
    std::string game_version;
};

using Message = std::variant<Register, Room, Join, Peer, Refused, Punch, Query, Answer>;

// The packet of a message; empty when a field is out of range.
std::vector<std::uint8_t> encode(const Message& message);
// The message of a packet, or nothing when any check fails.
std::optional<Message> decode(std::span<const std::uint8_t> bytes);
// True when text is CODE_LETTERS letters of the code alphabet.
bool valid_code(const std::string& text);
// The code as typed by a player: lower case taken as upper case.
std::string normal_code(std::string text);
// The one-line reason shown to a player.
std::string refusal_text(LobbyRefusal reason);

} // namespace lobby
