// The record of everything that outlives a stage: where the game is, the settings chosen in
// the menus, the player profiles, the play clock and the bookkeeping of the screen effects.
#pragma once

#include "app/debug.h"
#include "ui/texts.h"

#include <array>
#include <list>

enum SlotKind { SLOT_MAN = 0, SLOT_COM = 1, SLOT_RIVAL = 2, SLOT_OFF = 3 };

// Player numbers 1-4 index these arrays directly; element 0 is unused.
using PerPlayer = std::array<int, 5>;

struct GameSettings {
    int win_count = 2;
    int com_strength = 1;
    int time_limit = 10800;
    bool sudden_death = false;
    PerPlayer slot_modes{SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_MAN, SLOT_MAN};
    PerPlayer start_lives{};
    PerPlayer wins{};
    int battle_stage = 1;
};

// A settings block built "from zero", as the battle rules menu does.
GameSettings zero_settings();

// The ranges a battle's settings must keep when they come from outside (a replay file, the
// host of a network battle).
constexpr int BATTLE_ARENAS = 6;
constexpr int MAX_WIN_COUNT = 3;
constexpr int MAX_COM_STRENGTH = 2;
constexpr int MAX_TIME_LIMIT = 99 * 3600; // frames
constexpr int MIN_START_LIVES = -1;
constexpr int MAX_START_LIVES = 9;

// True when the rules, the slot kinds (MAN, COM or OFF), the lives and the arena are in
// range; the wins are not looked at. Defined here so that the network's message checks need
// no more of the game than this header.
constexpr bool battle_settings_in_range(const GameSettings& s) {
    auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    if (!in(s.win_count, 1, MAX_WIN_COUNT) || !in(s.com_strength, 0, MAX_COM_STRENGTH) ||
        !in(s.time_limit, 1, MAX_TIME_LIMIT) || !in(s.battle_stage, 1, BATTLE_ARENAS))
        return false;
    for (std::size_t p = 1; p <= 4; ++p) {
        const int mode = s.slot_modes[p];
        if ((mode != SLOT_MAN && mode != SLOT_COM && mode != SLOT_OFF) ||
            !in(s.start_lives[p], MIN_START_LIVES, MAX_START_LIVES))
            return false;
    }
    return true;
}

enum PlayerStat {
    STAT_KIND = 1,
    STAT_LIVES = 2,
    STAT_HEARTS = 3,
    STAT_BOMBS = 4,
    STAT_FIRE = 5,
    STAT_SPEED = 6,
    STAT_REMOTE = 7,
    STAT_PASS_BLOCK = 8,
    STAT_PASS_BOMB = 9,
    STAT_KICK = 10,
    STAT_PUNCH = 11,
    STAT_SWITCH = 12,
    STAT_SCORE = 13,
};

struct PlayerProfile {
    int slot = 0;
    int kind = SLOT_MAN;
    int lives = 0;
    int hearts = 1;
    int bombs = 1;
    int fire = 2;
    int speed = 2;
    int switch_charges = 0;
    int remote = 0;
    int pass_block = 0;
    int pass_bomb = 0;
    int kick = 0;
    int punch = 0;
    int score = 0;
};

struct GameState;
using SceneHandler = int (*)(GameState&);

struct GameState {
    std::list<PlayerProfile> profiles;
    int world = 0;
    int stage = 0;
    int variant = 0;
    int scene = 0;
    int scene_state = 0;
    SceneHandler scene_handler = nullptr;
    int continue_world = 0;
    int continue_stage = 0;
    int continue_variant = 0;
    int password_value = 0;
    bool password_entered = false;
    PerPlayer roster_modes{SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF};
    int extra_result = 0;
    GameSettings settings;
    int fade_mode = 0;
    int fade_length = 0;
    int fade_counter = 0;
    int fade_last_alpha = 0;
    bool shake_active = false;
    int shake_amplitude = 0;
    int shake_period = 0;
    int shake_counter = 0;
    int shake_duration = 0;
    std::list<ScreenText> texts;
    std::list<ScreenPicture> pictures;
    int wait = 0;
    int wait_length = 0;
    int wait_counter = 0;
    PerPlayer chain_window{};
    PerPlayer chain_count{};
    std::list<ScorePopup> popups;
    int debug_flags = 0;
    std::array<DebugText, DEBUG_TEXT_SLOTS> debug_texts{};
    int clock_state = 0;
    int clock_limit = 0;
    int clock_elapsed = 0;
    // A computer strength per player that overrides the battle rules' one; -1 follows the
    // rules. Only tools that pit strengths against each other set it.
    PerPlayer com_strength_override{-1, -1, -1, -1, -1};
};

void game_state_create();
// Forgets the record (tests start from nothing).
void game_state_destroy();
GameState* game_state();

// Fills out[1..4] with the wanted slot kinds of the current scene; returns how many play.
int roster_modes_for_scene(PerPlayer& out);
void roster_rebuild();
void roster_refresh(int flags);
void profile_init(int slot);
PlayerProfile* find_profile(int slot);
int profile_get(int slot, int code);
void profile_set(int value, int slot, int code);

struct Entity;
void add_score(int slot, int amount, const Entity* source);
void apply_miss_penalty(int slot);
void chain_decay();

void clock_start();
void clock_tick();

void copy_settings_out(GameSettings& out);
void copy_settings_in(const GameSettings& in);
