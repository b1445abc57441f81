/*
 * Keeps the single GameState behind g_state and the operations on it. Every public function does
 * nothing, or returns a null or -1 result, while the state does not exist. The profile list holds
 * one entry per playing slot, built from the kinds the current scene wants. roster_modes records
 * the kinds last applied, so roster_refresh can add or drop only the slots that changed. Stats are
 * read and written by PlayerStat code through member pointers. The play clock counts frames up to
 * clock_limit and then switches the scene to the time-up state.
 */
#include "modes/game_state.h"

#include "actors/entity.h"
#include "app/assets.h"
#include "app/scenes.h"
#include "input/input.h"
#include "kit/kit.h"
#include "ui/menu.h"

#include <memory>

namespace {

// Null before game_state_create and after game_state_destroy.
std::unique_ptr<GameState> g_state;

// Maps a PlayerStat code to a member pointer; any other code, such as 0 or 14, gives null.
int PlayerProfile::*stat_field(int code) {
    switch (code) {
    case STAT_KIND:
        return &PlayerProfile::kind;
    case STAT_LIVES:
        return &PlayerProfile::lives;
    case STAT_HEARTS:
        return &PlayerProfile::hearts;
    case STAT_BOMBS:
        return &PlayerProfile::bombs;
    case STAT_FIRE:
        return &PlayerProfile::fire;
    case STAT_SPEED:
        return &PlayerProfile::speed;
    case STAT_REMOTE:
        return &PlayerProfile::remote;
    case STAT_PASS_BLOCK:
        return &PlayerProfile::pass_block;
    case STAT_PASS_BOMB:
        return &PlayerProfile::pass_bomb;
    case STAT_KICK:
        return &PlayerProfile::kick;
    case STAT_PUNCH:
        return &PlayerProfile::punch;
    case STAT_SWITCH:
        return &PlayerProfile::switch_charges;
    case STAT_SCORE:
        return &PlayerProfile::score;
    default:
        return nullptr;
    }
}

// The slot must be set before profile_init, because profile_init finds the profile by slot and
// then fills its stats for the kind.
void append_profile(int slot, int kind) {
    PlayerProfile p;
    p.slot = slot;
    p.kind = kind;
    g_state->profiles.push_back(p);
    profile_init(slot);
}

void remove_profile(int slot) {
    // Removes every profile with this slot, not just the first.
    g_state->profiles.remove_if([slot](const PlayerProfile& p) { return p.slot == slot; });
}

void reset_effects(GameState& gs) {
    gs.fade_mode = 1;
    gs.fade_length = 0;
    gs.fade_counter = 0;
    gs.shake_active = false;
    gs.shake_amplitude = gs.shake_period = gs.shake_counter = gs.shake_duration = 0;
    free_texts();
    kit::set_default_font_size(15);
    gs.wait = 0;
    gs.chain_window.fill(0);
    gs.chain_count.fill(0);
    gs.popups.clear();
    gs.clock_state = gs.clock_limit = gs.clock_elapsed = 0;
    gs.pictures.clear();
}

} // namespace

// Differs from the GameSettings defaults: win_count, com_strength, time_limit and battle_stage are
// 0 and every slot is MAN. The result fails battle_settings_in_range until those fields are set.
GameSettings zero_settings() {
    GameSettings s;
    s.win_count = 0;
    s.com_strength = 0;
    s.time_limit = 0;
    s.sudden_death = false;
    s.slot_modes.fill(SLOT_MAN);
    s.slot_modes[0] = SLOT_OFF;
    s.start_lives.fill(0);
    s.wins.fill(0);
    s.battle_stage = 0;
    return s;
}

void game_state_create() {
    if (g_state) return;
    g_state = std::make_unique<GameState>();
    // Flags 3 rebuild the roster and reset the settings. The scene is still 0 at this point, so
    // every slot is OFF and the roster starts empty.
    roster_refresh(3);
    change_scene(SCENE_TITLE);
}

void game_state_destroy() {
    g_state.reset();
}

GameState* game_state() {
    return g_state.get();
}

int roster_modes_for_scene(PerPlayer& out) {
    out.fill(SLOT_OFF);
    if (!g_state) return 0;
    const GameState& gs = *g_state;
    // Story world 5 stage 5 always plays both humans against a rival in slot 4. Other story stages
    // use slots 1 and 2 only, a battle copies all four slots, and any other scene leaves
    // everything OFF and returns 0.
    if (gs.scene == SCENE_STORY && gs.world == 5 && gs.stage == 5) {
        out[1] = SLOT_MAN;
        out[2] = SLOT_MAN;
        out[4] = SLOT_RIVAL;
    } else if (gs.scene == SCENE_STORY) {
        out[1] = gs.settings.slot_modes[1];
        out[2] = gs.settings.slot_modes[2];
    } else if (gs.scene == SCENE_BATTLE) {
        for (int p = 1; p <= 4; ++p)
            out[static_cast<std::size_t>(p)] = gs.settings.slot_modes[static_cast<std::size_t>(p)];
    }
    int playing = 0;
    for (int p = 1; p <= 4; ++p) {
        const int kind = out[static_cast<std::size_t>(p)];
        if (kind == SLOT_MAN || kind == SLOT_COM || kind == SLOT_RIVAL) ++playing;
    }
    return playing;
}

void roster_rebuild() {
    if (!g_state) return;
    PerPlayer wanted{};
    roster_modes_for_scene(wanted);
    g_state->profiles.clear();
    for (int p = 1; p <= 4; ++p) {
        const int kind = wanted[static_cast<std::size_t>(p)];
        if (kind != SLOT_OFF) append_profile(p, kind);
    }
    // The roster now matches the wanted kinds; the next refresh must compare against them,
    // or it would append a second profile for a slot that already has one.
    g_state->roster_modes = wanted;
}

