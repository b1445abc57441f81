// Settings kept between runs: every player's key bindings, the window's scale and full
// screen state and the options, in a TOML file in the user's config folder. Battle rules are
// not kept.
#pragma once

#include "app/options.h"
#include "input/input.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

constexpr int KEPT_PLAYERS = 4;
constexpr int MAX_WINDOW_SCALE = 16;

struct Settings {
    // [player - 1][action]; device -1 for an unbound action.
    std::array<std::array<CapturedBinding, ACTION_COUNT>, KEPT_PLAYERS> bindings{};
    int scale = 0; // 0: the largest that fits the desktop
    bool fullscreen = false;
    // The options with an entry in [options]; the window's two stay at their defaults here.
    OptionValues options = default_options();
    // HOST[:PORT] of the lobby for room codes; empty: none set.
    std::string lobby;
    bool operator==(const Settings&) const = default;
};

struct SettingsRead {
    Settings settings;
    std::string problem; // the first thing that could not be read; empty when all was read
};

Settings default_settings();
std::string settings_to_text(const Settings& settings);
// Reads what it can; every part that cannot be read keeps its default. A line with more
// than MAX_SETTINGS_DOTS dots, or a byte outside ASCII, makes the whole text unreadable.
SettingsRead settings_from_text(std::string_view text);

// $XDG_CONFIG_HOME/tarvo/settings.toml, or ~/.config/tarvo/settings.toml; empty when the
// environment names no home.
std::filesystem::path settings_path();
// The largest settings file read; the game writes a few kilobytes.
constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;
// The most dots a line of the file may hold. The game's own keys have none; TOML nests a
// table for each dot of a key, and a key of thousands of them would exhaust the parser.
constexpr int MAX_SETTINGS_DOTS = 32;

// Writes a temporary file beside the file and renames it over the file. On failure the reason
// goes to why when given.
bool save_settings(const std::filesystem::path& file, const Settings& settings,
                   std::string* why = nullptr);
// The settings to start with. A missing file gives the defaults. A damaged one (or one that
// is no plain file, or is too large) gives the defaults for what cannot be read and one
// warning line on stderr that says what became of it: it is moved aside to the first free
// name of FILE.damaged, FILE.damaged.1, ... and the mended settings are written; when it
// cannot be moved, it is left as it is. With reset, the defaults are written.
Settings start_settings(const std::filesystem::path& file, bool reset);

// Puts the bindings into the input record.
void apply_settings(const Settings& settings);
// The bindings of the input record and the window's state now.
Settings current_settings();
// Keeping: from here on, keep_settings (once a frame) writes the file when a binding or the
// window changes; a value given on the command line alone is not written.
void keep_settings_begin(const std::filesystem::path& file, const Settings& kept);
void keep_settings();
