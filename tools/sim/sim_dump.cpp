/*
 * Builds one JSON object for a frame from the global game state: the frame number, scene and
 * clock, the menu, the on-screen texts, the player profiles, the settings and then the entity
 * lists, always in that order. When game_state() returns null, only the frame number is written.
 * Each helper writes its key and value into the shared Json, which puts the commas between them.
 */
#include "tools/sim/sim_dump.h"

#include "kit/kit.h"
#include "modes/game_state.h"
#include "tools/sim/json.h"
#include "tools/sim/sim_entities.h"
#include "ui/menu.h"

namespace {

void dump_texts(Json& j, const GameState& gs) {
    j.key("texts").begin_array();
    for (const ScreenText& t : gs.texts) {
        const std::string text = shown_text(t);
        // The text is measured in its own font so that a centred text gets its real left edge.
        const int width = kit::string_width(t.font->get(), text);
        // An x of -1 is written as the left edge that centres the text, (SCREEN_W - width) / 2; a
        // y of -1 is written as 240 minus the text size.
        j.begin_object()
            .field("text", text)
            .field("x", t.x == -1 ? (kit::SCREEN_W - width) / 2 : t.x)
            .field("y", t.y == -1 ? 240 - t.size : t.y)
            .end_object();
    }
    j.end_array();
}

void dump_profiles(Json& j, const GameState& gs) {
    j.key("profiles").begin_array();
    for (const PlayerProfile& p : gs.profiles) {
        j.begin_object()
            .field("number", p.slot)
            .field("kind", p.kind)
            .field("lives", p.lives)
            .field("score", p.score)
            .field("hearts", p.hearts)
            .field("bombs", p.bombs)
            .field("fire", p.fire)
            .field("speed", p.speed)
            .field("switch_charges", p.switch_charges)
            .field("remote", p.remote)
            .field("pass_block", p.pass_block)
            .field("pass_bomb", p.pass_bomb)
            .field("kick", p.kick)
            .field("punch", p.punch)
            .end_object();
    }
    j.end_array();
}

void dump_per_player(Json& j, const char* name, const PerPlayer& values) {
    j.key(name).begin_array();
    // Index 0 of PerPlayer is not written; the array holds players 1 to 4 in order.
    for (int p = 1; p <= 4; ++p) j.value(values[static_cast<std::size_t>(p)]);
    j.end_array();
}

void dump_settings(Json& j, const GameSettings& s) {
    j.key("settings").begin_object();
    j.field("win_count", s.win_count)
        .field("com_strength", s.com_strength)
        .field("time_limit", s.time_limit)
        .field("sudden_death", s.sudden_death);
    dump_per_player(j, "slot_modes", s.slot_modes);
    dump_per_player(j, "start_lives", s.start_lives);
    dump_per_player(j, "wins", s.wins);
    j.field("battle_stage", s.battle_stage).end_object();
}

void dump_menu(Json& j) {
    j.key("menu");
    const int id = menu_current_id();
    // A negative id means no menu, written as "menu": null.
    if (id < 0) {
        j.null();
        return;
    }
    j.begin_object()
        .field("id", id)
        .field("open", menu_is_open())
        .field("cursor", menu_cursor_id());
    // The labels of the items drawn, in the language shown.
    j.key("labels").begin_array();
    // Only the items menu_drawn_items returns are listed, in the order it gives them.
    for (const MenuItem* item : menu_drawn_items()) j.value(menu_item_label(*item));
    j.end_array().end_object();
}

} // namespace

std::string dump_frame(int frame) {
    Json j;
    j.begin_object().field("frame", frame);
    const GameState* gs = game_state();
    if (!gs) return j.end_object().str();
    j.field("scene", gs->scene)
        .field("scene_state", gs->scene_state)
        .field("world", gs->world)
        .field("stage", gs->stage)
        .field("variant", gs->variant);
    j.key("clock")
        .begin_object()
        .field("limit", gs->clock_limit)
        .field("elapsed", gs->clock_elapsed)
        .field("state", gs->clock_state)
        .end_object();
    dump_menu(j);
    dump_texts(j, *gs);
    dump_profiles(j, *gs);
    dump_settings(j, gs->settings);
    dump_entities(j);
    return j.end_object().str();
}
