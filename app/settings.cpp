/*
 * Turns Settings into the text of the TOML settings file and back, and keeps that file in step
 * with the game. Reading starts from default_settings and lets each top-level table's reader
 * overwrite only the entries it can read, recording only the first problem; a cheap scan before
 * parsing can refuse the whole text. start_settings uses this at start-up and moves a damaged file
 * aside before writing the mended settings. apply_settings and current_settings move values
 * between Settings and the live input, window, option and lobby state. keep_settings_begin must
 * run before keep_settings, which compares each frame's live state with the last one seen and
 * saves when a kept value changed.
 */
#include "app/settings.h"

#include "kit/files.h"
#include "kit/kit.h"
#include "ui/net_menus.h"

#include <toml++/toml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The names of the actions in the file, by action id.
constexpr const char* ACTION_KEYS[ACTION_COUNT] = {
    "up", "left", "down", "right", "bomb", "punch", "kick", "tarvo", "remote", "menu", "debug"};

// The largest buttons value accepted is the largest int, so the cast from the 64-bit TOML integer
// is exact.
constexpr int MAX_PAD_BUTTONS = 0x7FFFFFFF;

// Player 2 gives the table name "player2"; the table names are built only by this function, for
// both reading and writing.
std::string player_table(int player) {
    return "player" + std::to_string(player);
}

// Gives a value only when the entry exists and is stored as an integer; a float or string with
// that name gives nothing.
std::optional<std::int64_t> whole(const toml::table& t, const char* name) {
    if (const auto* v = t.get_as<std::int64_t>(name)) return v->get();
    return std::nullopt;
}

// One binding: { key = SCAN_CODE }, { pad = 1-4, buttons = STATE_WORD_BITS } or "none".
std::optional<CapturedBinding> read_binding(const toml::node& node) {
    // "none" reads as device -1 with code 0; any other string is refused.
    if (const auto* text = node.as_string())
        return text->get() == "none" ? std::optional(CapturedBinding{-1, 0}) : std::nullopt;
    const toml::table* t = node.as_table();
    if (!t) return std::nullopt;
    const auto key = whole(*t, "key");
    // The size check refuses extra entries, so { key = 30, pad = 1 } fails the keyboard form and,
    // lacking buttons, the pad form too.
    if (t->size() == 1 && key && *key >= 1 && *key <= 255)
        return CapturedBinding{DEVICE_KEYBOARD, static_cast<int>(*key)};
    const auto pad = whole(*t, "pad");
    const auto buttons = whole(*t, "buttons");
    if (t->size() == 2 && pad && buttons && *pad >= 1 && *pad <= 4 && *buttons >= 1 &&
        *buttons <= MAX_PAD_BUTTONS)
        return CapturedBinding{static_cast<int>(*pad), static_cast<int>(*buttons)};
    return std::nullopt;
}

// Bindings are written as inline tables, so each stays on one line with no dotted key. A device
// that is neither keyboard nor 1 to 4 becomes "none", which read_binding turns back into device
// -1.
void write_binding(toml::table& player, const char* action, const CapturedBinding& b) {
    if (b.device == DEVICE_KEYBOARD) {
        toml::table key{{"key", b.code}};
        key.is_inline(true);
        player.insert_or_assign(action, std::move(key));
    } else if (b.device >= 1 && b.device <= 4) {
        toml::value<std::int64_t> buttons(b.code);
        buttons.flags(toml::value_flags::format_as_hexadecimal);
        toml::table pad{{"pad", b.device}, {"buttons", std::move(buttons)}};
        pad.is_inline(true);
        player.insert_or_assign(action, std::move(pad));
    } else {
        player.insert_or_assign(action, "none");
    }
}

// A linear search of ACTION_KEYS; a name it does not know gives -1.
int action_of(std::string_view key) {
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (key == ACTION_KEYS[a]) return a;
    return -1;
}

