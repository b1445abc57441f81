// The byte form of the lobby's datagrams: one list of fields per type, walked by the writer
// and the reader alike, so the two can never disagree about the layout.
#include "net/lobby/lobby_wire.h"

#include <algorithm>
#include <cctype>

namespace lobby {

namespace {

// Magic (4 bytes), wire version (2), type (1) and a zero byte. Every body starts at this offset,
// which is why Reader begins there.
constexpr std::size_t HEADER_BYTES = 8;

// A field out of range still writes its bytes but sets failed, and encode() then discards the
// whole packet.
struct Writer {
    std::vector<std::uint8_t>& out;
    bool failed = false;

    void put(std::uint64_t v, int bytes) {
        // Little-endian, lowest byte first: put(0x0102, 2) appends 0x02 then 0x01. Bytes above the
        // count given are dropped.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void small(int& v, int lo, int hi) {
        if (v < lo || v > hi) failed = true;
        put(static_cast<std::uint64_t>(v), 1);
    }
    void u16(std::uint16_t& v) { put(v, 2); }
    void u32(std::uint32_t& v) { put(v, 4); }
    void flag(bool& v) { put(v ? 1 : 0, 1); }
    void text(std::string& s, int bytes) {
        // Text that is too long, or that holds a zero byte, fails because the reader could not
        // return it unchanged. Shorter text is padded with zeros.
        if (static_cast<int>(s.size()) > bytes || s.find('\0') != std::string::npos) failed = true;
        for (int i = 0; i < bytes; ++i)
            put(i < static_cast<int>(s.size()) ? static_cast<std::uint8_t>(s[i]) : 0, 1);
    }
    void code(std::string& s, bool may_be_empty) {
        if (!valid_code(s) && !(may_be_empty && s.empty())) failed = true;
        text(s, CODE_LETTERS);
    }
};

// Reads from a span whose exact size was checked beforehand, and marks itself failed on a
// value no field may hold.
struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = HEADER_BYTES;
    bool failed = false;

    std::uint64_t get(int bytes) {
        std::uint64_t v = 0;
        // Stops at the end of the span, leaving missing high bytes zero. decode_as checks the
        // exact size first, so a body never runs short.
        for (int i = 0; i < bytes && at < in.size(); ++i)
            v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
        return v;
    }
    void small(int& v, int lo, int hi) {
        v = static_cast<int>(get(1));
        if (v < lo || v > hi) failed = true;
    }
    void u16(std::uint16_t& v) { v = static_cast<std::uint16_t>(get(2)); }
    void u32(std::uint32_t& v) { v = static_cast<std::uint32_t>(get(4)); }
    void flag(bool& v) {
        const std::uint64_t raw = get(1);
        // Only 0 and 1 are accepted, so each bool has exactly one byte form.
        if (raw > 1) failed = true;
        v = raw == 1;
    }
    // A fixed field: printable text, then zero bytes only.
    void text(std::string& s, int bytes) {
        s.clear();
        bool ended = false;
        for (int i = 0; i < bytes; ++i) {
            const auto c = static_cast<unsigned char>(get(1));
            // After the first zero byte every later byte must be zero, so "AB\0C" fails instead of
            // reading as "AB".
            if (c == 0)
                ended = true;
            else if (ended || c < 0x20 || c > 0x7e)
                failed = true;
            else
                s.push_back(static_cast<char>(c));
        }
    }
    void code(std::string& s, bool may_be_empty) {
        text(s, CODE_LETTERS);
        // Checked after reading, so a code in lower case or with a letter outside the alphabet
        // fails.
        if (!valid_code(s) && !(may_be_empty && s.empty())) failed = true;
    }
};

// Counts the bytes of each type's fields.
struct Counter {
    // Gives body_bytes the size of each type without writing anything; the values are ignored.
    std::size_t bytes = 0;
    bool failed = false;
    void small(int&, int, int) { bytes += 1; }
    void u16(std::uint16_t&) { bytes += 2; }
    void u32(std::uint32_t&) { bytes += 4; }
    void flag(bool&) { bytes += 1; }
    void text(std::string&, int n) { bytes += static_cast<std::size_t>(n); }
    void code(std::string&, bool) { bytes += CODE_LETTERS; }
};

// Each fields() list serves Writer, Reader and Counter alike, so editing it changes both
// directions and the size check together. Register counts 6+1+24 = 31 body bytes, 39 in all, and
// its code may be empty.
template <class W> void fields(W& w, Register& m) {
    w.code(m.code, true);
    w.small(m.max_players, 2, 4);
    w.text(m.game_version, TEXT_BYTES);
}
template <class W> void fields(W& w, Room& m) {
    w.code(m.code, false);
}
template <class W> void fields(W& w, Join& m) {
    w.code(m.code, false);
    w.text(m.game_version, TEXT_BYTES);
}
template <class W> void fields(W& w, Peer& m) {
    w.u32(m.address.ip);
    w.u16(m.address.port);
    w.u16(m.relay_port);
}
template <class W> void fields(W& w, Refused& m) {
    // Goes through an int because the field functions take int&. A reader stores the checked value
    // back, and 0 or anything above LOBBY_REFUSAL_LAST fails.
    int reason = static_cast<int>(m.reason);
    w.small(reason, 1, LOBBY_REFUSAL_LAST);
    m.reason = static_cast<LobbyRefusal>(reason);
}
template <class W> void fields(W& w, Punch& m) {
    w.code(m.code, false);
    w.flag(m.answer);
}
template <class W> void fields(W& w, Query& m) {
    w.text(m.padding, QUERY_PADDING);
    // The reader already takes only zero bytes after the text ends, so non-empty padding means
    // printable bytes were sent. The 52 bytes match Answer's 24+1+1+2+24.
    if (!m.padding.empty()) w.failed = true;
}
template <class W> void fields(W& w, Answer& m) {
    w.text(m.name, TEXT_BYTES);
    w.small(m.players, 1, 4);
    w.small(m.max_players, 2, 4);
    w.u16(m.game_port);
    w.text(m.game_version, TEXT_BYTES);
}

// Measured on a default-constructed value; Join, for example, counts 6 + 24 = 30.
template <class T> std::size_t body_bytes() {
    Counter c;
    T m{};
    fields(c, m);
    return c.bytes;
}

template <std::size_t I = 0>
std::optional<Message> decode_as(std::size_t type, std::span<const std::uint8_t> bytes) {
    // Walks the variant's alternatives at compile time. Wire type 3 decodes as Join; type 0, or
    // any type past the last alternative, yields nothing.
    if constexpr (I == std::variant_size_v<Message>) {
        return std::nullopt;
    } else {
        using T = std::variant_alternative_t<I, Message>;
        if (type != I + 1) return decode_as<I + 1>(type, bytes);
        // The length must be exact: a Join of 37 or 39 bytes is refused; only 38 passes.
        if (bytes.size() != HEADER_BYTES + body_bytes<T>()) return std::nullopt;
        Reader r{bytes};
        T m{};
        fields(r, m);
        if (r.failed) return std::nullopt;
        return Message{std::move(m)};
    }
}

} // namespace

