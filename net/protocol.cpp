// The byte form of the messages: one list of fields per type, walked by a writer, a reader
// and a counter alike, so the three can never disagree about the layout.
#include "net/protocol.h"

#include "tarvo_rules_id.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace net {

// The version and the rules identity joined by '+', split apart again by the two functions below.
const char* game_version() {
    return TARVO_VERSION "+" TARVO_RULES_ID;
}

std::string version_number(const std::string& announced) {
    // Without a '+', the whole text; e.g. "a+b" gives "a".
    return announced.substr(0, announced.find('+'));
}

std::string rules_identity(const std::string& announced) {
    const auto plus = announced.find('+');
    // Empty when there is no '+'; "a+b" gives "b".
    return plus == std::string::npos ? std::string() : announced.substr(plus + 1);
}

namespace {

// Writes fields little-endian. Only valid messages are written, so every value fits.
struct Writer {
    std::vector<std::uint8_t>& out;

    // Lowest byte first: 0x0102 in two bytes is written 02 01.
    void put(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u8(int& v) { put(static_cast<std::uint64_t>(v), 1); }
    // Two's complement: -1 is written 0xff.
    void i8(int& v) { put(static_cast<std::uint8_t>(static_cast<std::int8_t>(v)), 1); }
    void u32(int& v) { put(static_cast<std::uint64_t>(v), 4); }
    void word(InputWord& v) { put(v, 2); }
    void u64(std::uint64_t& v) { put(v, 8); }
    void flag(bool& v) { put(v ? 1 : 0, 1); }
    void reason(RefuseReason& v) { put(static_cast<std::uint8_t>(v), 1); }
    // Padded with zero bytes to the fixed width; check() rejects longer texts before anything is
    // written.
    void text(std::string& s) {
        for (int i = 0; i < VERSION_TEXT_BYTES; ++i)
            put(i < static_cast<int>(s.size()) ? static_cast<std::uint8_t>(s[i]) : 0, 1);
    }
};

// Reads fields little-endian from a span whose size was checked beforehand; it still never
// reads past the end, and marks itself failed on a value no field may hold.
struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = 0;
    bool failed = false;