// Reads [window]; notes the first problem.
void read_window(const toml::table& window, Settings& out, std::string& problem) {
    // Only the first problem is kept; later ones are dropped, but reading goes on.
    auto note = [&](const std::string& what) {
        if (problem.empty()) problem = what;
    };
    for (const auto& [key, node] : window) {
        if (key == "scale") {
            const auto* v = node.as_integer();
            // Out of range or not an integer: the default scale stays, and a problem is noted.
            if (v && v->get() >= 0 && v->get() <= MAX_WINDOW_SCALE)
                out.scale = static_cast<int>(v->get());
            else
                note("window.scale is not a whole number from 0 to " +
                     std::to_string(MAX_WINDOW_SCALE));
        } else if (key == "fullscreen") {
            if (const auto* v = node.as_boolean())
                out.fullscreen = v->get();
            else
                note("window.fullscreen is not true or false");
        } else {
            note("unknown entry window." + std::string(key.str()));
        }
    }
}

// Rows with no key are never matched, so they cannot be set from the file.
const OptionDefinition* option_of(std::string_view key) {
    for (const OptionDefinition& row : OPTION_TABLE)
        if (row.key && key == row.key) return &row;
    return nullptr;
}

// One option's value as the file has it: a number, true or false, or "ja" / "en".
std::optional<int> read_option(const OptionDefinition& row, const toml::node& node) {
    if (row.kind == OPTION_SWITCH) {
        if (const auto* v = node.as_boolean()) return v->get() ? 1 : 0;
        return std::nullopt;
    }
    if (row.kind == OPTION_LANGUAGES) {
        const auto* v = node.as_string();
        const auto named = v ? language_named(v->get()) : std::nullopt;
        return named ? std::optional<int>(*named) : std::nullopt;
    }
    const auto* v = node.as_integer();
    // The bounds are inclusive: a value equal to row.min or row.max is taken.
    if (v && v->get() >= row.min && v->get() <= row.max) return static_cast<int>(v->get());
    return std::nullopt;
}

// A language option with a negative value writes nothing, so its entry is absent and a later read
// keeps the default.
void write_option(toml::table& options, const OptionDefinition& row, int value) {
    if (row.kind == OPTION_SWITCH)
        options.insert_or_assign(row.key, value != 0);
    else if (row.kind == OPTION_LANGUAGES && value >= 0)
        options.insert_or_assign(row.key, language_code(static_cast<Language>(value)));
    else if (row.kind != OPTION_LANGUAGES)
        options.insert_or_assign(row.key, value);
}

// Reads [network]; notes the first problem.
void read_network(const toml::table& network, Settings& out, std::string& problem) {
    for (const auto& [key, node] : network) {
        const auto* v = node.as_string();
        // A lobby that is not a string fails the same test as a malformed address and gives the
        // same problem.
        if (key == "lobby" && v && is_typed_address(v->get())) {
            out.lobby = v->get();
        } else if (problem.empty()) {
            problem = key == "lobby" ? "network.lobby is not HOST or HOST:PORT of at most " +
                                           std::to_string(MAX_TYPED) + " characters"
                                     : "unknown entry network." + std::string(key.str());
        }
    }
}

// Reads [options]; notes the first problem.
void read_options(const toml::table& options, Settings& out, std::string& problem) {
    for (const auto& [key, node] : options) {
        const OptionDefinition* row = option_of(key.str());
        const auto value = row ? read_option(*row, node) : std::nullopt;
        // An unknown key K gives "unknown entry options.K"; a known key with a bad value gives
        // "options.K has a value the game does not take".
        if (value)
            out.options[row->id] = *value;
        else if (problem.empty())
            problem = (row ? "options." : "unknown entry options.") + std::string(key.str()) +
                      (row ? " has a value the game does not take" : "");
    }
}

