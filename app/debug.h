// The developer overlay switched with the debug action, and one-frame debug texts.
#pragma once

#include <cstddef>

constexpr int DEBUG_TEXT_SLOTS = 101;
// The slot the computer players show their think time in.
constexpr std::size_t THINK_TIME_SLOT = 0;

struct DebugText {
    int x = 0;
    int y = 0;
    char text[256] = {};
};

bool debug_on();
void debug_toggle_step();
void debug_text(int index, int x, int y, const char* text);
void draw_debug_texts();
// Debug texts last one frame: the frame loop clears them at its end, drawn or not.
void clear_debug_texts();
