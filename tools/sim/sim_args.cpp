/*
 * Turns the simulator's command line into SimArgs and its input script into ScriptLines, then
 * plays the script frame by frame through ScriptCursor. Every number is read by read_number, which
 * accepts decimal or 0x hexadecimal within a range and returns a reason, empty on success. The
 * option readers pass that reason up, and parse_sim_args prefixes it with the option name.
 * parse_sim_args first reads each option in turn and only then checks which options may go
 * together. ScriptCursor sorts the lines once by first frame and expects frames asked in
 * increasing order.
 */
#include "tools/sim/sim_args.h"

#include "app/host_port.h"
#include "kit/files.h"
#include "modes/game_state.h"
#include "modes/story.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

// Reads a whole number from min to max: decimal, or hexadecimal after 0x. A decimal with a
// leading zero is refused rather than guessed at, since C reads 044 as octal 36. Returns an
// empty string, or what is wrong with the text.
std::string read_number(std::string_view text, unsigned long long min, unsigned long long max,
                        unsigned long long& out) {
    // Appended rather than "'" + std::string(text): GCC 12 at -O3 warns wrongly of an
    // overlapping copy in operator+ on a temporary.
    std::string quoted(1, '\'');
    // The text in single quotes heads every error message below.
    quoted.append(text).push_back('\'');
    std::string_view digits = text;
    int base = 10;
    // Either 0x or 0X switches to base 16.
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    } else if (digits.size() > 1 && digits[0] == '0') {
        return quoted + " has a leading zero; write it without (0x starts a hexadecimal number)";
    }
    unsigned long long value = 0;
    const char* end = digits.data() + digits.size();
    // from_chars on an unsigned type takes no sign and no prefix, so "-1" and "+5" stop at the
    // first character and count as not a whole number. A bare "0x" leaves digits empty.
    const auto [stop, ec] = std::from_chars(digits.data(), end, value, base);
    // On overflow every character was still a digit, so it is reported as out of range rather than
    // as not a number; e.g. "99999999999999999999" exceeds 2^64-1.
    const bool too_big = ec == std::errc::result_out_of_range;
    // stop != end catches trailing characters, as in "12ab".
    if (digits.empty() || stop != end || (ec != std::errc{} && !too_big))
        return quoted + " is not a whole number";
    // Example: with min 1 and max 4, "5" returns "'5' is out of range 1-4".
    if (too_big || value < min || value > max)
        return quoted + " is out of range " + std::to_string(min) + "-" + std::to_string(max);
    out = value;
    return {};
}

std::string read_int(std::string_view text, int min, int max, int& out) {
    unsigned long long value = 0;
    // Every caller passes a min of 0 or more, so the unsigned range matches the signed one and a
    // value that passes fits in int.
    std::string why = read_number(text, static_cast<unsigned long long>(min),
                                  static_cast<unsigned long long>(max), value);
    // out keeps its old value on failure.
    if (why.empty()) out = static_cast<int>(value);
    return why;
}

// Splits at every separator; empty parts are kept, so "1,,2" and "1," show their gap.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    // Example: "1,,2" gives "1", "", "2", and "" gives one empty part. With at == npos, substr
    // takes the rest of the string.
    for (std::size_t begin = 0;;) {
        const std::size_t at = s.find(sep, begin);
        parts.push_back(s.substr(begin, at - begin));
        if (at == std::string::npos) return parts;
        begin = at + 1;
    }
}

std::string read_frames(const std::string& list, std::vector<int>& out) {
    // An empty part reaches read_int as "" and fails as not a whole number, so "--dump-at 5," is
    // refused. Frames are appended, so repeated --dump-at options add up.
    for (const std::string& f : split(list, ',')) {
        int frame = 0;
        if (std::string why = read_int(f, 1, MAX_FRAMES, frame); !why.empty()) return why;
        out.push_back(frame);
    }
    return {};
}

std::string read_shot(const std::string& v, std::vector<Shot>& out) {
    const auto colon = v.find(':');
    // Splits at the first colon, so the path may itself contain colons; at least one character
    // must follow it.
    if (colon == std::string::npos || colon + 1 >= v.size()) return "takes FRAME:FILE.png";
    Shot shot{0, v.substr(colon + 1)};
    if (std::string why = read_int(v.substr(0, colon), 1, MAX_FRAMES, shot.frame); !why.empty())
        return why;
    out.push_back(shot);
    return {};
}

std::string read_start(const std::string& v, SimArgs& out) {
    if (v == "battle" || v == "ending") {
        out.start = v;
        return {};
    }
    const auto parts = split(v, ':');
    if (parts.size() != 3 || parts[0] != "story") return "takes story:W:S, battle or ending";
    // World and stage only need to be positive ints here; story_stage_exists decides which pairs
    // exist.
    constexpr int LARGEST = std::numeric_limits<int>::max();
    int world = 0, stage = 0;
    std::string why = read_int(parts[1], 1, LARGEST, world);
    if (why.empty()) why = read_int(parts[2], 1, LARGEST, stage);
    if (!why.empty()) return why;
    if (!story_stage_exists(world, stage))
        return "there is no story stage " + parts[1] + ":" + parts[2];
    out.start = "story";
    out.start_world = world;
    out.start_stage = stage;
    return {};
}