void read_player(const toml::table& player, int number, Settings& out, std::string& problem) {
    for (const auto& [key, node] : player) {
        const std::string name = player_table(number) + "." + std::string(key.str());
        const int action = action_of(key.str());
        if (action < 0) {
            if (problem.empty()) problem = "unknown entry " + name;
            continue;
        }
        // number runs from 1 to KEPT_PLAYERS, so the binding goes to index number - 1.
        if (const auto b = read_binding(node))
            out.bindings[static_cast<std::size_t>(number - 1)][static_cast<std::size_t>(action)] =
                *b;
        else if (problem.empty())
            problem = name + " is not a key, a pad button or \"none\"";
    }
}

// What a cheap look finds wrong before the parser sees the text, or nothing. Every dot
// counts, in strings and comments too: a line the game writes has none, and a key cannot
// spread over lines, so no key nests deeper than MAX_SETTINGS_DOTS (toml++ makes a table per
// dot, and tens of thousands exhaust its stack). A byte outside ASCII is refused as well: the
// game writes none, and for some characters toml++ 3.3's test for white space reaches code it
// assumes is never reached.
std::optional<std::string> first_strange_line(std::string_view text) {
    int line = 1;
    int dots = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++line;
            dots = 0;
        } else if (c == '.' && ++dots > MAX_SETTINGS_DOTS) {
            return "line " + std::to_string(line) + ": more than " +
                   std::to_string(MAX_SETTINGS_DOTS) + " dots";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return "line " + std::to_string(line) + ": a character outside ASCII";
        }
    }
    return std::nullopt;
}

// Moves what stands at file's name to the first free name of FILE.damaged, FILE.damaged.1,
// ...: an earlier damaged file is never replaced. The name moved to, or nothing with the
// reason in why.
std::optional<fs::path> move_aside(const fs::path& file, std::string& why) {
    constexpr int MAX_DAMAGED = 1000;
    for (int n = 0; n < MAX_DAMAGED; ++n) {
        // Built by appending: GCC 12 at -O3 warns falsely about "." + std::string.
        std::string name = file.string() + ".damaged";
        if (n) {
            name += '.';
            name += std::to_string(n);
        }
        const fs::path to = name;
        // Names are tried in turn: settings.toml.damaged, then settings.toml.damaged.1, and so on.
        // RENAME_NOREPLACE makes the rename fail instead of overwriting a name already taken.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        // The name is taken, so the next one is tried.
        if (errno == EEXIST) continue;
        // A file system that cannot rename without replacing: look first.
        struct stat st {};
        if (errno == EINVAL && ::lstat(to.c_str(), &st) == 0) continue;
        if (errno == EINVAL && ::rename(file.c_str(), to.c_str()) == 0) return to;
        why = std::strerror(errno);
        return std::nullopt;
    }
    why = "every name up to " + file.filename().string() + ".damaged." +
          std::to_string(MAX_DAMAGED - 1) + " is taken";
    return std::nullopt;
}

// kept holds the values to write to the file; seen holds the live values as last looked at. Only a
// field whose live value moved since seen is copied into kept, so a live value that differs from
// kept but never changes is not written.
struct Keeper {
    fs::path file;
    Settings kept;
    Settings seen;
};
std::optional<Keeper> g_keeper;

} // namespace

// Bindings for players 1 to KEPT_PLAYERS come from the input defaults; every other field keeps the
// initial value given in Settings.
Settings default_settings() {
    Settings s;
    for (int p = 1; p <= KEPT_PLAYERS; ++p)
        for (int a = 0; a < ACTION_COUNT; ++a)
            s.bindings[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(a)] =
                input_default_binding(p, a);
    return s;
}

