// The player's options: each defined once here (its name in the settings file, its label,
// its range and default), and both the options screen and the settings file are driven
// from that definition. The values now in force live outside the game state.
#pragma once

#include "ui/language.h"

#include <array>

enum OptionId {
    OPTION_MUSIC = 0,
    OPTION_EFFECTS = 1,
    OPTION_LANGUAGE = 2,
    OPTION_SCALE = 3,
    OPTION_FULLSCREEN = 4,
    OPTION_SHOW_TIMES = 5, // the frame rate and the computer players' think time
    OPTION_COUNT = 6,
};

enum OptionKind {
    OPTION_LEVEL,     // a number
    OPTION_SWITCH,    // 0 off, 1 on
    OPTION_LANGUAGES, // a Language; -1 in the file: not chosen yet, the locale decides
    OPTION_SCALES,    // 0: the largest that fits, else whole times 544 x 480
};

struct OptionDefinition {
    OptionId id;
    // The entry in the settings file's [options]; none for the window's two, which keep
    // their [window] entries.
    const char* key;
    TextId label;
    OptionKind kind;
    int min;
    int max;
    int fallback;
};

// Rows in id order.
extern const OptionDefinition OPTION_TABLE[OPTION_COUNT];

using OptionValues = std::array<int, OPTION_COUNT>;

OptionValues default_options();
// The value within the option's range, or its default.
int option_checked(OptionId id, int value);
int option(OptionId id);
// Sets an option and makes it felt at once: the volumes, the language, the window.
void set_option(OptionId id, int value);
// Sets every option at start-up.
void set_options(const OptionValues& values);
OptionValues current_options();
