// Scene messages, pictures, floating score pop-ups and the horizontal screen shake.
#pragma once

#include "kit/kit.h"
#include "ui/language.h"

#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <string_view>

struct ScreenText;
using TextMover = void (*)(ScreenText&);

enum MoveDirection { MOVE_UP = 0, MOVE_LEFT = 1, MOVE_DOWN = 2, MOVE_RIGHT = 3, MOVE_NONE = 4 };

struct ScreenText {
    // Shared, so a saved moment of play copies the text without making a new font.
    std::shared_ptr<const kit::Font> font;
    char text[256] = {}; // shown when the message has no text id
    // A message of the text table is kept as its id and values (numbers), never as words,
    // so a moment of play is the same in every language.
    int text_id = T_NONE;
    char values[2][16] = {};
    int x = -1; // -1: centred horizontally
    int y = -1; // -1: 240 - size
    int size = 15;
    int colour = 0xFFFFFF;
    int shadow_colour = -1; // drawn 2 px right and down first; -1 = none
    int blink_period = 0;
    bool edged = false;
    int lifetime = -1; // frames; -1 = until the next reset
    int age = 0;
    TextMover mover = nullptr;
    int move_direction = MOVE_NONE;
    int move_speed = 0;
    int target_x = 0;
    int target_y = 0;
};

struct ScreenPicture {
    int image = kit::INVALID;
    int x = 0; // 0: centred horizontally
    int y = 0; // 0: 240 - height
    int width = 0;
    int height = 0;
    int lifetime = -1;
    int age = 0;
};

struct ScorePopup {
    int x = 0;
    int y = 0;
    int amount = 0;
    int age = 0;
};

// A message record with everything but the text set to the usual defaults.
ScreenText make_text(const char* text, int x, int y, int size, int colour, int shadow_colour,
                     int lifetime);
// The same for a text of the table, with the values that fill its {1} and {2}.
ScreenText make_message(TextId id, int x, int y, int size, int colour, int shadow_colour,
                        int lifetime, std::initializer_list<std::string_view> values = {});
// The text as drawn, in the current language.
std::string shown_text(const ScreenText& t);
// Stores a copy with its own font; returns none when no font can be made.
ScreenText* add_text(ScreenText text);
void update_texts();
void draw_texts();
void free_texts();
void slide_mover(ScreenText& t);

void add_picture(int image, int x, int y, int width, int height, int lifetime);
void update_pictures();
void draw_pictures();

void add_popup(int amount, int x, int y);
void update_popups();
void draw_popups();

void start_shake(int amplitude, int period, int duration);
void advance_shake();
int shake_offset();
// The triangle wave of the shake at one counter value.
int shake_wave(int amplitude, int period, int counter);

// Formatted printing into a fixed buffer; never writes past capacity.
void format_text(char* buffer, int capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
