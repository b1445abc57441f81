#include "tools/sim/sim_args.h"

#include "modes/game_state.h"

#include <cstdlib>
#include <sstream>

namespace {

bool parse_int(const std::string& s, long long& out, int base = 10) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, base);
    return end && *end == '\0';
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

} // namespace

int slot_kind(const std::string& name) {
    return name == "MAN" ? SLOT_MAN : name == "COM" ? SLOT_COM : SLOT_OFF;
}

bool parse_sim_args(int argc, char** argv, SimArgs& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = opt + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (opt == "--seed") {
            if (!value(v) || !parse_int(v, n) || n < 0) {
                if (error.empty()) error = "--seed takes a whole number";
                return false;
            }
            out.seed = static_cast<unsigned long long>(n);
        } else if (opt == "--frames") {
            if (!value(v) || !parse_int(v, n) || n < 0 || n > 100000000) {
                if (error.empty()) error = "--frames takes a whole number";
                return false;
            }
            out.frames = static_cast<int>(n);
            out.frames_given = true;
        } else if (opt == "--input") {
            if (!value(out.input_path)) return false;
        } else if (opt == "--replay") {
            if (!value(out.replay_path)) return false;
        } else if (opt == "--record") {
            if (!value(out.record_path)) return false;
        } else if (opt == "--host") {
            if (!value(v) || !parse_int(v, n) || n < 1 || n > 65535) {
                if (error.empty()) error = "--host takes a port 1-65535";
                return false;
            }
            out.host_port = static_cast<int>(n);
        } else if (opt == "--players") {
            if (!value(v) || !parse_int(v, n) || n < 2 || n > 4) {
                if (error.empty()) error = "--players takes 2, 3 or 4";
                return false;
            }
            out.net_players = static_cast<int>(n);
        } else if (opt == "--join") {
            if (!value(v)) return false;
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 || !parse_int(v.substr(colon + 1), n) ||
                n < 1 || n > 65535) {
                error = "--join takes HOST:PORT";
                return false;
            }
            out.join_host = v.substr(0, colon);
            out.join_port = static_cast<int>(n);
        } else if (opt == "--dump-at") {
            if (!value(v)) return false;
            for (const std::string& f : split(v, ',')) {
                if (!parse_int(f, n) || n < 1) {
                    error = "--dump-at takes frame numbers from 1, separated by commas";
                    return false;
                }
                out.dump_at.push_back(static_cast<int>(n));
            }
        } else if (opt == "--dump-every") {
            if (!value(v) || !parse_int(v, n) || n < 1) {
                if (error.empty()) error = "--dump-every takes a whole number above 0";
                return false;
            }
            out.dump_every = static_cast<int>(n);
        } else if (opt == "--shot") {
            if (!value(v)) return false;
            const auto colon = v.find(':');
            if (colon == std::string::npos || !parse_int(v.substr(0, colon), n) || n < 1 ||
                colon + 1 >= v.size()) {
                error = "--shot takes FRAME:FILE.png";
                return false;
            }
            out.shots.push_back(Shot{static_cast<int>(n), v.substr(colon + 1)});
        } else if (opt == "--start") {
            if (!value(v)) return false;
            const auto parts = split(v, ':');
            long long w = 0, s = 0;
            if (parts.size() == 1 && (parts[0] == "battle" || parts[0] == "ending")) {
                out.start = parts[0];
            } else if (parts.size() == 3 && parts[0] == "story" && parse_int(parts[1], w) &&
                       parse_int(parts[2], s) && w >= 1 && w <= 6 && s >= 1 && s <= 7) {
                out.start = "story";
                out.start_world = static_cast<int>(w);
                out.start_stage = static_cast<int>(s);
            } else {
                error = "--start takes story:W:S, battle or ending";
                return false;
            }
        } else if (opt == "--slots") {
            if (!value(v)) return false;
            out.slots = split(v, ',');
            if (out.slots.size() != 4) {
                error = "--slots takes four of MAN, COM, OFF";
                return false;
            }
            for (const std::string& s : out.slots) {
                if (s != "MAN" && s != "COM" && s != "OFF") {
                    error = "--slots takes four of MAN, COM, OFF";
                    return false;
                }
            }
        } else {
            error = "unknown option " + opt;
            return false;
        }
    }
    if (!out.replay_path.empty() && (!out.input_path.empty() || !out.start.empty() ||
                                     !out.slots.empty() || !out.record_path.empty())) {
        error = "--replay brings its own start and input: no --input, --start, --slots or --record";
        return false;
    }
    const bool network = out.host_port > 0 || out.join_port > 0;
    if (network && (out.host_port > 0) == (out.join_port > 0)) {
        error = "--host and --join cannot go together";
        return false;
    }
    if (network && (!out.replay_path.empty() || !out.start.empty())) {
        error = "a network battle brings its own start: no --replay or --start";
        return false;
    }
    if (!out.record_path.empty() && (out.start == "story" || out.start == "ending")) {
        error = "--record records from the title or a battle start";
        return false;
    }
    return true;
}

bool parse_script(const std::string& text, std::vector<ScriptLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string range, device;
        if (!(words >> range)) continue;
        auto fail = [&](const char* what) {
            error = "input line " + std::to_string(number) + ": " + what;
            return false;
        };
        ScriptLine s;
        long long from = 0, to = 0;
        const auto dash = range.find('-');
        if (dash == std::string::npos) {
            if (!parse_int(range, from)) return fail("expected FROM[-TO]");
            to = from;
        } else if (!parse_int(range.substr(0, dash), from) ||
                   !parse_int(range.substr(dash + 1), to)) {
            return fail("expected FROM[-TO]");
        }
        if (from < 1 || to < from || to > 100000000) return fail("bad frame range");
        s.from = static_cast<int>(from);
        s.to = static_cast<int>(to);
        if (!(words >> device)) return fail("expected key or pad");
        std::string a, b, extra;
        long long v = 0, pad = 0;
        if (device == "key") {
            if (!(words >> a) || !parse_int(a, v, 0) || v < 0 || v > 255)
                return fail("key takes a scan code 0-255");
            s.value = static_cast<int>(v);
        } else if (device == "pad") {
            if (!(words >> a >> b) || !parse_int(a, pad) || pad < 1 || pad > 4 ||
                !parse_int(b, v, 0) || v < 0 || v > 0x7FFFFFFF)
                return fail("pad takes a pad number 1-4 and a state word");
            s.pad = true;
            s.pad_number = static_cast<int>(pad);
            s.value = static_cast<int>(v);
        } else {
            return fail("expected key or pad");
        }
        if (words >> extra) return fail("unexpected text at the end");
        out.push_back(s);
    }
    return true;
}