// The [network] table is written only when a lobby is set; reading a file without it leaves lobby
// empty. The comment lines at the top are ASCII with few dots, so the game's own output passes
// first_strange_line.
std::string settings_to_text(const Settings& settings) {
    toml::table root;
    root.insert_or_assign(
        "window", toml::table{{"scale", settings.scale}, {"fullscreen", settings.fullscreen}});
    toml::table options;
    for (const OptionDefinition& row : OPTION_TABLE)
        if (row.key) write_option(options, row, settings.options[row.id]);
    root.insert_or_assign("options", std::move(options));
    if (!settings.lobby.empty())
        root.insert_or_assign("network", toml::table{{"lobby", settings.lobby}});
    for (int p = 1; p <= KEPT_PLAYERS; ++p) {
        toml::table player;
        for (int a = 0; a < ACTION_COUNT; ++a)
            write_binding(
                player, ACTION_KEYS[a],
                settings.bindings[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(a)]);
        root.insert_or_assign(player_table(p), std::move(player));
    }
    std::ostringstream out;
    out << "# tarvo settings, written by the game whenever they change.\n"
           "# window.scale: whole times 544 x 480, 0 for the largest that fits.\n"
           "# options: volumes 0-10, language \"ja\" or \"en\", show_times true or false.\n"
           "# network.lobby: HOST or HOST:PORT of the lobby for room codes.\n"
           "# Bindings: { key = SCAN_CODE }, { pad = 1-4, buttons = BITS } or \"none\".\n\n"
        << root << '\n';
    return out.str();
}

// Starts from the defaults, so a part that is never read keeps its default. A failed pre-scan or
// parse leaves the result at the defaults together with the problem.
SettingsRead settings_from_text(std::string_view text) {
    SettingsRead read{default_settings(), {}};
    if (const auto strange = first_strange_line(text)) {
        read.problem = "not a settings file (" + *strange + ")";
        return read;
    }
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& e) {
        read.problem = "not a settings file (line " + std::to_string(e.source().begin.line) + ": " +
                       std::string(e.description()) + ")";
        return read;
    }
    for (const auto& [key, node] : root) {
        const std::string name(key.str());
        const toml::table* table = node.as_table();
        int player = 0;
        // Only "player1" to "player4" match; "player5" leaves player at 0 and is reported as an
        // unknown entry.
        for (int p = 1; p <= KEPT_PLAYERS; ++p)
            if (name == player_table(p)) player = p;
        // A known name whose value is not a table, such as window = 3, falls through to "unknown
        // entry window".
        if (table && name == "window")
            read_window(*table, read.settings, read.problem);
        else if (table && name == "options")
            read_options(*table, read.settings, read.problem);
        else if (table && name == "network")
            read_network(*table, read.settings, read.problem);
        else if (table && player > 0)
            read_player(*table, player, read.settings, read.problem);
        else if (read.problem.empty())
            read.problem = "unknown entry " + name;
    }
    return read;
}

// Relative XDG_CONFIG_HOME values are passed over in favour of HOME. An empty path means the
// settings are not kept, which start_settings reports.
fs::path settings_path() {
    // Relative folders in the variable are to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (config && fs::path(config).is_absolute())
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        return {};
    return base / "tarvo" / "settings.toml";
}

bool save_settings(const fs::path& file, const Settings& settings, std::string* why) {
    std::error_code ec;
    // Its error code is not checked; the reason reported on failure is the one from replace_file.
    fs::create_directories(file.parent_path(), ec);
    std::string reason;
    if (kit::replace_file(file, settings_to_text(settings), reason)) return true;
    if (why) *why = reason;
    return false;
}

