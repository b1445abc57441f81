/*
 * Parses the game's options from one table, OPTIONS, whose rows give each option's name, whether a
 * value follows, its help text and an apply function that writes the value into CommandLine.
 * parse_options matches each argument to a row, collects its value, either after '=' or as the
 * next argument, and calls the row's apply; parse_command_line then rejects combinations of modes
 * that cannot run together. usage_text builds the help from the same rows, so a new row is at once
 * parsed and listed in the help.
 */
#include "app/command_line.h"

#include "app/host_port.h"

#include <algorithm>
#include <charconv>

namespace {

bool take_scale(CommandLine& out, const std::string& value, std::string& error) {
    constexpr int MAX_SCALE = 16;
    int n = 0;
    // from_chars must consume the whole string: "2x" stops early and fails, as do "+2", " 2", "0"
    // and "17".
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc{} || end != value.data() + value.size() || n < 1 || n > MAX_SCALE) {
        error = "--scale takes a whole number from 1 to " + std::to_string(MAX_SCALE);
        return false;
    }
    out.scale = n;
    return true;
}

bool take_file(std::string& to, const char* option, const std::string& value, std::string& error) {
    // Catches "--record=" and "--replay=", where '=' gives an empty value.
    if (value.empty()) {
        error = std::string(option) + " takes a file";
        return false;
    }
    to = value;
    return true;
}

constexpr OptionRow OPTIONS[] = {
    {"--help", OptionValue::None, "", "show this help and exit",
     [](CommandLine& o, const std::string&, std::string&) {
         o.help = true;
         return true;
     }},
    {"--version", OptionValue::None, "", "show the version and exit",
     [](CommandLine& o, const std::string&, std::string&) {
         o.version = true;
         return true;
     }},
    {"--fullscreen", OptionValue::None, "", "start in full screen",
     [](CommandLine& o, const std::string&, std::string&) {
         o.fullscreen = true;
         return true;
     }},
    {"--windowed", OptionValue::None, "", "start in a window",
     [](CommandLine& o, const std::string&, std::string&) {
         o.fullscreen = false;
         return true;
     }},
    {"--scale", OptionValue::Required, "N", "open the window at N times 544 x 480", take_scale},
    {"--data", OptionValue::Required, "DIR", "read pictures, sounds and music from DIR",
     [](CommandLine& o, const std::string& value, std::string& error) {
         if (value.empty()) {
             error = "--data takes a folder";
             return false;
         }
         o.data_dir = value;
         return true;
     }},
    {"--lang", OptionValue::Required, "ja|en", "show the texts in Japanese or English this run",
     [](CommandLine& o, const std::string& value, std::string& error) {
         o.language = language_named(value);
         if (o.language) return true;
         error = "--lang takes ja or en";
         return false;
     }},
    {"--reset-settings", OptionValue::None, "", "start from the default settings and keep them",
     [](CommandLine& o, const std::string&, std::string&) {
         o.reset_settings = true;
         return true;
     }},
    {"--record", OptionValue::Required, "FILE", "record the game to a replay file",
     [](CommandLine& o, const std::string& value, std::string& error) {
         return take_file(o.record_path, "--record", value, error);
     }},
    {"--replay", OptionValue::Required, "FILE", "play a replay file back",
     [](CommandLine& o, const std::string& value, std::string& error) {
         return take_file(o.replay_path, "--replay", value, error);
     }},
    {"--host", OptionValue::Optional, "PORT", "host a network battle and wait for others",
     [](CommandLine& o, const std::string& value, std::string& error) {
         // host is set even when the port is then rejected; with no value the port keeps what it
         // had, 0 unless set elsewhere.
         o.host = true;
         if (value.empty() || read_port(value, o.port)) return true;
         error = "--host takes a port from 1 to 65535";
         return false;
     }},
    {"--join", OptionValue::Required, "HOST[:PORT]", "join the network battle hosted there",
     [](CommandLine& o, const std::string& value, std::string& error) {
         HostPort address;
         if (split_host_port(value, address)) {
             o.join_host = address.host;
             // A join without a port leaves o.port as it was.
             if (address.port) o.port = address.port;
             return true;
         }
         error = "--join takes HOST, HOST:PORT or [IPV6]:PORT with a port from 1 to 65535";
         return false;
     }},
    {"--lobby", OptionValue::Required, "HOST[:PORT]",
     "with --host: a room at this lobby; with --room: its lobby",
     [](CommandLine& o, const std::string& value, std::string& error) {
         // Stored before the check, so an empty value leaves an empty lobby behind along with the
         // error.
         o.lobby = value;
         if (!value.empty()) return true;
         error = "--lobby takes HOST or HOST:PORT";
         return false;
     }},
    {"--room", OptionValue::Required, "CODE", "join the lobby's room of this code",
     [](CommandLine& o, const std::string& value, std::string&) {
         o.room = value;
         return true;
     }},
    {"--relay", OptionValue::None, "", "with --room: through the lobby's relay, never directly",
     [](CommandLine& o, const std::string&, std::string&) {
         o.relay = true;
         return true;
     }},
};

