/*
 * Draws text in a built-in 3 x 5 bitmap font by looking each character up in a small glyph table
 * and filling a scale x scale square for every set bit.
 */
#include "pixfont.h"

#include <cctype>

namespace {

// Rows of 3 bits, top to bottom.
struct Glyph {
    char c;
    unsigned char rows[5];
};

// In each row the value 4 is the left column, 2 the middle and 1 the right.
constexpr Glyph GLYPHS[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}}, {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}},
    {':', {0, 2, 0, 2, 0}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'=', {0, 7, 0, 7, 0}},
};

// Uppercases first, so lowercase finds the capitals; the unsigned cast keeps toupper defined for
// negative chars. Anything missing returns null.
const Glyph* find(char c) {
    c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& g : GLYPHS)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

void draw_label(Image& img, int x, int y, const std::string& text, Rgba color, int scale) {
    // Characters with no glyph, such as spaces, draw nothing but still advance, so spacing stays
    // fixed; the fourth column of each cell is always the gap.
    for (char ch : text) {
        if (const Glyph* g = find(ch))
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (g->rows[r] & (4 >> b)) img.fill_rect(x + b * scale, y + r * scale, scale, scale, color);
        x += 4 * scale;
    }
}

// Counts bytes just as draw_label advances, trailing gap included: "AB" at scale 2 is 16 px.
int label_width(const std::string& text, int scale) { return int(text.size()) * 4 * scale; }
