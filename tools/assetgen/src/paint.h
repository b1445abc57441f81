// Shaded vector drawing onto pixel grids: every part of a sprite is a
// signed-distance shape filled from a colour ramp, lit from the top left,
// with ordered dithering between ramp steps and dark lines between parts.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "image.h"
#include "rng.h"

// Six shades of one material, darkest first. Shade 0 is kept for lines.
struct Ramp {
    std::array<Rgba, 6> c;
    Rgba operator[](int i) const { return c[size_t(i < 0 ? 0 : (i > 5 ? 5 : i))]; }
};

namespace pal {
extern const Ramp skin, red, blue, green, yellow, purple, white, dark, brown, orange, cyan, stone,
    pink, lava, ice, metal, sand, teal, moss, bark, gold, navy, crimson, lime, slate, violet, rose;
extern const Rgba outline;  // base colour of every silhouette outline
}  // namespace pal

enum class Shade { Pillow, Sphere, Flat };

struct Mat {
    const Ramp* ramp = &pal::white;
    Shade shade = Shade::Pillow;
    float bias = 0;       // moves every lit level up (+) or down (-), in ramp steps
    float round = 3.5f;   // how far in from the edge a pillow shape rounds off, in px
    bool line = true;     // dark line where the shape borders paint already there
    float gloss = 0;      // strength of the specular glint
    int flat_index = 3;   // the shade used by Shade::Flat
    float alpha = 1;

    Mat(const Ramp& r) : ramp(&r) {}
    Mat& b(float v) { bias = v; return *this; }
    Mat& rnd(float v) { round = v; return *this; }
    Mat& noline() { line = false; return *this; }
    Mat& glossy(float g = 1) { gloss = g; return *this; }
    Mat& flat(int i) { shade = Shade::Flat; flat_index = i; return *this; }
    Mat& sphere() { shade = Shade::Sphere; return *this; }
    Mat& a(float v) { alpha = v; return *this; }
};

struct Pt {
    float x, y;
};

using Sdf = std::function<float(float, float)>;

// Ordered-dither threshold in [0, 1) for a pixel.
float bayer(int x, int y);

class Painter {
public:
    explicit Painter(Image& target) : img(target) {}
    Image& img;
    // World to pixel transform: pixel = world * scale + offset.
    float scale = 1, ox = 0, oy = 0;

    // The general fill: any signed-distance function (negative inside), with
    // its bounding box in world units.
    void shape(const Sdf& f, float x0, float y0, float x1, float y1, const Mat& m);

    void ellipse(float cx, float cy, float rx, float ry, const Mat& m);
    void circle(float cx, float cy, float r, const Mat& m) { ellipse(cx, cy, r, r, m); }
    // A rounded stroke from (x0, y0) to (x1, y1), radius r0 tapering to r1.
    void capsule(float x0, float y0, float x1, float y1, float r0, float r1, const Mat& m);
    void capsule(float x0, float y0, float x1, float y1, float r, const Mat& m) {
        capsule(x0, y0, x1, y1, r, r, m);
    }
    void rect(float x, float y, float w, float h, float radius, const Mat& m);
    void poly(const std::vector<Pt>& p, const Mat& m);

    // Plain pixels in world units (one world unit per pixel at scale 1).
    void dot(float x, float y, Rgba c);
    void fillrect(float x, float y, float w, float h, Rgba c);
    void line(float x0, float y0, float x1, float y1, Rgba c);
    // A flat disc, for eyes and sparkles that must not pick up shading.
    void disc(float cx, float cy, float r, Rgba c) { oval(cx, cy, r, r, c); }
    void oval(float cx, float cy, float rx, float ry, Rgba c);

private:
    void ellipse_sphere(float cx, float cy, float rx, float ry, const Mat& m);
    void paint(int x, int y, float level, const Mat& m);
};

// Lights a level (0 dark .. 1 bright) into a ramp colour with dithering at pixel (x, y).
Rgba ramp_color(const Ramp& r, float level, int x, int y, float bias = 0);

// Adds a one-pixel outline around every opaque region, tinted by the colour it surrounds.
void outline(Image& img, float strength = 0.78f);

// Signed distance helpers (world units).
float sd_ellipse(float px, float py, float cx, float cy, float rx, float ry);
float sd_segment(float px, float py, float x0, float y0, float x1, float y1, float r0, float r1);
float sd_box(float px, float py, float x, float y, float w, float h, float radius);
float sd_poly(float px, float py, const std::vector<Pt>& p);

// Value noise that repeats every `period` pixels in both directions.
float tile_noise(float x, float y, int period, uint32_t seed);
float hash01(int x, int y, uint32_t seed);