bool is_option(const std::string& arg) {
    // Only "--" with at least one character after counts: "--" alone, "-x" and plain words are not
    // options.
    return arg.size() > 2 && arg.starts_with("--");
}

} // namespace

std::span<const OptionRow> option_table() {
    return OPTIONS;
}

bool parse_options(std::span<const OptionRow> rows, const std::vector<std::string>& args,
                   CommandLine& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first '=' splits, so in "--data=a=b" the value is "a=b".
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const OptionRow& r) { return name == r.name; });
        // Checked on the whole argument, so a plain word such as "foo" is reported as unknown even
        // before any row match.
        if (!is_option(arg) || row == rows.end()) {
            error = "unknown option " + arg;
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (row->value == OptionValue::None) {
                error = name + " takes no value";
                return false;
            }
            value = arg.substr(equals + 1);
        } else if (row->value == OptionValue::Required) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value " + row->value_name;
                return false;
            }
            // A required value is taken whatever it looks like: "--data --help" sets the data
            // folder to "--help".
            value = args[++i];
        } else if (row->value == OptionValue::Optional && i + 1 < args.size() &&
                   !is_option(args[i + 1])) {
            // An optional value is taken only when the next argument is no option: "--host 7000"
            // gives port 7000, "--host --windowed" leaves it empty.
            value = args[++i];
        }
        // Options apply in order, so a repeated option keeps its last value, as "--scale 2 --scale
        // 3" gives 3.
        if (!row->apply(out, value, error)) return false;
    }
    return true;
}

bool parse_command_line(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    if (!parse_options(OPTIONS, args, out, error)) return false;
    if (!out.record_path.empty() && !out.replay_path.empty()) {
        error = "--record and --replay cannot go together";
        return false;
    }
    // Rejects --host or --join with --replay, and --host with --join.
    if ((out.host || !out.join_host.empty()) &&
        (!out.replay_path.empty() || (out.host && !out.join_host.empty()))) {
        error = "--host, --join and --replay cannot go together";
        return false;
    }
    // The bools count as 0 or 1: --host with --room gives 2 and is rejected.
    const int ways = out.host + !out.join_host.empty() + !out.room.empty();
    if (ways > 1 || (!out.room.empty() && !out.replay_path.empty())) {
        error = "--host, --join, --room and --replay cannot go together";
        return false;
    }
    // --lobby needs --host or --room, --room needs --lobby, and --relay needs --room.
    if ((!out.lobby.empty() && !out.host && out.room.empty()) ||
        (!out.room.empty() && out.lobby.empty()) || (out.relay && out.room.empty())) {
        error = "--lobby goes with --host or --room, --room needs --lobby, --relay needs --room";
        return false;
    }
    return true;
}

std::string usage_text(std::span<const OptionRow> rows) {
    std::string text = "usage: tarvo [OPTION]...\n";
    for (const OptionRow& row : rows) {
        std::string left = std::string("  ") + row.name;
        if (row.value == OptionValue::Required) left += std::string(" ") + row.value_name;
        if (row.value == OptionValue::Optional) left += std::string(" [") + row.value_name + "]";
        // The left column is padded to 24 characters and always to two more than its text: "
        // --scale N" (11) becomes 24, a 23-character one 25.
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        text += left + row.help + "\n";
    }
    return text;
}

std::string version_text() {
    return std::string("tarvo ") + TARVO_VERSION + "\n";
}