std::string read_slots(const std::string& v, std::vector<std::string>& out) {
    out = split(v, ',');
    const bool known = std::all_of(out.begin(), out.end(), [](const std::string& s) {
        return s == "MAN" || s == "COM" || s == "OFF";
    });
    // Needs exactly four entries, each one of the three names; "MAN,COM" fails on the count.
    return out.size() == 4 && known ? std::string{} : "takes four of MAN, COM, OFF";
}

std::string read_join(const std::string& v, SimArgs& out) {
    HostPort address;
    // Port 0 is refused here even when split_host_port accepts it.
    if (!split_host_port(v, address) || address.port == 0)
        return "takes HOST:PORT or [IPV6]:PORT with a port from 1 to 65535";
    out.join_host = address.host;
    out.join_port = address.port;
    return {};
}

} // namespace

int slot_kind(const std::string& name) {
    return name == "MAN" ? SLOT_MAN : name == "COM" ? SLOT_COM : SLOT_OFF;
}

bool network_battle(const SimArgs& args) {
    // Hosting, joining by address or joining a room each make it a network battle; parse_sim_args
    // later refuses more than one of them.
    return args.host_port > 0 || args.join_port > 0 || !args.room.empty();
}

bool parse_sim_args(int argc, char** argv, SimArgs& out, std::string& error) {
    // Every option in this table takes a value; --relay and --discover are flags, handled before
    // the table is searched.
    static constexpr std::string_view OPTIONS[] = {
        "--seed",  "--frames", "--input",  "--dump-at", "--dump-every", "--shot",
        "--start", "--slots",  "--replay", "--record",  "--host",       "--players",
        "--join",  "--lobby",  "--room",   "--lang",    "--net-menus",  "--port",
    };
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--relay" || opt == "--discover") {
            (opt == "--relay" ? out.relay : out.discover) = true;
            continue;
        }
        if (std::find(std::begin(OPTIONS), std::end(OPTIONS), opt) == std::end(OPTIONS)) {
            error = "unknown option " + opt;
            return false;
        }
        // why starts as "needs a value", so an option that is last in argv, with no value after
        // it, reaches the error below.
        std::string why = "needs a value";
        if (i + 1 < argc) {
            const std::string v = argv[++i];
            why.clear();
            // --seed reads into the unsigned long long field over its full range, so it goes
            // through read_number rather than read_int.
            if (opt == "--seed")
                why = read_number(v, 0, std::numeric_limits<unsigned long long>::max(), out.seed);
            else if (opt == "--frames") {
                why = read_int(v, 0, MAX_FRAMES, out.frames);
                // Set whenever --frames is read, even when the value equals the default 600.
                out.frames_given = true;
            } else if (opt == "--input")
                out.input_path = v;
            else if (opt == "--dump-at")
                why = read_frames(v, out.dump_at);
            else if (opt == "--dump-every")
                why = read_int(v, 1, MAX_FRAMES, out.dump_every);
            else if (opt == "--shot")
                why = read_shot(v, out.shots);
            else if (opt == "--replay")
                out.replay_path = v;
            else if (opt == "--record")
                out.record_path = v;
            else if (opt == "--host")
                why = read_int(v, 1, 65535, out.host_port);
            else if (opt == "--players")
                why = read_int(v, 2, 4, out.net_players);
            else if (opt == "--join")
                why = read_join(v, out);
            else if (opt == "--lobby")
                out.lobby = v;
            else if (opt == "--room")
                out.room = v;
            else if (opt == "--start")
                why = read_start(v, out);
            else if (opt == "--net-menus")
                why = read_int(v, 1, MAX_FRAMES, out.net_menus);
            else if (opt == "--port")
                why = read_int(v, 1, 65535, out.menu_port);
            else if (opt == "--lang") {
                // The language is stored before the check; a bad value still fails the whole
                // parse.
                out.language = v;
                if (v != "ja" && v != "en") why = "takes ja or en";
            } else
                why = read_slots(v, out.slots);
        }
        if (!why.empty()) {
            error = opt + ": " + why;
            return false;
        }
    }
    // The checks run after every option is read, so the order on the command line does not matter.
    if (!out.slots.empty() && out.start != "battle" && out.host_port == 0) {
        error = "--slots needs --start battle or --host";
        return false;
    }
    if (!out.replay_path.empty() && (!out.input_path.empty() || !out.start.empty() ||
                                     !out.slots.empty() || !out.record_path.empty())) {
        error = "--replay brings its own start and input: no --input, --start, --slots or --record";
        return false;
    }
    const bool network = network_battle(out);
    // Each bool adds 0 or 1, so exactly one of the three must be set; --host 5000 with --room AB
    // sums to 2 and fails.
    if (network && (out.host_port > 0) + (out.join_port > 0) + !out.room.empty() != 1) {
        error = "--host, --join and --room cannot go together";
        return false;
    }
    // --lobby with only --join is refused, and so is --room without --lobby.
    if ((!out.lobby.empty() && out.host_port == 0 && out.room.empty()) ||
        (!out.room.empty() && out.lobby.empty())) {
        error = "--lobby goes with --host or --room, and --room needs --lobby";
        return false;
    }
    if (out.relay && out.room.empty()) {
        error = "--relay goes with --room";
        return false;
    }
    // Both are ints, where 0 means the option was not given.
    if (out.menu_port && !out.net_menus) {
        error = "--port goes with --net-menus";
        return false;
    }
    if (out.net_menus &&
        (network || !out.replay_path.empty() || !out.start.empty() || !out.record_path.empty())) {
        error = "--net-menus starts at the title: no --host, --join, --room, --replay, --start "
                "or --record";
        return false;
    }
    // argc counts the program name, so 2 means --discover is the only argument.
    if (out.discover && argc != 2) {
        error = "--discover goes alone";
        return false;
    }
    if (network && (!out.replay_path.empty() || !out.start.empty())) {
        error = "a network battle brings its own start: no --replay or --start";
        return false;
    }
    // Recording is refused only for story and ending starts; an empty start (the title) or battle
    // passes.
    if (!out.record_path.empty() && (out.start == "story" || out.start == "ending")) {
        error = "--record records from the title or a battle start";
        return false;
    }
    return true;
}

