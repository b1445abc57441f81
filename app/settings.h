// Settings kept between runs: every player's key bindings, the window's scale and full
// screen state and the options, in a TOML file in the user's config folder. Battle rules are
// not kept.
#pragma once

#include "app/options.h"
#include "input/input.h"

#include <array>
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
    bool operator==(const Settings&) const = default;
};

struct SettingsRead {
    Settings settings;
    std::string problem; // the first thing that could not be read; empty when all was read
};

Settings default_settings();
std::string settings_to_text(const Settings& settings);
// Reads what it can; every part that cannot be read keeps its default.
SettingsRead settings_from_text(std::string_view text);

// $XDG_CONFIG_HOME/tarvo/settings.toml, or ~/.config/tarvo/settings.toml; empty when the
// environment names no home.
std::filesystem::path settings_path();
// Writes a temporary file beside the file and renames it over the file.
bool save_settings(const std::filesystem::path& file, const Settings& settings);
// The settings to start with. A missing file gives the defaults. A damaged one gives the
// defaults for what cannot be read and one warning line on stderr; it is kept as
// FILE.damaged and the mended settings are written. With reset, the defaults are written.
Settings start_settings(const std::filesystem::path& file, bool reset);

// Puts the bindings into the input record.
void apply_settings(const Settings& settings);
// The bindings of the input record and the window's state now.
Settings current_settings();
// Keeping: from here on, keep_settings (once a frame) writes the file when a binding or the
// window changes; a value given on the command line alone is not written.
void keep_settings_begin(const std::filesystem::path& file, const Settings& kept);
void keep_settings();
