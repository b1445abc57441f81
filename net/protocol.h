// The messages peers exchange in a network battle and their byte form on the wire.
//
// Every packet is fixed-size and little-endian: an eight-byte header (magic, protocol version,
// message type, a zero byte) and then the fields of its type. Nothing on the wire gives a
// length; strings are fixed fields padded with zero bytes. decode() checks the header, the
// exact size and every field's range before it hands a message out, so a packet from a peer
// can be used as it comes or is dropped whole.
#pragma once

#include "input/input.h"
#include "modes/game_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace net {

// Raised whenever the byte form or the meaning of a message changes.
constexpr std::uint16_t PROTOCOL_VERSION = 2;
constexpr std::uint32_t PROTOCOL_MAGIC = 0x4e565254; // "TRVN" as little-endian bytes
constexpr std::size_t HEADER_BYTES = 8;

constexpr int MAX_PLAYERS = 4;    // player numbers are 1-4; the host is player 1
constexpr int INPUT_HISTORY = 32; // input words an Input message can carry
constexpr int VERSION_TEXT_BYTES = 24;
constexpr int MAX_FRAME = 0x7fffffff;

// One player's controls for one frame: bit n is action n held (the Action ids).
using InputWord = std::uint16_t;
constexpr InputWord INPUT_ACTION_BITS = (1u << ACTION_COUNT) - 1;

// The game version this build announces: the version number and, after a '+', the identity
// of its rules (a hash of the sources that decide what a frame does, made by the build). Peers
// must announce the very same text; builds of the same sources with other compiler options
// play the same frames and announce the same identity.
const char* game_version();
// The version number alone, and the rules identity alone, of an announced version text.
std::string version_number(const std::string& announced);
std::string rules_identity(const std::string& announced);

// A joining peer introduces itself. The protocol version travels in every header.
struct Hello {
    std::string game_version;
};

// The host accepts a joining peer and tells it its player number (2-4, in join order) and
// how many players are connected, the host and the new one included.
struct Welcome {
    int player = 0;
    int players = 0;
};

enum class RefuseReason : std::uint8_t {
    GameVersion = 1, // the peers run different builds
    Full = 2,        // every player number is taken
    Started = 3,     // the match has begun
};
constexpr int REFUSE_REASON_LAST = 3;

struct Refuse {
    RefuseReason reason = RefuseReason::GameVersion;
    std::string host_version; // the host's game version, for the message shown to the player
};

// The host starts the match: the random seed, the battle settings its menus chose and, per
// slot 1-4, the player number that plays it (0: nobody; COM and OFF slots have no owner).
struct Start {
    std::uint64_t seed = 0;
    GameSettings settings;
    PerPlayer slot_owner{};
};

// A player's input words for frame and the frames before it: words[k] is the word of frame
// (frame - k), for k < count. Every message repeats the recent past so that a lost packet is
// covered by the next one. acks[p] tells up to which frame the sender holds player p's
// words without a gap (0: none yet), so that each player knows how far back to repeat.
struct Input {
    int frame = 0;
    int player = 0;
    int count = 0;
    std::array<InputWord, INPUT_HISTORY> words{};
    PerPlayer acks{};
};

// A checksum of the world at the end of a frame, for finding desyncs.
struct Checksum {
    int frame = 0;
    int player = 0;
    std::uint64_t value = 0;
};

// A player leaves (sent by the one leaving, or by the host when it lost that player). In a
// match the host names the first frame in which the player stands still, the same on every
// machine; 0 outside a match, or from the one leaving (the host decides the frame).
struct Bye {
    int player = 0;
    int frame = 0;
};

// The alternatives' order is the type id on the wire (index + 1).
using Message = std::variant<Hello, Welcome, Refuse, Start, Input, Checksum, Bye>;

// The exact byte count of a message of each type.
std::size_t encoded_size(const Message& message);
// True when every field is in range, as decode() demands.
bool valid(const Message& message);
// The packet of a message; empty when the message is not valid.
std::vector<std::uint8_t> encode(const Message& message);
// The message of a packet, or nothing when any check fails.
std::optional<Message> decode(std::span<const std::uint8_t> bytes);

} // namespace net
