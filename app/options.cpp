/*
 * Holds the option values in force in g_values, starting from OPTION_TABLE's defaults, and passes
 * each change on to the platform through make_felt. The window's two options and the language are
 * read back from the platform and the language state rather than from g_values.
 */
#include "app/options.h"

#include "kit/kit.h"

const OptionDefinition OPTION_TABLE[OPTION_COUNT] = {
    {OPTION_MUSIC, "music_volume", T_MUSIC_VOLUME, OPTION_LEVEL, 0, 10, 10},
    {OPTION_EFFECTS, "effects_volume", T_EFFECTS_VOLUME, OPTION_LEVEL, 0, 10, 10},
    {OPTION_LANGUAGE, "language", T_LANGUAGE, OPTION_LANGUAGES, LANG_JA, LANG_EN, -1},
    {OPTION_SCALE, nullptr, T_WINDOW_SCALE, OPTION_SCALES, 0, 4, 0},
    {OPTION_FULLSCREEN, nullptr, T_FULL_SCREEN, OPTION_SWITCH, 0, 1, 0},
    {OPTION_SHOW_TIMES, "show_times", T_SHOW_FRAME_RATE, OPTION_SWITCH, 0, 1, 1},
};

namespace {

OptionValues g_values = default_options();

// Volume levels 0-10 as the platform's percent.
constexpr int PERCENT_PER_LEVEL = 10;

// Sends both volumes together, so changing either one resends the pair: music 7 and effects 10 go
// out as 70 and 100 percent.
void make_felt(OptionId id) {
    const int v = g_values[id];
    switch (id) {
    case OPTION_MUSIC:
    case OPTION_EFFECTS:
        kit::set_volumes({g_values[OPTION_MUSIC] * PERCENT_PER_LEVEL,
                          g_values[OPTION_EFFECTS] * PERCENT_PER_LEVEL});
        break;
    // A value of -1 (not chosen yet) leaves the current language as it is.
    case OPTION_LANGUAGE:
        if (v >= 0) set_language(static_cast<Language>(v));
        break;
    case OPTION_SCALE:
    case OPTION_FULLSCREEN:
        // The window is reset only when its scale or fullscreen differs from what it shows now.
        if (kit::window_state() !=
            kit::WindowState{g_values[OPTION_SCALE], g_values[OPTION_FULLSCREEN] != 0})
            kit::set_window({g_values[OPTION_SCALE], g_values[OPTION_FULLSCREEN] != 0});
        break;
    default:
        break;
    }
}

} // namespace

OptionValues default_options() {
    OptionValues values{};
    for (const OptionDefinition& row : OPTION_TABLE) values[row.id] = row.fallback;
    return values;
}

int option_checked(OptionId id, int value) {
    const OptionDefinition& row = OPTION_TABLE[id];
    return value >= row.min && value <= row.max ? value : row.fallback;
}

int option(OptionId id) {
    // The window is changed by the person too (resizing, Alt+Enter): it answers for itself.
    const kit::WindowState window = kit::window_state();
    // A window reporting scale 0 leaves the stored value in force. A scale above the table's
    // maximum of 4 reads as 0, the largest that fits.
    if (id == OPTION_SCALE && window.scale > 0)
        return window.scale <= OPTION_TABLE[id].max ? window.scale : 0;
    if (id == OPTION_FULLSCREEN && window.scale > 0) return window.fullscreen ? 1 : 0;
    if (id == OPTION_LANGUAGE) return language();
    return g_values[id];
}

void set_option(OptionId id, int value) {
    g_values[id] = option_checked(id, value);
    make_felt(id);
}

void set_options(const OptionValues& values) {
    for (const OptionDefinition& row : OPTION_TABLE) {
        g_values[row.id] = option_checked(row.id, values[row.id]);
        // The window's two options are stored but not applied here, because main has already
        // opened the window with its scale and fullscreen.
        if (row.id != OPTION_SCALE && row.id != OPTION_FULLSCREEN) make_felt(row.id);
    }
}

OptionValues current_options() {
    OptionValues values{};
    for (const OptionDefinition& row : OPTION_TABLE) values[row.id] = option(row.id);
    return values;
}
