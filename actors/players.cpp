/*
 * Runs each player once per frame down one of four paths. Dying players count out
 * `PLAYER_DYING_TIME`, then scatter power-ups in battle, pay the miss penalty and lose any
 * computer brain. Otherwise the state in `scratch` selects the switch, a stun, or normal play.
 * Normal play reads input to lay bombs, start the switch, stop slides, work the remote, walk,
 * kick, punch and ride conveyors. Stats are read and written through `stat_field`, and
 * `set_player_stat` also keeps the profile in step.
 */
#include "actors/players.h"

#include "actors/bombs.h"
#include "actors/items.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "actors/world.h"
#include "app/assets.h"
#include "app/debug.h"
#include "app/scenes.h"
#include "com/com.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_objects.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "ui/texts.h"

#include <algorithm>

namespace {

constexpr int DIRECTION_HELD_LIMIT = 240;
constexpr int KICK_PUSH_FRAMES = 3;
constexpr int WALK_CYCLE = 32;

// How the switch runs for a human and for the story rival.
struct SwitchTiming {
    int animation;
    int blast;
    int end;
};
// All three values are frame counts: the animation length, the frame the blast is laid, and the
// last frame of the state.
constexpr SwitchTiming HUMAN_SWITCH{120, 150, 240};
constexpr SwitchTiming RIVAL_SWITCH{180, 210, 300};

// Maps a stat to a pointer-to-member so one setter and one getter serve every field. Stats with no
// field here, lives among them, give null.
int Entity::*stat_field(int stat) {
    switch (stat) {
    case STAT_KIND:
        return &Entity::slot_mode;
    case STAT_HEARTS:
        return &Entity::hp;
    case STAT_BOMBS:
        return &Entity::bombs;
    case STAT_FIRE:
        return &Entity::fire;
    case STAT_SPEED:
        return &Entity::speed_level;
    case STAT_REMOTE:
        return &Entity::remote;
    case STAT_PASS_BLOCK:
        return &Entity::pass_block;
    case STAT_PASS_BOMB:
        return &Entity::pass_bomb;
    case STAT_KICK:
        return &Entity::kick;
    case STAT_PUNCH:
        return &Entity::punch;
    case STAT_SWITCH:
        return &Entity::switch_charges;
    default:
        return nullptr;
    }
}

// Each player has two sheets, plain then ex. For example, player 3's ex sheet is sheet 5. Frames
// outside 0 to 15 give `kit::INVALID`.
int sheet_frame(int number, bool ex, int frame) {
    if (number < 1 || number > 4 || frame < 0 || frame > 15) return kit::INVALID;
    const auto sheet = static_cast<std::size_t>(2 * (number - 1) + (ex ? 1 : 0));
    return assets().players[sheet][static_cast<std::size_t>(frame)];
}

bool in_battle() {
    const GameState* gs = game_state();
    return gs && gs->scene == SCENE_BATTLE;
}

int& state_of(Entity& p) {
    return p.scratch[PLAYER_STATE];
}
int& timer_of(Entity& p) {
    return p.scratch[PLAYER_STATE_TIMER];
}

// `input_held` counts the frames a button has been held, so `pressed` is true only on a press's
// first frame.
bool held(const Entity& p, int action) {
    return input_held(p.number, action) >= 1;
}
bool pressed(const Entity& p, int action) {
    return input_held(p.number, action) == 1;
}

void finish_dying(Entity& p) {
    if (in_battle()) scatter_power_ups(p.number);
    apply_miss_penalty(p.number);
    if (p.slot_mode == SLOT_COM || p.slot_mode == SLOT_RIVAL) remove_com_brain(p.number);
}

// For a human the step is 120 / 8 = 15, so the frame climbs from 4 to 11 by timer 105. That is
// also when the sound plays. The blast comes at 150 and normal play resumes at 241, one past the
// end. The rival's step is 22, so its sound plays at 158.
void run_switch(Entity& p) {
    const SwitchTiming& t = state_of(p) == PLAYER_SWITCH_RIVAL ? RIVAL_SWITCH : HUMAN_SWITCH;
    const int step = t.animation / 8;
    int& timer = timer_of(p);
    ++timer;
    p.image = sheet_frame(p.number, true, 4 + std::min(7, timer / step));
    if (timer == t.animation - step) {
        play_se(SE_TARVO_SWITCH);
    } else if (timer == t.blast) {
        lay_switch_blast(p);
        play_se(SE_TARVO_EXPLODE);
    } else if (timer > p.scratch[PLAYER_STATE_END]) {
        p.immune = false;
        start_invulnerability(p.number);
        state_of(p) = PLAYER_NORMAL;
        timer = 0;
    }
}

void run_stun(Entity& p) {
    int& timer = timer_of(p);
    // The frame is picked before the timer advances. It cycles through frames 0, 4, 8 and 12 of
    // the plain sheet every 7 frames.
    p.image = sheet_frame(p.number, false, 4 * ((timer / 7) % 4));
    ++timer;
    if (timer > STUN_TIME) {
        state_of(p) = PLAYER_NORMAL;
        timer = 0;
    }
}

// Counts only bombs not marked removed, so a bomb freed this frame frees a slot.
int bombs_laid_by(int number) {
    int n = 0;
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (b->bomb_owner == number && !b->removed) ++n;
    return n;
}

void try_lay_bomb(Entity& p) {
    if (!pressed(p, ACTION_BOMB) || bombs_laid_by(p.number) >= p.bombs) return;
    const Tile t = entity_tile(p);
    // `find_entity_at` takes the row before the column.
    if (find_entity_at(KIND_BOMB, t.row, t.column) ||
        find_entity_at(KIND_SOFT_BLOCK, t.row, t.column))
        return;
    lay_bomb(t.column, t.row, p.number);
}

void try_start_switch(Entity& p) {
    if (!pressed(p, ACTION_TARVO)) return;
    // Charges are read from the profile, not the entity, and both are written back. The player
    // stays immune until `run_switch` ends.
    const int charges = profile_get(p.number, STAT_SWITCH);
    if (charges <= 0) return;
    profile_set(charges - 1, p.number, STAT_SWITCH);
    p.switch_charges = charges - 1;
    p.immune = true;
    const bool rival = p.slot_mode == SLOT_RIVAL;
    state_of(p) = rival ? PLAYER_SWITCH_RIVAL : PLAYER_SWITCH;
    p.scratch[PLAYER_STATE_END] = rival ? RIVAL_SWITCH.end : HUMAN_SWITCH.end;
    timer_of(p) = 0;
}

// While kick is held with the latch open, the oldest sliding bomb gets a stop request once. Its
// `kick_seq` is zeroed so a later press finds the next bomb. Releasing kick reopens the latch and
// withdraws stop requests still pending on this player's bombs.
void kick_stop_latch(Entity& p) {
    if (held(p, ACTION_KICK)) {
        if (!p.kick || p.kick_latch != 0) return;
        if (Entity* b = oldest_sliding_bomb(p.number)) {
            p.kick_latch = 1;
            b->kick_seq = 0;
            b->stop_request = true;
        }
        return;
    }
    p.kick_latch = 0;
    for (Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (b->kicker == p.number) b->stop_request = false;
}

// The latch goes 0 while released and 1 on the first held frame; `serve_remote` moves it to 2 once
// a bomb uses it. Holding the button therefore sets off one bomb.
void remote_latch(Entity& p) {
    if (!held(p, ACTION_REMOTE))
        p.remote_latch = 0;
    else if (p.remote_latch == 0)
        p.remote_latch = 1;
}

// The direction pushed: with several held, the newest once it has been held for more than
// three frames; before that the direction already faced, if it is still held.
int chosen_direction(const Entity& p) {
    int newest = DIR_NONE;
    int newest_count = DIRECTION_HELD_LIMIT;
    int held_count = 0;
    bool facing_held = false;
    // A count of `DIRECTION_HELD_LIMIT` or more is treated as not held.
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        const int count = input_held(p.number, dir);
        if (count < 1 || count >= DIRECTION_HELD_LIMIT) continue;
        ++held_count;
        if (dir == p.dir) facing_held = true;
        if (count < newest_count) {
            newest = dir;
            newest_count = count;
        }
    }
    // For example, with left faced and held for 50 frames and up newly held for 2, the player
    // keeps left; at 4 frames it turns up.
    if (held_count > 1 && newest_count <= 3 && facing_held) return p.dir;
    return newest;
}

Tile tile_ahead(const Entity& p) {
    const Tile t = entity_tile(p);
    return {t.column + dir_dx(p.dir), t.row + dir_dy(p.dir)};
}

void try_kick(Entity& p) {
    const Tile ahead = tile_ahead(p);
    // The kick needs a bomb ahead on the field. `kick_push` counts consecutive blocked frames, so
    // the kick fires on the third one.
    if (!(mask_at(ahead.column, ahead.row) & OCC_BOMB) || !on_field(ahead.column, ahead.row)) {
        p.kick_push = 0;
        return;
    }
    if (++p.kick_push < KICK_PUSH_FRAMES) return;
    p.kick_push = 0;
    // The mask is last frame's: the bomb may have gone since.
    Entity* bomb = grounded_bomb_at(ahead.column, ahead.row);
    // A bomb that has a stop pending is left alone.
    if (bomb && !bomb->stop_request) kick_bomb(*bomb, p);
}

void try_punch(Entity& p) {
    // Punching needs the button held, not freshly pressed, so a punch is tried on every frame it
    // is held.
    if (!held(p, ACTION_PUNCH) || !p.punch) return;
    const Tile ahead = tile_ahead(p);
    if (!on_field(ahead.column, ahead.row) || !(mask_at(ahead.column, ahead.row) & OCC_BOMB))
        return;
    Entity* bomb = grounded_bomb_at(ahead.column, ahead.row);
    if (!bomb) return;
    punch_bomb(*bomb, p);
    play_se(SE_PUNCH);
}

// Walls always block; soft blocks and bombs block only without the matching pass ability.
int move_mask(const Entity& p) {
    int mask = OCC_WALL;
    if (!p.pass_block) mask |= OCC_SOFT_BLOCK;
    if (!p.pass_bomb) mask |= OCC_BOMB;
    return mask;
}

// The step is computed first but only applied after `try_punch`, so the punch uses the facing and
// tile from before the move. A blocked step leaves the player still and may start a kick.
void walk(Entity& p) {
    const int dir = chosen_direction(p);
    p.moving = dir != DIR_NONE;
    MoveResult step{};
    if (p.moving) {
        p.dir = dir;
        step = try_move(KIND_PLAYER, p.x, p.y, p.dir, p.speed, move_mask(p));
        if (step.kind == MoveKind::Blocked) {
            p.moving = 0;
            if (p.kick) try_kick(p);
        } else {
            p.kick_push = 0;
        }
    }
    try_punch(p);
    if (p.moving) {
        p.x = step.x;
        p.y = step.y;
        // The counter cycles 0 to 31 while moving and drops to 0 when still; `walk_speed` and the
        // walk frames both read it.
        p.counter = p.counter + 1 >= WALK_CYCLE ? 0 : p.counter + 1;
    } else {
        p.counter = 0;
    }
}

void run_normal(Entity& p) {
    // Invulnerability counts up from 1 and ends after `invuln_limit` frames; 0 means none.
    if (p.invuln > 0 && ++p.invuln > p.invuln_limit) p.invuln = 0;
    p.speed = walk_speed(p.speed_level, p.counter);
    try_lay_bomb(p);
    try_start_switch(p);
    kick_stop_latch(p);
    remote_latch(p);
    walk(p);
    ride_conveyor(p);
    // Every 8 frames the walk advances one of four frames in the row for `dir`.
    p.image = sheet_frame(p.number, false, p.dir * 4 + (p.counter / 8) % 4);
}

// A player who died by fire is tinted red. A blinking player flashes white when `invuln % 20` is
// 11 to 19, nine frames in every twenty.
void draw_player(const Entity& p) {
    if (p.image == kit::INVALID) return;
    const int x = p.x - 4 + shake_offset();
    const int y = p.y - 16;
    if (p.hp <= 0 && p.death_cause == KIND_FLAME)
        flash_draw(x, y, p.image, kit::rgb(255, 0, 0), 128);
    else if (p.invuln % 20 >= 11)
        flash_draw(x, y, p.image, kit::rgb(255, 255, 255), 0);
    else
        kit::draw_image(x, y, p.image);
}

} // namespace