    std::uint64_t get(int bytes) {
        // Compared by subtraction so a large count cannot overflow; at never passes the end, and a
        // short read returns 0 without moving.
        if (in.size() - at < static_cast<std::size_t>(bytes)) {
            failed = true;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
        return v;
    }
    void u8(int& v) { v = static_cast<int>(get(1)); }
    // 0xff reads back as -1.
    void i8(int& v) { v = static_cast<std::int8_t>(static_cast<std::uint8_t>(get(1))); }
    void u32(int& v) {
        const std::uint64_t raw = get(4);
        // Values above the largest int fail; the mask keeps v non-negative anyway.
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) failed = true;
        v = static_cast<int>(raw & 0x7fffffff);
    }
    void word(InputWord& v) { v = static_cast<InputWord>(get(2)); }
    void u64(std::uint64_t& v) { v = get(8); }
    void flag(bool& v) {
        const std::uint64_t raw = get(1);
        // Only 0 and 1 are flags.
        if (raw > 1) failed = true;
        v = raw == 1;
    }
    // Any byte is taken here; check() of Refuse bounds the reason.
    void reason(RefuseReason& v) { v = static_cast<RefuseReason>(get(1)); }
    // A fixed field: the text, then zero bytes only.
    void text(std::string& s) {
        s.clear();
        bool ended = false;
        for (int i = 0; i < VERSION_TEXT_BYTES; ++i) {
            const auto c = static_cast<char>(get(1));
            // After the first zero byte, any nonzero byte fails: "ab", zero, "c" is rejected.
            if (c == '\0')
                ended = true;
            else if (ended)
                failed = true;
            else
                s.push_back(c);
        }
    }
};

// Counts bytes.
struct Counter {
    std::size_t size = 0;
    void u8(int&) { size += 1; }
    void i8(int&) { size += 1; }
    void u32(int&) { size += 4; }
    void word(InputWord&) { size += 2; }
    void u64(std::uint64_t&) { size += 8; }
    void flag(bool&) { size += 1; }
    void reason(RefuseReason&) { size += 1; }
    void text(std::string&) { size += VERSION_TEXT_BYTES; }
};

// The same field list drives Writer, Reader and Counter, so its order is the wire layout of each
// type.
template <class A> void fields(A& a, Hello& m) {
    a.text(m.game_version);
}
template <class A> void fields(A& a, Welcome& m) {
    a.u8(m.player);
    a.u8(m.players);
}
template <class A> void fields(A& a, Refuse& m) {
    a.reason(m.reason);
    a.text(m.host_version);
}
// Element 0 of the per-player arrays is unused and not sent.
template <class A> void fields(A& a, Start& m) {
    GameSettings& s = m.settings;
    a.u64(m.seed);
    a.u8(s.win_count);
    a.u8(s.com_strength);
    a.u32(s.time_limit);
    a.flag(s.sudden_death);
    for (int p = 1; p <= MAX_PLAYERS; ++p) a.u8(s.slot_modes[static_cast<std::size_t>(p)]);
    for (int p = 1; p <= MAX_PLAYERS; ++p) a.i8(s.start_lives[static_cast<std::size_t>(p)]);
    for (int p = 1; p <= MAX_PLAYERS; ++p) a.u8(s.wins[static_cast<std::size_t>(p)]);
    a.u8(s.battle_stage);
    for (int p = 1; p <= MAX_PLAYERS; ++p) a.u8(m.slot_owner[static_cast<std::size_t>(p)]);
}
template <class A> void fields(A& a, Input& m) {
    a.u32(m.frame);
    a.u8(m.player);
    a.u8(m.count);
    // All INPUT_HISTORY words are always sent; check() requires the ones past count to be zero.
    for (InputWord& w : m.words) a.word(w);
    for (int p = 1; p <= MAX_PLAYERS; ++p) a.u32(m.acks[static_cast<std::size_t>(p)]);
}
template <class A> void fields(A& a, Checksum& m) {
    a.u32(m.frame);
    a.u8(m.player);
    a.u64(m.value);
}
template <class A> void fields(A& a, Bye& m) {
    a.u8(m.player);
    a.u32(m.frame);
}

// Both bounds inclusive.
bool in_range(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
bool is_player(int v) {
    return in_range(v, 1, MAX_PLAYERS);
}

// Non-empty printable ASCII that fits the fixed field.
bool text_ok(const std::string& s) {
    return !s.empty() && s.size() <= static_cast<std::size_t>(VERSION_TEXT_BYTES) &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool check(const Hello& m) {
    return text_ok(m.game_version);
}
bool check(const Welcome& m) {
    // Numbers are handed out lowest free first, so the players connected include 1..player.
    return in_range(m.player, 2, MAX_PLAYERS) && in_range(m.players, m.player, MAX_PLAYERS);
}
bool check(const Refuse& m) {
    return in_range(static_cast<int>(m.reason), 1, REFUSE_REASON_LAST) && text_ok(m.host_version);
}
// Each slot's wins are within win_count, owners appear only on MAN slots and at most once, and at
// least one slot is not OFF.
bool check(const Start& m) {
    const GameSettings& s = m.settings;
    if (!battle_settings_in_range(s)) return false;
    bool someone_plays = false;
    std::array<bool, MAX_PLAYERS + 1> owner_seen{};
    for (std::size_t p = 1; p <= MAX_PLAYERS; ++p) {
        const int mode = s.slot_modes[p];
        const int owner = m.slot_owner[p];
        if (!in_range(s.wins[p], 0, s.win_count)) return false;
        if (!in_range(owner, 0, MAX_PLAYERS) || (owner != 0 && mode != SLOT_MAN)) return false;
        if (owner != 0 && std::exchange(owner_seen[static_cast<std::size_t>(owner)], true))
            return false; // one player plays one slot
        someone_plays = someone_plays || mode != SLOT_OFF;
    }
    return someone_plays;
}
bool check(const Input& m) {
    // count may not exceed frame, so the oldest frame carried is at least 1: frame 2 with count 3
    // is rejected.
    if (!in_range(m.frame, 1, MAX_FRAME) || !is_player(m.player) ||
        !in_range(m.count, 1, std::min(INPUT_HISTORY, m.frame)))
        return false;
    for (int k = 0; k < INPUT_HISTORY; ++k) {
        const InputWord w = m.words[static_cast<std::size_t>(k)];
        // Only action bits may be set.
        if ((w & ~INPUT_ACTION_BITS) != 0 || (k >= m.count && w != 0)) return false;
    }
    return std::all_of(m.acks.begin() + 1, m.acks.end(),
                       [](int ack) { return in_range(ack, 0, MAX_FRAME); });
}
bool check(const Checksum& m) {
    return in_range(m.frame, 1, MAX_FRAME) && is_player(m.player);
}
bool check(const Bye& m) {
    return is_player(m.player) && in_range(m.frame, 0, MAX_FRAME);
}

// A default message of each wire type id (1-based).
template <std::size_t... I> Message make_message(std::size_t index, std::index_sequence<I...>) {
    Message result;
    // The fold builds the alternative whose position equals index; decode() bounds the type first.
    static_cast<void>(
        ((index == I ? (result = Message{std::in_place_index<I>}, true) : false) || ...));
    return result;
}

// Taken by value because the field visitors need non-const references.
std::size_t payload_size(Message message) {
    Counter counter;
    std::visit([&](auto& m) { fields(counter, m); }, message);
    return counter.size;
}

} // namespace

std::size_t encoded_size(const Message& message) {
    return HEADER_BYTES + payload_size(message);
}

bool valid(const Message& message) {
    return std::visit([](const auto& m) { return check(m); }, message);
}

std::vector<std::uint8_t> encode(const Message& message) {
    std::vector<std::uint8_t> out;
    // An invalid message encodes to nothing.
    if (!valid(message)) return out;
    out.reserve(encoded_size(message));
    Writer w{out};
    w.put(PROTOCOL_MAGIC, 4);
    w.put(PROTOCOL_VERSION, 2);
    // The type byte is the variant's position plus one; 0 is never a type. A reserved zero byte
    // follows.
    w.put(message.index() + 1, 1);
    w.put(0, 1);
    // A copy, since the field list takes non-const references.
    Message copy = message;
    std::visit([&](auto& m) { fields(w, m); }, copy);
    return out;
}

std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HEADER_BYTES) return std::nullopt;
    Reader r{bytes};
    const std::uint64_t magic = r.get(4);
    const std::uint64_t version = r.get(2);
    const std::uint64_t type = r.get(1);
    const std::uint64_t reserved = r.get(1);
    if (magic != PROTOCOL_MAGIC || version != PROTOCOL_VERSION || reserved != 0 || type == 0 ||
        type > std::variant_size_v<Message>)
        return std::nullopt;
    Message message = make_message(static_cast<std::size_t>(type - 1),
                                   std::make_index_sequence<std::variant_size_v<Message>>{});
    // Each type has one exact size, so a wrong length is rejected before any field is read.
    if (bytes.size() != encoded_size(message)) return std::nullopt;
    std::visit([&](auto& m) { fields(r, m); }, message);
    // Fields are read first, then the whole message is checked by the same rules encode() applies.
    if (r.failed || !valid(message)) return std::nullopt;
    return message;
}

} // namespace net