// Accepts "FROM[-TO] key CODE", "FROM[-TO] pad N STATE" or "FROM text WORD", with anything after #
// ignored. Line numbers count blank and comment-only lines, so errors name the line as it stands
// in the file.
bool parse_script(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string range, device;
        // A line left blank once the comment is cut is skipped, though it was counted.
        if (!(words >> range)) continue;
        auto fail = [&](const std::string& what) {
            error = "input line " + std::to_string(number) + ": " + what;
            return false;
        };
        ScriptLine s;
        // With no dash, substr(0, npos) takes the whole word and to equals from; "10-20" gives
        // from 10 and to 20.
        const auto dash = range.find('-');
        std::string why = read_int(range.substr(0, dash), 1, MAX_FRAMES, s.from);
        s.to = s.from;
        if (why.empty() && dash != std::string::npos)
            why = read_int(range.substr(dash + 1), 1, MAX_FRAMES, s.to);
        if (!why.empty()) return fail("frame " + why);
        if (s.to < s.from) return fail("the frame range " + range + " ends before it starts");
        if (!(words >> device)) return fail("expected key, pad or text");
        std::string a, b, extra;
        if (device == "text") {
            if (!(words >> s.text)) return fail("text takes a word to type");
            if (s.to != s.from) return fail("text is typed in one frame, not a range");
            // Allows only characters 0x21 to 0x7E; a space cannot occur because the word was read
            // with >>.
            const bool printable = std::all_of(s.text.begin(), s.text.end(),
                                               [](char c) { return c > ' ' && c <= '~'; });
            if (!printable) return fail("text types printable ASCII characters only");
        } else if (device == "key") {
            if (!(words >> a)) return fail("key takes a scan code 0-255");
            if (why = read_int(a, 0, 255, s.value); !why.empty()) return fail("scan code " + why);
        } else if (device == "pad") {
            if (!(words >> a >> b)) return fail("pad takes a pad number 1-4 and a state word");
            s.pad = true;
            why = read_int(a, 1, 4, s.pad_number);
            if (why.empty()) why = read_int(b, 0, std::numeric_limits<int>::max(), s.value);
            if (!why.empty()) return fail("pad " + why);
        } else {
            return fail("expected key, pad or text");
        }
        // Any further word fails the line, e.g. "5 key 30 31".
        if (words >> extra) return fail("unexpected text at the end");
        out.push_back(s);
    }
    // On failure, out keeps the lines parsed before the bad one.
    return true;
}

bool read_script_file(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
    std::string text, why;
    if (!kit::read_plain_file(path, MAX_SCRIPT_BYTES, text, why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    return parse_script(text, out, error);
}

// stable_sort keeps the file order among lines that start on the same frame.
ScriptCursor::ScriptCursor(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.from < b.from; });
}

const std::vector<ScriptLine>& ScriptCursor::held_at(int frame) {
    std::erase_if(held_, [frame](const ScriptLine& s) { return s.to < frame; });
    // next_ only moves forward, so a line whose whole range lies before the frame asked is passed
    // over without ever being held.
    for (; next_ < lines_.size() && lines_[next_].from <= frame; ++next_)
        if (lines_[next_].to >= frame) held_.push_back(lines_[next_]);
    return held_;
}
