// Flames, the bomb and the (never shown) explosion sheet.
#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "fire_paint.h"
#include "paint.h"
#include "sprite.h"

namespace {

constexpr int T = 32;

// Half width of a flame arm and its peak heat, by intensity column 0..3.
constexpr float HALF_W[4] = {5.5f, 8.5f, 11.5f, 14.0f};
constexpr float PEAK[4] = {0.72f, 0.86f, 0.96f, 1.04f};
// Heat that fills a centre piece right into its corners, so centres tile into a sea of fire.
constexpr float FILL[4] = {0.0f, 0.2f, 0.3f, 0.4f};

// Heat from the flame's edge (t = 1) to its middle (t = 0): every colour band
// of the flame gets a fair share of the width, with a thin white-hot core.
float profile(float t, int k) { return t >= 1 ? 0.0f : 0.15f + (PEAK[k] - 0.15f) * std::pow(1 - t, 0.75f); }

// Heat across an arm at distance u from its centre line.
float arm(float u, int k) { return profile(u / HALF_W[k], k); }

// Flicker that vanishes at the tile edges, so every piece meets its neighbour
// exactly, and is symmetric under every turn and flip of the tile, so centre
// pieces meet each other alike on all four sides.
float flicker(float x, float y, int k, uint32_t seed) {
    auto fold = [](float v) { return std::min(v, float(T) - v); };
    float a = fold(x), b = fold(y);
    float n = (tile_noise(a * 2.2f, b * 2.2f, 256, seed + uint32_t(k)) + tile_noise(b * 2.2f, a * 2.2f, 256, seed + uint32_t(k))) * 0.5f - 0.5f;
    float edge = std::clamp(std::min(a, b) / 6.0f, 0.0f, 1.0f);
    return n * 0.3f * edge;
}

float end_heat(float x, float y, int k) {
    float c = T / 2.0f, u = std::fabs(x - c);
    float tip = 4.0f + (3 - k) * 2.5f;
    if (y < tip) return 0;
    // Full width from mid-tile down; a rounded tongue above.
    float w = y >= 18 ? 1.0f : std::sqrt((y - tip) / (18 - tip));
    if (w <= 0.05f) return 0;
    return profile(u / (HALF_W[k] * w), k) * (0.6f + 0.4f * w);
}

float centre_heat(float x, float y, int k) {
    float c = T / 2.0f, dx = x - c, dy = y - c;
    float r = std::sqrt(dx * dx + dy * dy) / (HALF_W[k] + 5);
    float burst = profile(r, k) + (r < 1 ? 0.04f : 0.0f);
    // The fill brightens a little toward the middle, so the sea of fire is not flat.
    float fill = FILL[k] + (k > 0 ? 0.06f * std::max(0.0f, 1 - r * 0.5f) : 0.0f);
    return std::max({arm(std::fabs(dx), k), arm(std::fabs(dy), k), burst, fill});
}

Image flame_piece(int row, int k) {
    Image img(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float px = x + 0.5f, py = y + 0.5f, h = 0;
            if (row == 0) {
                h = end_heat(px, py, k);
                if (h > 0.2f) h += flicker(px, std::max(py, 16.0f), k, 7);
            } else if (row == 1) {
                h = arm(std::fabs(px - T / 2.0f), k);
                if (h > 0) h += flicker(px, py, k, 9);
            } else {
                h = std::max(centre_heat(px, py, k) + flicker(px, py, k, 13), FILL[k]);
            }
            img.at(x, y) = fire_color(h, x, y);
        }
    return img;
}

Image fire_sheet() {
    Sheet s(T, T);
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4; ++k) s.put(row * 4 + k, flame_piece(row, k));
    return s.img;
}

void spark(Painter& p, float x, float y, float size, int frame) {
    Rgba hot = hex(0xfff4b0), warm = hex(0xffa020);
    p.disc(x, y, size * 0.6f, hex(0xf06010));
    p.disc(x, y, size * 0.35f, hot);
    float len = size * 1.2f;
    bool diag = frame % 2;
    for (int k = 0; k < 4; ++k) {
        float a = (diag ? 0.785f : 0.0f) + k * 1.5708f;
        p.line(x, y, x + std::cos(a) * len, y + std::sin(a) * len, k % 2 ? warm : hot);
    }
}

}  // namespace

Image bomb_frame(int f) {
    return draw_frame(T, T, [f](Painter& p) {
        static const float rx[4] = {10.5f, 11.2f, 12.0f, 13.0f};
        static const float ry[4] = {10.5f, 10.8f, 11.2f, 11.8f};
        float cx = 15.5f, bottom = 30.0f, cy = bottom - ry[f];
        p.ellipse(cx + 1, bottom - 0.5f, rx[f] * 0.8f, 2, Mat(pal::dark).flat(1).noline().a(0.5f));
        p.ellipse(cx, cy, rx[f], ry[f], Mat(pal::dark).sphere().b(-0.7f));
        // A clean glint on the upper left of the shell.
        p.oval(cx - rx[f] * 0.4f, cy - ry[f] * 0.42f, rx[f] * 0.3f, ry[f] * 0.22f, pal::dark[4]);
        p.oval(cx - rx[f] * 0.46f, cy - ry[f] * 0.48f, rx[f] * 0.15f, ry[f] * 0.11f, hex(0xffffff));
        // The fuse cap and the fuse curling up to the right.
        float capx = cx + rx[f] * 0.45f, capy = cy - ry[f] * 0.85f;
        p.rect(capx - 3, capy - 2.5f, 6, 4, 1, Mat(pal::metal).b(0.4f));
        p.capsule(capx, capy - 2, capx + 2.5f, capy - 5, 1.1f, Mat(pal::brown).b(0.6f));
        p.capsule(capx + 2.5f, capy - 5, capx + 5, capy - 6, 1.0f, Mat(pal::brown).b(0.6f));
        spark(p, capx + 5.5f, capy - 6.5f, 1.6f + f * 0.55f, f);
    });
}

namespace {

Image bomb_sheet() {
    Sheet s(T, T);
    for (int f = 0; f < 4; ++f) s.put(f, bomb_frame(f));
    return s.img;
}

// Never shown by the game: a tall burst that swells and fades over 16 frames.
Image explosion_sheet() {
    Sheet s(32, 48);
    for (int f = 0; f < 16; ++f) {
        Image img(32, 48);
        float grow = f < 6 ? (f + 1) / 6.0f : 1.0f;
        float fade = f < 6 ? 1.0f : 1 - (f - 6) / 11.0f;
        fire_blob(img, 16, 34, 13 * grow, 12 * grow, fade * 1.05f, 300 + uint32_t(f));
        fire_blob(img, 16, 22, 9 * grow, 10 * grow, fade * 0.9f, 400 + uint32_t(f));
        s.put(f, img);
    }
    return s.img;
}

}  // namespace

void add_effects(Pictures& out) {
    out.push_back({"img/fire.png", T, T, false, fire_sheet});
    out.push_back({"img/explosion.png", 32, 48, false, explosion_sheet});
    out.push_back({"img/bomb.png", T, T, false, bomb_sheet});
}
