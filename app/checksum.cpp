/*
 * Computes one 64-bit number from the play state by feeding its values through a single Hasher in
 * a fixed order: every entity list (its count, then each entity from head to tail), the game
 * state, the input counts, a saved menu moment, the field grids, the layout index, the pending
 * timed events and the random state. The Hasher's add overloads reduce each value to whole numbers
 * for mix, and all() applies them left to right, so the argument order is the mixing order. Each
 * variable-length list has its size mixed before its items, so moving an item from one list to the
 * next still changes the result. Pointers are never mixed as addresses: they become tile
 * coordinates or a present/absent flag.
 */
#include "app/checksum.h"

#include "actors/lists.h"
#include "app/events.h"
#include "field/field.h"
#include "field/stage_layouts.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/menu.h"

#include <bit>
#include <cstring>

namespace {

// Mixes whole values, not bytes: each step (xor, odd multiply, xor of the high bits into
// the low ones) is a bijection of the state, so a change in any one value changes the sum.
struct Hasher {
    // The running state; play_checksum returns it as it stands after the last mix.
    std::uint64_t h = 0xCBF29CE484222325ull;

    void mix(std::uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    // Ints go in as their 32-bit pattern, so -1 mixes as 0xFFFFFFFF and an int and an unsigned of
    // the same bits give the same step.
    void add(int v) { mix(static_cast<std::uint32_t>(v)); }
    void add(unsigned v) { mix(v); }
    void add(std::uint64_t v) { mix(v); }
    void add(bool v) { mix(v ? 1 : 0); }
    // The exact bit pattern is mixed, so 0.0 and -0.0 differ, as do any two doubles that differ in
    // the last bit.
    void add(double v) { mix(std::bit_cast<std::uint64_t>(v)); }
    void add(const char* text) {
        const std::size_t n = std::strlen(text);
        // The length goes in first, so "ab" then "c" differs from "a" then "bc" when strings
        // follow one another.
        add(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) mix(static_cast<unsigned char>(text[i]));
    }
    // Each element goes back through the overloads, so arrays of Corner or of other arrays are
    // mixed element by element.
    template <typename T, std::size_t N> void add(const std::array<T, N>& values) {
        for (const T& v : values) add(v);
    }
    void add(const Corner& c) { all(c.x, c.y); }
    // The comma fold runs left to right, so swapping two arguments gives a different sum.
    template <typename... T> void all(const T&... values) { (add(values), ...); }
};

void add_brain(Hasher& h, const ComBrain& b) {
    h.all(b.state, b.bomb_request, b.bomb_presses, b.bomb_press_limit, b.switch_timer,
          b.switch_wait, b.mood, b.mood_timer, b.mood_period, b.command, b.queue, b.queue_length);
    // The walk target is a floor record: its tile names it on every machine.
    h.all(b.walk_target != nullptr, b.walk_target ? b.walk_target->x : 0,
          b.walk_target ? b.walk_target->y : 0);
    h.all(b.last_dx, b.last_dy, b.stuck_frames);
}

// Every field but the links, the behaviour functions (the type ids beside them choose
// those) and the picture handle (drawing only).
void add_entity(Hasher& h, const Entity& e) {
    h.all(e.kind, e.x, e.y, e.fx, e.fy, e.draw_dx, e.draw_dy, e.width, e.height, e.alpha, e.angle,
          e.hp, e.speed, e.dir, e.moving, e.counter, e.pattern_slots, e.scratch, e.invuln,
          e.invuln_limit, e.immune);
    h.all(e.number, e.slot_mode, e.death_cause, e.bombs, e.fire, e.speed_level, e.switch_charges,
          e.remote, e.pass_block, e.pass_bomb, e.kick, e.punch, e.kick_push, e.kick_latch,
          e.remote_latch);
    h.all(e.flame_owner, e.flame_dir, e.bomb_owner, e.flame_length, e.pierce, e.motion, e.kicker,
          e.kick_seq, e.slide_dir, e.stop_request, e.fly_dir, e.fly_draw_x, e.fly_draw_y,
          e.fly_origin_x, e.fly_origin_y, e.fly_target_x, e.fly_target_y);
    h.all(e.item_kind, e.sobj_type, e.layer, e.done, e.pattern_id, e.pattern_index, e.active,
          e.finished, e.type, e.contact_damage, e.wander_cooldown, e.chase_lock);
    h.all(e.shape, e.radius, e.beam_scale, e.pivot_x, e.pivot_y, e.tip0_x, e.tip0_y, e.tip_x,
          e.tip_y, e.quad, e.hit_quad, e.heading, e.base_heading, e.scale, e.travelled, e.range,
          e.dead, e.removed);
    add_brain(h, e.brain);
}

void add_profile(Hasher& h, const PlayerProfile& p) {
    h.all(p.slot, p.kind, p.lives, p.hearts, p.bombs, p.fire, p.speed, p.switch_charges, p.remote,
          p.pass_block, p.pass_bomb, p.kick, p.punch, p.score);
}

void add_settings(Hasher& h, const GameSettings& s) {
    h.all(s.win_count, s.com_strength, s.time_limit, s.sudden_death, s.slot_modes, s.start_lives,
          s.wins, s.battle_stage);
}

void add_game(Hasher& h, const GameState& gs) {
    // Count first, for the same reason as the lists in play_checksum.
    h.add(static_cast<int>(gs.profiles.size()));
    for (const PlayerProfile& p : gs.profiles) add_profile(h, p);
    h.all(gs.world, gs.stage, gs.variant, gs.scene, gs.scene_state, gs.continue_world,
          gs.continue_stage, gs.continue_variant, gs.password_value, gs.password_entered,
          gs.roster_modes, gs.extra_result);
    add_settings(h, gs.settings);
    h.all(gs.fade_mode, gs.fade_length, gs.fade_counter, gs.fade_last_alpha, gs.shake_active,
          gs.shake_amplitude, gs.shake_period, gs.shake_counter, gs.shake_duration);
    h.add(static_cast<int>(gs.texts.size()));
    for (const ScreenText& t : gs.texts)
        h.all(t.text, t.x, t.y, t.size, t.colour, t.shadow_colour, t.blink_period, t.edged,
              t.lifetime, t.age, t.move_direction, t.move_speed, t.target_x, t.target_y);
    h.add(static_cast<int>(gs.pictures.size()));
    for (const ScreenPicture& p : gs.pictures)
        h.all(p.x, p.y, p.width, p.height, p.lifetime, p.age);
    h.all(gs.wait, gs.wait_length, gs.wait_counter, gs.chain_window, gs.chain_count);
    h.add(static_cast<int>(gs.popups.size()));
    for (const ScorePopup& p : gs.popups) h.all(p.x, p.y, p.amount, p.age);
    h.all(gs.debug_flags, gs.clock_state, gs.clock_limit, gs.clock_elapsed);
}

// The counts and switches of play; the bindings belong to this machine's devices.
void add_input(Hasher& h, const InputState& in) {
    h.all(in.capture.state, in.capture.player, in.capture.index);
    // Players are mixed from index 1 on; for each binding only its down and held counts go in,
    // never the key it is bound to.
    for (std::size_t p = 1; p < in.players.size(); ++p) {
        const PlayerInput& pi = in.players[p];
        for (int a = 0; a < ACTION_COUNT; ++a) {
            const KeyBinding& b = pi.bindings[static_cast<std::size_t>(a)];
            h.all(b.down, b.held);
        }
        h.all(pi.input_disabled, pi.blank_length, pi.blank_counter);
        // Only whether a latch is set counts, not its stored value.
        for (int a = 0; a < ACTION_COUNT; ++a) h.add(in.latch[p][static_cast<std::size_t>(a)] != 0);
    }
}

void add_menus(Hasher& h) {
    // The menus are hashed from the snapshot menu_save fills, the same record used to save and
    // restore a moment.
    MenuMoment m;
    menu_save(m);
    for (const MenuPlace& place : m.menus) {
        h.all(place.built, place.cursor, place.parent_menu);
        for (int chosen : place.chosen) h.add(chosen);
    }
    h.all(m.current, m.open, m.suspended, m.hold_counter);
}

} // namespace

std::uint64_t play_checksum() {
    Hasher h;
    for (int list = 0; list < LIST_COUNT; ++list) {
        h.add(list_count(list));
        for (const Entity* e = entity_list(list).head; e; e = e->next) add_entity(h, *e);
    }
    if (const GameState* gs = game_state()) add_game(h, *gs);
    if (const InputState* in = input_state()) add_input(h, *in);
    add_menus(h);
    const FieldGrids& g = field_grids();
    // Layout bytes go straight to mix, one step per tile.
    for (std::uint8_t v : g.layout) h.mix(v);
    for (std::uint32_t v : g.occupancy) h.add(v);
    for (std::int32_t v : g.danger) h.add(static_cast<int>(v));
    h.add(current_layout_index());
    // The action is mixed only as present or absent; its address is not.
    for (const TimedEvent& e : timed_events()) h.all(e.counter, e.due, e.action != nullptr);
    // Mixed last, so a difference in the random draws alone still changes the sum.
    h.add(static_cast<std::uint64_t>(kit::random_state()));
    return h.h;
}
