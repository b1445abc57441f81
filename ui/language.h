// The language the texts are shown in, and the table of every text a player sees: each has
// an id and a Japanese and an English string. Only drawing looks a text up; the world keeps
// ids, never strings, so nothing that is played depends on the language.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

enum Language { LANG_JA = 0, LANG_EN = 1 };

enum TextId {
    T_NONE = 0,
    // Title, pause, configuration, game over and ending menus.
    T_STORY,
    T_BATTLE,
    T_PASSWORD,
    T_CONFIG,
    T_QUIT_GAME,
    T_CONTINUE,
    T_BACK_TO_TITLE,
    T_KEY_CONFIG,
    T_OPTIONS,
    // Battle rules, slots and arenas.
    T_WINS,
    T_COM_STRENGTH,
    T_EASY,
    T_NORMAL,
    T_HARD,
    T_TIME,
    T_SUDDEN_DEATH,
    T_ON,
    T_OFF,
    T_ARENA_CLASSIC,
    T_ARENA_MEADOW,
    T_ARENA_VOLCANO,
    T_ARENA_SEA,
    T_ARENA_SNOW,
    T_ARENA_SWIFT,
    // The battle result.
    T_REMATCH,
    T_CHANGE_RULES,
    T_CONFIRM_WITH,
    // Key configuration.
    T_RESET_KEYS,
    T_SET_KEYS,
    T_CURRENT_KEYS,
    T_PRESS_A_KEY,
    T_KEY_IN_USE,
    // Actions, in action id order.
    T_ACTION_UP,
    T_ACTION_LEFT,
    T_ACTION_DOWN,
    T_ACTION_RIGHT,
    T_ACTION_BOMB,
    T_ACTION_PUNCH,
    T_ACTION_KICK,
    T_ACTION_TARVO,
    T_ACTION_REMOTE,
    T_ACTION_MENU,
    T_ACTION_DEBUG,
    // Options and the controls page.
    T_MUSIC_VOLUME,
    T_EFFECTS_VOLUME,
    T_LANGUAGE,
    T_WINDOW_SCALE,
    T_SCALE_FIT,
    T_FULL_SCREEN,
    T_SHOW_FRAME_RATE,
    T_CONTROLS,
    T_SHOW,
    T_NOT_BOUND,
    T_PAD_BUTTON,
    T_ALSO_PAD,
    // Password screen.
    T_ENTER_PASSWORD,
    T_PASSWORD_OK,
    T_PASSWORD_WRONG,
    // Banners and messages; {1} and {2} stand for the message's values.
    T_DRAW,
    T_TIME_OUT,
    T_PLAYER_WINS,
    T_STAGE_START,
    T_STAGE_CLEAR,
    T_HURRY_UP,
    T_GAME_OVER,
    T_PASSWORD_IS,
    T_CONGRATULATIONS,
    T_PUSH_START,
    T_PLAYER_GAME_OVER,
    // Quitting during play.
    T_QUIT_QUESTION,
    T_YES,
    T_NO,
    // Replays and network battles.
    T_REPLAY,
    T_HOSTING,
    T_HOSTING_ROOM,
    T_NET_HOST_LEFT,
    T_NET_NO_HOST,
    T_NET_HOST_LOST,
    T_NET_FULL,
    T_NET_STARTED,
    T_NET_OTHER_BUILD,
    T_NET_OTHER_VERSION,
    T_NET_NO_LOBBY,
    T_NET_NO_ROOM,
    T_NET_LOBBY_FULL,
    T_JOINING,
    T_WAITING_FOR_HOST,
    T_PLAYER_LOST,
    T_DESYNC,
    // The network menus.
    T_LOCAL,
    T_NETWORK,
    T_NET_HOST,
    T_NET_HOST_LOBBY,
    T_NET_JOIN_FOUND,
    T_NET_JOIN_ROOM,
    T_NET_JOIN_ADDRESS,
    T_NET_LOBBY_IS,
    T_NET_LOBBY_NONE,
    T_NET_NO_LOBBY_SET,
    T_NET_GAMES_NEARBY,
    T_NET_SEARCHING,
    T_NET_NONE_FOUND,
    T_NET_FOUND_GAME,
    T_NET_ANOTHER_BUILD,
    T_NET_ENTER_ROOM,
    T_NET_ENTER_ADDRESS,
    T_NET_ENTER_LOBBY,
    T_NET_TYPING_HELP,
    T_NET_PAD_HELP,
    T_NET_LOBBY_KEPT,
    T_NET_ROOM_CODE,
    T_NET_WAITING_ON_PORT,
    T_NET_OPENING_ROOM,
    T_NET_YOU,
    T_NET_JOINED,
    T_NET_START,
    T_NET_LEAVE,
    T_NET_NOBODY_YET,
    T_NET_EVERYONE_LEFT,
    T_NET_NO_SUCH_HOST,
    T_NET_NO_SUCH_LOBBY,
    T_NET_NOT_AN_ADDRESS,
    T_NET_PORT_IN_USE,
    T_NET_NOT_RECORDED,
    TEXT_COUNT,
};

struct TextRow {
    TextId id;
    const char* ja;
    const char* en;
};

// Rows in id order.
extern const TextRow TEXT_TABLE[TEXT_COUNT];

Language language();
void set_language(Language language);
// The text in the current language; empty for an unknown id.
const char* tr(int id);
// The text in the current language with {1}, {2} ... replaced by the values in order.
std::string tr_with(int id, std::initializer_list<std::string_view> values);
// "ja" or "en"; none for anything else.
std::optional<Language> language_named(std::string_view name);
const char* language_code(Language language);
// The language of the first set and non-empty of LC_ALL, LC_MESSAGES and LANG: Japanese for
// a value starting with "ja", English otherwise (and with none set).
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang);
// What a run shows: the language given for this run, else the kept choice, else the locale's.
Language choose_language(std::optional<Language> given, std::optional<Language> kept,
                         Language from_locale);
// The locale's language from this process's environment.
Language language_from_environment();
