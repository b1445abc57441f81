/*
 * Keeps the scene's messages, pictures, floating score pop-ups and screen shake in the game state.
 * Each kind is added, then advanced once a frame by its update function, which ages elements and
 * erases the expired ones, and drawn by its draw function. Every function quietly does nothing
 * when there is no game state. Messages of the text table are kept as an id with values and only
 * turned into words when drawn. The shake is started, advanced each frame, and read back as a
 * horizontal offset that only the pictures use.
 */
#include "ui/texts.h"

#include "modes/game_state.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// With no buffer or a capacity of zero or less, nothing is written and the buffer keeps its old
// contents; otherwise vsnprintf cuts the text short and always ends it with a terminator.
void format_text(char* buffer, int capacity, const char* format, ...) {
    if (!buffer || capacity <= 0) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, static_cast<std::size_t>(capacity), format, args);
    va_end(args);
}

ScreenText make_text(const char* text, int x, int y, int size, int colour, int shadow_colour,
                     int lifetime) {
    ScreenText t;
    format_text(t.text, sizeof t.text, "%s", text);
    t.x = x;
    t.y = y;
    t.size = size;
    t.colour = colour;
    t.shadow_colour = shadow_colour;
    t.lifetime = lifetime;
    return t;
}

ScreenText make_message(TextId id, int x, int y, int size, int colour, int shadow_colour,
                        int lifetime, std::initializer_list<std::string_view> values) {
    ScreenText t = make_text("", x, y, size, colour, shadow_colour, lifetime);
    t.text_id = id;
    std::size_t slot = 0;
    for (const std::string_view v : values) {
        if (slot == std::size(t.values)) break;
        // Values past the second are dropped, and each is cut to 15 characters; %.*s is used
        // because a string_view need not end in a terminator.
        format_text(t.values[slot++], sizeof t.values[0], "%.*s", static_cast<int>(v.size()),
                    v.data());
    }
    return t;
}

std::string shown_text(const ScreenText& t) {
    if (t.text_id == T_NONE) return t.text;
    // Both value slots are always passed; a slot that was never filled is an empty string.
    return tr_with(t.text_id, {t.values[0], t.values[1]});
}

ScreenText* add_text(ScreenText text) {
    GameState* gs = game_state();
    if (!gs) return nullptr;
    // Ends the text even if the caller filled all 256 bytes.
    text.text[sizeof text.text - 1] = '\0';
    // Each stored text gets a font of its own size and edging; when that font is not valid, the
    // text is not stored at all.
    auto font = std::make_shared<const kit::Font>(kit::create_font(text.size, text.edged));
    if (!font->valid()) return nullptr;
    text.font = std::move(font);
    gs->texts.push_back(std::move(text));
    return &gs->texts.back();
}

void update_texts() {
    GameState* gs = game_state();
    if (!gs) return;
    for (auto it = gs->texts.begin(); it != gs->texts.end();) {
        ScreenText& t = *it;
        // Lifetime and age are read before the mover runs, so a mover that changes them only takes
        // effect on the next update.
        const int lifetime = t.lifetime;
        const int age = t.age;
        if (t.mover) t.mover(t);
        if (lifetime != -1) {
            // With a lifetime of 3, the age goes 0 to 1 to 2 to 3 over three updates, and the
            // fourth update erases the text.
            if (age + 1 > lifetime) {
                it = gs->texts.erase(it);
                continue;
            }
            t.age = age + 1;
        }
        ++it;
    }
}

void draw_texts() {
    GameState* gs = game_state();
    if (!gs) return;
    for (const ScreenText& t : gs->texts) {
        const int period = t.blink_period;
        // With a period of 10, ages 0 to 10 are drawn and ages 11 to 19 are hidden, then the cycle
        // repeats.
        if (period != 0 && t.age % (2 * period) > period) continue;
        const std::string text = shown_text(t);
        const int width = kit::string_width(t.font->get(), text);
        const int x = t.x == -1 ? (kit::SCREEN_W - width) / 2 : t.x;
        // A y of -1 puts the top of the text at 240 minus its size.
        const int y = t.y == -1 ? 240 - t.size : t.y;
        if (t.shadow_colour != -1)
            kit::draw_string(x + 2, y + 2, text, static_cast<kit::Colour>(t.shadow_colour),
                             t.font->get());
        kit::draw_string(x, y, text, static_cast<kit::Colour>(t.colour), t.font->get());
    }
}

void free_texts() {
    if (GameState* gs = game_state()) gs->texts.clear();
}

