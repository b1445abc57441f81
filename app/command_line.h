// The game's command line: a table of options, each row with its value, help text and the
// field it sets.
#pragma once

#include "ui/language.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool reset_settings = false;
    std::optional<bool> fullscreen;   // none: as kept in the settings
    int scale = 0;                    // 0: as kept in the settings
    std::string data_dir;             // empty: found from where the program is
    std::string record_path;          // record the game's start and inputs to this replay file
    std::string replay_path;          // play this replay file back instead of the devices
    bool host = false;                // wait for others to join a network battle
    std::string join_host;            // join the network battle hosted there
    int port = 0;                     // 0: the network's default port
    std::string lobby;                // HOST[:PORT] of the lobby: a room for --host
    std::string room;                 // join the lobby's room of this code
    bool relay = false;               // through the lobby's relay even where a direct path opens
    std::optional<Language> language; // none: as kept, else as the locale says
};

enum class OptionValue { None, Required, Optional };

struct OptionRow {
    const char* name;       // "--scale"
    OptionValue value;      // whether a value follows the name
    const char* value_name; // "N", shown in the help
    const char* help;
    // Stores the value (empty when none was given); false with a message in error when the
    // value cannot be taken.
    bool (*apply)(CommandLine& out, const std::string& value, std::string& error);
};

// The game's options.
std::span<const OptionRow> option_table();

// Reads args (without the program name) against rows. A value follows its option as the
// next argument or after '='; an optional value is taken only when the next argument is no
// option. On failure returns false with a one-line message in error.
bool parse_options(std::span<const OptionRow> rows, const std::vector<std::string>& args,
                   CommandLine& out, std::string& error);
bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string& error);
// The usage text made from rows, one line per option.
std::string usage_text(std::span<const OptionRow> rows);
// "tarvo VERSION" and a line end.
std::string version_text();
