/*
 * Keeps the run's display language in one global and returns each text id's Japanese or English
 * string from TEXT_TABLE, with tr_with filling numbered placeholders. choose_language picks among
 * the run's option, the kept setting and the locale read from the environment; set_language stores
 * the pick, and every later tr reads it.
 */
#include "ui/language.h"

#include <cstdlib>
#include <cstring>

namespace {

// Japanese unless the run chooses otherwise: the game's own texts were written in it.
Language g_language = LANG_JA;

// Skips null and empty values, so an empty variable counts as unset; returns null when none is
// set.
const char* first_set(std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (v && *v) return v;
    return nullptr;
}

} // namespace

Language language() {
    return g_language;
}

void set_language(Language language) {
    g_language = language;
}

const char* tr(int id) {
    // T_NONE and ids past the table give an empty string instead of an out-of-range read.
    if (id <= T_NONE || id >= TEXT_COUNT) return "";
    const TextRow& row = TEXT_TABLE[id];
    return g_language == LANG_EN ? row.en : row.ja;
}

std::string tr_with(int id, std::initializer_list<std::string_view> values) {
    std::string out;
    for (const char* p = tr(id); *p; ++p) {
        // A placeholder is replaced only when its slot exists: with two values, "{2}" takes the
        // second, while "{3}" or "{x}" is copied as it stands.
        const std::size_t slot = static_cast<std::size_t>(p[1] - '1');
        if (p[0] == '{' && p[1] >= '1' && slot < values.size() && p[2] == '}') {
            out += values.begin()[slot];
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

std::optional<Language> language_named(std::string_view name) {
    if (name == "ja") return LANG_JA;
    if (name == "en") return LANG_EN;
    return std::nullopt;
}

const char* language_code(Language language) {
    return language == LANG_EN ? "en" : "ja";
}

Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    const char* value = first_set({lc_all, lc_messages, lang});
    return value && std::strncmp(value, "ja", 2) == 0 ? LANG_JA : LANG_EN;
}

Language choose_language(std::optional<Language> given, std::optional<Language> kept,
                         Language from_locale) {
    return given.value_or(kept.value_or(from_locale));
}

Language language_from_environment() {
    return language_from_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"));
}