void slide_mover(ScreenText& t) {
    switch (t.move_direction) {
    case MOVE_UP:
        // Clamping to the target stops the text exactly there: a y of 100 moving up at speed 8
        // toward 90 goes to 92, then 90.
        t.y = std::max(t.y - t.move_speed, t.target_y);
        break;
    case MOVE_LEFT:
        t.x = std::max(t.x - t.move_speed, t.target_x);
        break;
    case MOVE_DOWN:
        t.y = std::min(t.y + t.move_speed, t.target_y);
        break;
    case MOVE_RIGHT:
        t.x = std::min(t.x + t.move_speed, t.target_x);
        break;
    default:
        break;
    }
}

void add_picture(int image, int x, int y, int width, int height, int lifetime) {
    GameState* gs = game_state();
    if (!gs) return;
    gs->pictures.push_back(ScreenPicture{image, x, y, width, height, lifetime, 0});
}

void update_pictures() {
    GameState* gs = game_state();
    if (!gs) return;
    for (auto it = gs->pictures.begin(); it != gs->pictures.end();) {
        if (it->lifetime != -1) {
            if (it->age + 1 > it->lifetime) {
                it = gs->pictures.erase(it);
                continue;
            }
            ++it->age;
        }
        ++it;
    }
}

void draw_pictures() {
    GameState* gs = game_state();
    if (!gs) return;
    for (const ScreenPicture& p : gs->pictures) {
        // Zero means centred, so a picture cannot be placed exactly at x or y 0. The shake moves
        // pictures only sideways.
        const int x = p.x == 0 ? (kit::SCREEN_W - p.width) / 2 : p.x;
        const int y = p.y == 0 ? 240 - p.height : p.y;
        kit::draw_image(x + shake_offset(), y, p.image);
    }
}

void add_popup(int amount, int x, int y) {
    GameState* gs = game_state();
    if (!gs) return;
    gs->popups.push_back(ScorePopup{x, y, amount, 0});
}

void update_popups() {
    GameState* gs = game_state();
    if (!gs || gs->popups.empty()) return;
    // The chain decay only advances while at least one pop-up exists.
    chain_decay();
    for (auto it = gs->popups.begin(); it != gs->popups.end();) {
        // A pop-up rises 3 px at ages 1, 31, 61 and 91, 12 px in all, and is erased on its 121st
        // update.
        if (it->age % 30 == 1) it->y -= 3;
        if (it->age + 1 > 120) {
            it = gs->popups.erase(it);
            continue;
        }
        ++it->age;
        ++it;
    }
}

void draw_popups() {
    GameState* gs = game_state();
    if (!gs) return;
    kit::set_default_font_size(20);
    char text[32];
    for (const ScorePopup& p : gs->popups) {
        format_text(text, sizeof text, "%d", p.amount);
        kit::draw_default_string(p.x + 1, p.y + 1, text, kit::rgb(0, 0, 0));
        kit::draw_default_string(p.x, p.y, text, kit::rgb(255, 255, 255));
    }
    // Puts the default font size back to 15 after drawing the pop-ups at 20.
    kit::set_default_font_size(15);
}

void start_shake(int amplitude, int period, int duration) {
    GameState* gs = game_state();
    if (!gs) return;
    gs->shake_active = true;
    gs->shake_amplitude = amplitude;
    gs->shake_period = period;
    gs->shake_counter = 0;
    gs->shake_duration = duration;
}

void advance_shake() {
    GameState* gs = game_state();
    if (!gs || !gs->shake_active) return;
    // The counter runs from 0 to the duration, so a shake lasts duration + 1 advances before
    // everything returns to zero.
    if (gs->shake_counter >= gs->shake_duration) {
        gs->shake_active = false;
        gs->shake_amplitude = gs->shake_period = gs->shake_counter = gs->shake_duration = 0;
    } else {
        ++gs->shake_counter;
    }
}

int shake_wave(int amplitude, int period, int counter) {
    // A period under 4 has no quarter to divide by: such a shake stands still.
    if (period < 4) return 0;
    // With a period of 8 and an amplitude of 6, counters 0 to 7 give 0, 3, 6, 3, 0, -3, -6, -3;
    // the cast then truncates toward zero.
    const double a = amplitude;
    const int t = counter % period;
    const int q = period / 4, h = period / 2, r = 3 * period / 4;
    double v;
    if (t < q)
        v = a * t / q;
    else if (t < h)
        v = a - a * (t - q) / q;
    else if (t < r)
        v = -a * (t - h) / q;
    else
        v = a * (t - r) / q - a;
    return static_cast<int>(v);
}

int shake_offset() {
    const GameState* gs = game_state();
    if (!gs || !gs->shake_active) return 0;
    return shake_wave(gs->shake_amplitude, gs->shake_period, gs->shake_counter);
}