std::string to_string(const Endpoint& e) {
    return std::to_string(e.ip >> 24) + '.' + std::to_string((e.ip >> 16) & 255) + '.' +
           std::to_string((e.ip >> 8) & 255) + '.' + std::to_string(e.ip & 255) + ':' +
           std::to_string(e.port);
}

std::vector<std::uint8_t> encode(const Message& message) {
    std::vector<std::uint8_t> out;
    Writer w{out};
    w.put(WIRE_MAGIC, 4);
    w.put(WIRE_VERSION, 2);
    // The type byte is the variant index plus one, as decode_as expects.
    w.put(message.index() + 1, 1);
    w.put(0, 1);
    std::visit(
        [&w](const auto& m) {
            // fields() takes non-const references because Reader fills them, so the writer works
            // on a copy.
            auto copy = m;
            fields(w, copy);
        },
        message);
    if (w.failed) out.clear();
    return out;
}

std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HEADER_BYTES) return std::nullopt;
    // Starts at offset zero to read the header; decode_as makes its own Reader for the body.
    Reader header{bytes, 0};
    if (header.get(4) != WIRE_MAGIC || header.get(2) != WIRE_VERSION) return std::nullopt;
    const std::size_t type = header.get(1);
    if (header.get(1) != 0) return std::nullopt;
    return decode_as(type, bytes);
}

bool valid_code(const std::string& text) {
    return text.size() == CODE_LETTERS && std::all_of(text.begin(), text.end(), [](char c) {
               return CODE_ALPHABET.find(c) != std::string_view::npos;
           });
}

std::string normal_code(std::string text) {
    // Only changes case; the result still has to pass valid_code().
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string refusal_text(LobbyRefusal reason) {
    switch (reason) {
    case LobbyRefusal::NoRoom:
        return "no room has that code (it may have closed)";
    case LobbyRefusal::RoomFull:
        return "refused: the room is full";
    case LobbyRefusal::LobbyFull:
        return "the lobby is full, try again later";
    case LobbyRefusal::GameVersion:
        return "refused: the room's host runs another build";
    }
    // Reached for a value outside the enum's named ones.
    return "refused by the lobby";
}

} // namespace lobby