// Odd levels alternate between two speeds on odd and even counters. For example, level 3 gives 2
// and 3 in turn, and level 0 gives 1.
int walk_speed(int level, int counter) {
    return level / 2 + 1 + (level % 2 == 1 && counter % 2 == 1 ? 1 : 0);
}

// Returns null without a game state, for a number outside 1 to 4, for a slot that is off, or for a
// missing profile or one with negative lives. Every stat is copied from the profile.
Entity* create_player(int number) {
    GameState* gs = game_state();
    if (!gs || number < 1 || number > 4) return nullptr;
    const int mode = gs->roster_modes[static_cast<std::size_t>(number)];
    const PlayerProfile* profile = find_profile(number);
    if (mode == SLOT_OFF || !profile || profile->lives < 0) return nullptr;
    Entity* p = list_append(LIST_PLAYERS, KIND_PLAYER);
    if (!p) return nullptr;
    p->number = number;
    p->slot_mode = mode;
    p->invuln_limit = 300;
    p->invuln = gs->scene == SCENE_STORY ? 1 : 0;
    p->hp = profile->hearts;
    p->bombs = profile->bombs;
    p->fire = profile->fire;
    p->speed_level = profile->speed;
    p->switch_charges = profile->switch_charges;
    p->remote = profile->remote;
    p->pass_block = profile->pass_block;
    p->pass_bomb = profile->pass_bomb;
    p->kick = profile->kick;
    p->punch = profile->punch;
    const Tile start = player_start_tile(number);
    p->x = start.column * TILE_SIZE;
    p->y = start.row * TILE_SIZE;
    // Stage 5 of worlds 1 to 5 starts the player facing up; everywhere else it starts facing down.
    p->dir = gs->world >= 1 && gs->world <= 5 && gs->stage == 5 ? DIR_UP : DIR_DOWN;
    p->image = sheet_frame(number, false, p->dir * 4);
    if (mode == SLOT_COM || mode == SLOT_RIVAL) create_com_brain(number);
    // The swift arena raises speed to at least `SWIFT_SPEED_LEVEL`, and through `set_player_stat`
    // that also reaches the profile.
    if (gs->scene == SCENE_BATTLE && gs->settings.battle_stage == SWIFT_ARENA)
        set_player_stat(std::max(p->speed_level, SWIFT_SPEED_LEVEL), number, STAT_SPEED);
    return p;
}