// Bit 1 rebuilds the whole roster and bit 2 resets the settings to the GameSettings defaults.
void roster_refresh(int flags) {
    if (!g_state) return;
    GameState& gs = *g_state;
    PerPlayer wanted{};
    roster_modes_for_scene(wanted);
    if (flags & 1) {
        roster_rebuild();
    } else {
        for (int p = 1; p <= 4; ++p) {
            const auto i = static_cast<std::size_t>(p);
            const bool was_off = gs.roster_modes[i] == SLOT_OFF;
            const bool now_off = wanted[i] == SLOT_OFF;
            // Only switches to or from OFF change the list; a change between two playing kinds
            // keeps the existing profile and its stats.
            if (was_off && !now_off && !find_profile(p))
                append_profile(p, wanted[i]);
            else if (!was_off && now_off)
                remove_profile(p);
        }
    }
    gs.roster_modes = wanted;
    gs.roster_modes[0] = SLOT_OFF;
    if (flags & 2) gs.settings = GameSettings{};
    // Every refresh also resets the scene state, the place and all screen effects, whatever the
    // flags.
    gs.scene_state = SCENE_STATE_IDLE;
    gs.world = gs.stage = gs.variant = 0;
    reset_effects(gs);
}

PlayerProfile* find_profile(int slot) {
    if (!g_state) return nullptr;
    for (PlayerProfile& p : g_state->profiles)
        if (p.slot == slot) return &p;
    return nullptr;
}

void profile_init(int slot) {
    PlayerProfile* p = find_profile(slot);
    if (!p) return;
    const GameState& gs = *g_state;
    const int kind = p->kind;
    *p = PlayerProfile{};
    p->slot = slot;
    p->kind = kind;
    switch (kind) {
    case SLOT_MAN:
        p->lives =
            slot >= 1 && slot <= 4 ? gs.settings.start_lives[static_cast<std::size_t>(slot)] : 0;
        // Human players carry 3 switch charges in the story and none in a battle.
        p->switch_charges = gs.scene == SCENE_BATTLE ? 0 : 3;
        break;
    case SLOT_COM:
        p->lives = 2;
        break;
    case SLOT_RIVAL:
        p->lives = 2;
        p->hearts = 3;
        p->bombs = 3;
        p->fire = 3;
        p->switch_charges = 10000;
        p->kick = 1;
        p->punch = 1;
        p->score = 50000;
        break;
    default:
        break;
    }
}

int profile_get(int slot, int code) {
    const PlayerProfile* p = find_profile(slot);
    int PlayerProfile::*field = stat_field(code);
    // A lives value of -1 reads the same as a missing profile or an unknown code.
    if (!p || !field) return -1;
    return p->*field;
}

void profile_set(int value, int slot, int code) {
    PlayerProfile* p = find_profile(slot);
    // Only LIVES through SWITCH are writable, so stat_field is never null here; KIND and SCORE
    // cannot be set.
    if (!p || code < STAT_LIVES || code > STAT_SWITCH) return;
    p->*stat_field(code) = value;
}

void add_score(int slot, int amount, const Entity* source) {
    if (!g_state || slot < 1 || slot > 4) return;
    PlayerProfile* p = find_profile(slot);
    if (!p) return;
    // Setting the window to 1 restarts the chain timing that chain_decay counts.
    g_state->chain_window[static_cast<std::size_t>(slot)] = 1;
    p->score += amount;
    if (source) add_popup(amount, source->x, source->y);
}

void apply_miss_penalty(int slot) {
    PlayerProfile* p = find_profile(slot);
    if (!p) return;
    // Speed drops by one but never below 2, so 4 becomes 3 and 2 stays 2. Bombs, fire and hearts
    // are kept.
    if (p->speed >= 3) --p->speed;
    p->remote = p->pass_block = p->pass_bomb = p->kick = p->punch = 0;
}

void chain_decay() {
    if (!g_state) return;
    for (int p = 1; p <= 4; ++p) {
        int& window = g_state->chain_window[static_cast<std::size_t>(p)];
        int& count = g_state->chain_count[static_cast<std::size_t>(p)];
        // The window counts calls since the last score. After 30 calls it reaches 31 and both
        // values reset; a window of 0 keeps the count at 0.
        if (window > 0) {
            ++window;
            if (window > 30) window = count = 0;
        } else {
            window = count = 0;
        }
    }
}

void clock_start() {
    // State 2 is the only one clock_tick advances.
    if (g_state) g_state->clock_state = 2;
}

void clock_tick() {
    if (!g_state) return;
    GameState& gs = *g_state;
    if (gs.clock_state != 2 || (gs.scene != SCENE_STORY && gs.scene != SCENE_BATTLE) ||
        gs.scene_state != SCENE_STATE_RUN || menu_is_open())
        return;
    // With limit 3 and elapsed 3, the next tick gives 4 > 3: both values reset, the clock stops in
    // state 1, and the scene enters state 13.
    if (gs.clock_elapsed + 1 > gs.clock_limit) {
        gs.clock_elapsed = gs.clock_limit = 0;
        gs.clock_state = 1;
        play_se(SE_MISS);
        // The clock runs after the scene handler, so it closes play itself, as every other
        // way out of the run state does: the menu step that follows this frame must not
        // open the pause menu over the time-up.
        menu_suspend();
        input_disable_all();
        gs.scene_state = 13;
    } else {
        ++gs.clock_elapsed;
    }
}

void copy_settings_out(GameSettings& out) {
    // The whole struct is copied. Without a state, out keeps whatever the caller put in it.
    if (g_state) out = g_state->settings;
}

void copy_settings_in(const GameSettings& in) {
    if (g_state) g_state->settings = in;
}