Settings start_settings(const fs::path& file, bool reset) {
    if (file.empty()) {
        std::fprintf(stderr, "tarvo: neither XDG_CONFIG_HOME nor HOME is set; settings are "
                             "not kept\n");
        return default_settings();
    }
    std::string why;
    // With reset, the defaults are returned even when writing them fails.
    if (reset) {
        if (!save_settings(file, default_settings(), &why))
            std::fprintf(stderr, "tarvo: cannot write %s: %s\n", file.c_str(), why.c_str());
        return default_settings();
    }
    std::error_code ec;
    // symlink_status makes a symbolic link, even a dangling one, count as present, so it goes on
    // to the read.
    if (!fs::exists(fs::symlink_status(file, ec))) return default_settings();
    std::string text;
    // A failed read becomes a problem with all defaults, so it takes the same move-aside path as a
    // damaged file.
    const SettingsRead read = kit::read_plain_file(file, MAX_SETTINGS_BYTES, text, why)
                                  ? settings_from_text(text)
                                  : SettingsRead{default_settings(), why};
    if (read.problem.empty()) return read.settings;
    // What became of the old file, in the warning's own words.
    std::string fate;
    if (const auto damaged = move_aside(file, why)) {
        fate = "the old file is kept as " + damaged->string();
        // The mended settings are what was read, with defaults wherever reading failed.
        if (!save_settings(file, read.settings, &why))
            fate += ", and the mended settings cannot be written (" + why + ")";
    } else {
        fate = "the file cannot be moved aside (" + why + ") and is left as it is";
    }
    std::fprintf(stderr,
                 "tarvo: settings file %s: %s; what could not be read is back to its default, "
                 "and %s\n",
                 file.c_str(), read.problem.c_str(), fate.c_str());
    return read.settings;
}

// The lobby is set even without an input record. Settings row p - 1 goes to input player p, so
// input player 0 is left untouched.
void apply_settings(const Settings& settings) {
    net_menu_state().lobby = settings.lobby;
    InputState* input = input_state();
    if (!input) return;
    for (int p = 1; p <= KEPT_PLAYERS; ++p)
        for (int a = 0; a < ACTION_COUNT; ++a) {
            const CapturedBinding& b =
                settings.bindings[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(a)];
            input->players[static_cast<std::size_t>(p)].bindings[static_cast<std::size_t>(a)] =
                KeyBinding{false, 0, b.device, b.code};
        }
}

// Starts from the defaults, so without an input record the bindings are the defaults.
Settings current_settings() {
    Settings s = default_settings();
    if (const InputState* input = input_state())
        for (int p = 1; p <= KEPT_PLAYERS; ++p)
            for (int a = 0; a < ACTION_COUNT; ++a) {
                const KeyBinding& b = input->players[static_cast<std::size_t>(p)]
                                          .bindings[static_cast<std::size_t>(a)];
                s.bindings[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(a)] =
                    CapturedBinding{b.device, b.code};
            }
    const kit::WindowState window = kit::window_state();
    s.scale = window.scale;
    s.fullscreen = window.fullscreen;
    const OptionValues now = current_options();
    for (const OptionDefinition& row : OPTION_TABLE)
        if (row.key) s.options[row.id] = now[row.id];
    s.lobby = net_menu_state().lobby;
    return s;
}

void keep_settings_begin(const fs::path& file, const Settings& kept) {
    g_keeper = Keeper{file, kept, current_settings()};
}

void keep_settings() {
    // Bindings half made on the key configuration screen are written once it is done.
    if (!g_keeper || input_capture_state() != 0) return;
    const Settings now = current_settings();
    Keeper& k = *g_keeper;
    // A copy of kept before this frame's changes, used to decide whether anything needs saving.
    const Settings before = k.kept;
    if (now.bindings != k.seen.bindings) k.kept.bindings = now.bindings;
    if (now.scale != k.seen.scale) k.kept.scale = now.scale;
    if (now.fullscreen != k.seen.fullscreen) k.kept.fullscreen = now.fullscreen;
    for (std::size_t i = 0; i < now.options.size(); ++i)
        if (now.options[i] != k.seen.options[i]) k.kept.options[i] = now.options[i];
    if (now.lobby != k.seen.lobby) k.kept.lobby = now.lobby;
    k.seen = now;
    // For example, scale going from 2 to 3 makes now.scale differ from seen.scale, so kept.scale
    // becomes 3, kept differs from before, and the file is saved. When nothing moved, or the path
    // is empty, nothing is written.
    if (k.kept == before || k.file.empty()) return;
    if (std::string why; !save_settings(k.file, k.kept, &why))
        std::fprintf(stderr, "tarvo: cannot write %s: %s\n", k.file.c_str(), why.c_str());
}