Entity* join_player(int number) {
    Entity* p = create_player(number);
    if (p) input_blank(number, 15);
    return p;
}

void set_player_stat(int value, int number, int stat) {
    Entity* p = find_player(number);
    if (!p) return;
    // Lives to speed are capped at `STAT_CAP` and the switch at `SWITCH_CAP`. Lives have no entity
    // field, so only the profile changes. Any other stat, or a missing player, writes nothing.
    if (stat >= STAT_LIVES && stat <= STAT_SPEED) {
        value = std::min(value, STAT_CAP);
    } else if (stat == STAT_SWITCH) {
        value = std::min(value, SWITCH_CAP);
    } else if (stat >= STAT_REMOTE && stat <= STAT_PUNCH) {
        // The entity keeps abilities as 0 or 1 flags, while the profile receives the value as
        // given.
        p->*stat_field(stat) = value != 0 ? 1 : 0;
        profile_set(value, number, stat);
        return;
    } else {
        return;
    }
    if (int Entity::*field = stat_field(stat)) p->*field = value;
    profile_set(value, number, stat);
}

int get_player_stat(int number, int stat) {
    const Entity* p = find_player(number);
    int Entity::*field = stat_field(stat);
    // Returns −1 for a missing player or a stat without a field; `current_value` reads lives from
    // the profile for this reason.
    if (!p || !field) return -1;
    return p->*field;
}

void update_players() {
    for (Entity* p = entity_list(LIST_PLAYERS).head; p;) {
        if (p->removed) {
            p = list_remove(LIST_PLAYERS, p);
            continue;
        }
        // Dying takes precedence over every state.
        if (p->hp <= 0) {
            ++p->counter;
            if (p->counter < PLAYER_DYING_TIME) {
                p->image = sheet_frame(p->number, true, (p->counter / 10) % 4);
            } else {
                finish_dying(*p);
                p = list_remove(LIST_PLAYERS, p);
                continue;
            }
        } else if (state_of(*p) == PLAYER_SWITCH || state_of(*p) == PLAYER_SWITCH_RIVAL) {
            run_switch(*p);
        } else if (state_of(*p) == PLAYER_STUNNED) {
            run_stun(*p);
        } else {
            run_normal(*p);
        }
        p = p->next;
    }
}

void draw_players() {
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        draw_player(*p);
        // In debug mode a circle outline marks each player's tile centre.
        if (debug_on())
            kit::draw_circle_outline(p->x + 16 + shake_offset(), p->y + 16, 8,
                                     kit::rgb(255, 255, 255));
    }
}
