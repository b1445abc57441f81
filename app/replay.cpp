/*
 * Encodes a Replay as little-endian bytes: magic, version, start kind and seed, battle settings,
 * frame count, two bytes per player per frame, then a 64-bit FNV-1a hash of all that. Decoding
 * checks magic, minimum length, version, exact length, checksum and value ranges in that order,
 * filling a local Replay and assigning out only at the end. save_replay and load_replay wrap this
 * with the kit's file calls and add the path to the reason.
 */
#include "app/replay.h"

#include "kit/files.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char MAGIC[8] = {'T', 'A', 'R', 'V', 'O', 'R', 'E', 'P'};
// Magic, version, kind, seed, settings (3 ints, a byte, 4 slot bytes, 4 ints, an int), frames.
constexpr std::size_t HEADER_SIZE = 8 + 2 + 1 + 8 + 12 + 1 + 4 + 16 + 4 + 4;
constexpr std::size_t FRAME_SIZE = 4 * 2;
constexpr std::size_t CHECK_SIZE = 8;
// Sixty frames a second for 24 hours is 5,184,000 frames, or 41,472,000 bytes, which stays under
// the 41,943,040-byte read limit.
constexpr std::uint32_t MAX_FRAMES = 60u * 60u * 60u * 24u; // a day of play
static_assert(HEADER_SIZE + MAX_FRAMES * FRAME_SIZE + CHECK_SIZE <= MAX_REPLAY_BYTES);

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t n) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

struct Writer {
    std::vector<std::uint8_t>& out;
    // Appends the low bytes of v, least significant first: put(0x1234, 2) appends 0x34, then 0x12.
    void put(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = 0;
    // Has no bound of its own, so callers check the length first; decode_replay reads the header
    // only after the size test.
    std::uint64_t get(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
        return v;
    }
    // Reads four bytes as a signed 32-bit value, so 0xFFFFFFFF comes back as -1 and negative
    // settings survive the round trip.
    int get_int() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(get(4))); }
};

} // namespace

std::vector<std::uint8_t> encode_replay(const Replay& replay) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(HEADER_SIZE + replay.frames.size() * FRAME_SIZE + CHECK_SIZE);
    Writer w{bytes};
    for (char c : MAGIC) w.put(static_cast<std::uint8_t>(c), 1);
    w.put(REPLAY_VERSION, 2);
    w.put(static_cast<std::uint64_t>(replay.start.kind), 1);
    w.put(replay.start.seed, 8);
    const GameSettings& s = replay.start.settings;
    w.put(static_cast<std::uint32_t>(s.win_count), 4);
    w.put(static_cast<std::uint32_t>(s.com_strength), 4);
    w.put(static_cast<std::uint32_t>(s.time_limit), 4);
    w.put(s.sudden_death ? 1 : 0, 1);
    // Only slots 1 to 4 are stored; index 0 of these arrays is not written.
    for (int p = 1; p <= 4; ++p)
        w.put(static_cast<std::uint8_t>(s.slot_modes[static_cast<std::size_t>(p)]), 1);
    for (int p = 1; p <= 4; ++p)
        w.put(static_cast<std::uint32_t>(s.start_lives[static_cast<std::size_t>(p)]), 4);
    w.put(static_cast<std::uint32_t>(s.battle_stage), 4);
    w.put(replay.frames.size(), 4);
    for (const InputWords& words : replay.frames)
        for (int p = 1; p <= 4; ++p) w.put(words[static_cast<std::size_t>(p)], 2);
    w.put(fnv1a(bytes.data(), bytes.size()), 8);
    return bytes;
}

bool decode_replay(std::span<const std::uint8_t> bytes, Replay& out, std::string& error) {
    if (bytes.size() < sizeof MAGIC ||
        !std::equal(std::begin(MAGIC), std::end(MAGIC), bytes.begin())) {
        error = "not a replay file";
        return false;
    }
    // The magic is checked first, so a file of another kind is reported as such and not as
    // truncated.
    if (bytes.size() < HEADER_SIZE + CHECK_SIZE) {
        error = "replay file is truncated";
        return false;
    }
    Reader r{bytes, sizeof MAGIC};
    const int version = static_cast<int>(r.get(2));
    if (version != REPLAY_VERSION) {
        error = "replay file version " + std::to_string(version) + " is not " +
                std::to_string(REPLAY_VERSION);
        return false;
    }
    Replay replay;
    replay.start.kind = static_cast<int>(r.get(1));
    replay.start.seed = r.get(8);
    GameSettings& s = replay.start.settings;
    s.win_count = r.get_int();
    s.com_strength = r.get_int();
    s.time_limit = r.get_int();
    const int sudden = static_cast<int>(r.get(1));
    s.sudden_death = sudden == 1;
    for (int p = 1; p <= 4; ++p)
        s.slot_modes[static_cast<std::size_t>(p)] = static_cast<int>(r.get(1));
    for (int p = 1; p <= 4; ++p) s.start_lives[static_cast<std::size_t>(p)] = r.get_int();
    s.battle_stage = r.get_int();
    const std::uint32_t frames = static_cast<std::uint32_t>(r.get(4));
    // The length must match exactly: two frames need 60 + 16 + 8 = 84 bytes. Frame counts above
    // MAX_FRAMES are refused first.
    const bool sized = frames <= MAX_FRAMES &&
                       bytes.size() == HEADER_SIZE + std::size_t{frames} * FRAME_SIZE + CHECK_SIZE;
    if (!sized) {
        error = bytes.size() < HEADER_SIZE + std::size_t{frames} * FRAME_SIZE + CHECK_SIZE
                    ? "replay file is truncated"
                    : "replay file has a wrong length";
        return false;
    }
    const std::size_t body = bytes.size() - CHECK_SIZE;
    Reader check{bytes, body};
    // The checksum comes before the range checks, so a damaged file is reported as damaged rather
    // than as holding bad values.
    if (check.get(8) != fnv1a(bytes.data(), body)) {
        error = "replay file is damaged (checksum mismatch)";
        return false;
    }
    // sudden must be 0 or 1, since a 2 would otherwise read as false.
    if (replay.start.kind < 0 || replay.start.kind >= START_KIND_COUNT || sudden > 1 ||
        !battle_settings_in_range(s)) {
        error = "replay file holds values out of range";
        return false;
    }
    replay.frames.resize(frames);
    for (InputWords& words : replay.frames) {
        for (int p = 1; p <= 4; ++p) {
            const auto word = static_cast<InputWord>(r.get(2));
            // Any bit outside INPUT_WORD_MASK refuses the whole file; out is still untouched at
            // this point.
            if (word & ~INPUT_WORD_MASK) {
                error = "replay file holds values out of range";
                return false;
            }
            words[static_cast<std::size_t>(p)] = word;
        }
    }
    out = std::move(replay);
    return true;
}

bool save_replay(const std::string& path, const Replay& replay, std::string& error) {
    const std::vector<std::uint8_t> bytes = encode_replay(replay);
    std::string why;
    if (kit::replace_file(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why))
        return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

bool check_replay_path(const std::string& path, std::string& error) {
    std::string why;
    if (kit::check_writable(path, why)) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

bool load_replay(const std::string& path, Replay& out, std::string& error) {
    std::string bytes, why;
    if (!kit::read_plain_file(path, MAX_REPLAY_BYTES, bytes, why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    if (!decode_replay({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, out,
                       error)) {
        // The path is put in front of decode's reason, as in "game.rep: replay file is truncated".
        error = path + ": " + error;
        return false;
    }
    return true;
}
