/*
 * Implements the Painter's fills and plain-pixel helpers, plus the distance functions, outline
 * pass, dithering and hashing they use. Every shaded fill ends in shape or ellipse_sphere. These
 * scan a pixel box around the shape's bounds and map each pixel centre back to world units through
 * scale and ox/oy. They then test the shape's distance there: inside pixels get a light level from
 * a surface normal and go to paint, which picks a ramp colour through ramp_color and bayer. Pixels
 * just outside that already hold paint get shade 0 as a line, so later shapes outline themselves
 * against earlier ones and draw order matters.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace {

// Light comes from the top left and a little in front of the picture.
constexpr float LX = -0.52f, LY = -0.66f, LZ = 0.54f;

// Cosine between the normal and the light direction, divided by the light vector's length and
// clamped at zero so faces turned away get no light; callers pass unit-length normals.
float lum(float nx, float ny, float nz) {
    float l = std::sqrt(LX * LX + LY * LY + LZ * LZ);
    return std::max(0.0f, (nx * LX + ny * LY + nz * LZ) / l);
}

// Raising the half-vector cosine to the 24th power keeps it near 1 only for normals in a narrow
// cone, which gives a small glint.
float specular(float nx, float ny, float nz) {
    // Half vector between the light and the viewer (0, 0, 1).
    float hx = LX, hy = LY, hz = LZ + 1;
    float l = std::sqrt(hx * hx + hy * hy + hz * hz);
    float d = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / l);
    return std::pow(d, 24.0f);
}

}  // namespace

// The low two bits of each coordinate index the 4 x 4 matrix, so the pattern repeats every 4 px;
// the +0.5 centres each threshold, giving 1/32 to 31/32.
float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(m[y & 3][x & 3]) + 0.5f) / 16.0f;
}

Rgba ramp_color(const Ramp& r, float level, int x, int y, float bias) {
    // Lit shades run 1..5; a narrow dithered band blends neighbouring steps.
    float v = 1 + std::clamp(level, 0.0f, 1.0f) * 4.0f + bias;
    float t = v - std::floor(v);
    int i = int(std::floor(v));
    float band = 0.08f;
    if (t > 0.5f + band) ++i;
    else if (t > 0.5f - band && bayer(x, y) < (t - (0.5f - band)) / (2 * band)) ++i;
    // Bias can push i outside 1..5; the clamp keeps shade 0 for lines only and caps at the top
    // shade.
    return r[std::clamp(i, 1, 5)];
}

void Painter::paint(int x, int y, float level, const Mat& m) {
    // Flat materials ignore the level and always use their fixed index.
    Rgba c = m.shade == Shade::Flat ? (*m.ramp)[m.flat_index] : ramp_color(*m.ramp, level, x, y, m.bias);
    if (m.alpha < 1) {
        c.a = uint8_t(std::lround(255 * m.alpha));
        img.blend(x, y, c);
    } else {
        img.set(x, y, c);
    }
}

void Painter::shape(const Sdf& f, float x0, float y0, float x1, float y1, const Mat& m) {
    // Two extra pixels each way reach the one-pixel line band outside the bounds; the box is then
    // clipped to the image.
    int px0 = int(std::floor(x0 * scale + ox)) - 2, py0 = int(std::floor(y0 * scale + oy)) - 2;
    int px1 = int(std::ceil(x1 * scale + ox)) + 2, py1 = int(std::ceil(y1 * scale + oy)) + 2;
    px0 = std::max(px0, 0);
    py0 = std::max(py0, 0);
    px1 = std::min(px1, img.w - 1);
    py1 = std::min(py1, img.h - 1);
    // Rounding radius in pixels, never under half a pixel, so d / R in height stays finite.
    float R = std::max(0.5f, m.round * scale);
    // Half a pixel in world units, so each central difference below spans exactly one pixel.
    float e = 0.5f / scale;
    // Turns depth inside the edge into a quarter-circle bump: with R = 3.5, d = 0 gives 0, d = 3.5
    // gives 3.5, and anything deeper stays 3.5, so the interior is a plateau facing the viewer.
    auto height = [&](float wx, float wy) {
        float d = -f(wx, wy) * scale;
        float t = std::clamp(d / R, 0.0f, 1.0f);
        return R * std::sqrt(std::max(0.0f, 1 - (1 - t) * (1 - t)));
    };
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px) {
            float wx = (px + 0.5f - ox) / scale, wy = (py + 0.5f - oy) / scale;
            float d = f(wx, wy) * scale;
            if (d <= 0) {
                // Used by every non-Pillow material reaching this scan; Flat ignores it anyway.
                float level = 0.6f;
                if (m.shade == Shade::Pillow) {
                    float hx = (height(wx + e, wy) - height(wx - e, wy));
                    float hy = (height(wx, wy + e) - height(wx, wy - e));
                    float n = std::sqrt(hx * hx + hy * hy + 1);
                    float nx = -hx / n, ny = -hy / n, nz = 1 / n;
                    // On the plateau the normal is (0, 0, 1), lum is about 0.54 and level about
                    // 0.71, which ramp_color turns into shade 4; the 1.25 lets flanks facing the
                    // light pass 1, where ramp_color clamps.
                    level = 0.12f + 0.88f * lum(nx, ny, nz) * 1.25f;
                    // A level of 2 is clamped to 1 by ramp_color, so a glint is the top shade
                    // after bias.
                    if (m.gloss > 0 && specular(nx, ny, nz) * m.gloss > 0.5f) level = 2;
                }
                paint(px, py, level, m);
            } else if (m.line && d <= 1.0f && img.at(px, py).a > 0) {
                Rgba c = (*m.ramp)[0];
                if (m.alpha < 1) {
                    c.a = uint8_t(std::lround(255 * m.alpha));
                    img.blend(px, py, c);
                } else {
                    img.at(px, py) = c;
                }
            }
        }
}

// The normal is the normalised offset from the centre with nz = sqrt(1 - r2): (0, 0, 1) at the
// centre, horizontal at the rim.
void Painter::ellipse_sphere(float cx, float cy, float rx, float ry, const Mat& m) {
    int px0 = std::max(0, int(std::floor((cx - rx) * scale + ox)) - 2);
    int py0 = std::max(0, int(std::floor((cy - ry) * scale + oy)) - 2);
    int px1 = std::min(img.w - 1, int(std::ceil((cx + rx) * scale + ox)) + 2);
    int py1 = std::min(img.h - 1, int(std::ceil((cy + ry) * scale + oy)) + 2);
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px) {
            float wx = (px + 0.5f - ox) / scale, wy = (py + 0.5f - oy) / scale;
            float d = sd_ellipse(wx, wy, cx, cy, rx, ry) * scale;
            if (d <= 0) {
                float nx = (wx - cx) / rx, ny = (wy - cy) / ry;
                float r2 = nx * nx + ny * ny;
                float nz = std::sqrt(std::max(0.0f, 1 - r2));
                float level = 0.1f + 0.9f * lum(nx, ny, nz) * 1.15f;
                if (m.gloss > 0 && specular(nx, ny, nz) * m.gloss > 0.45f) level = 2;
                paint(px, py, level, m);
            } else if (m.line && d <= 1.0f && img.at(px, py).a > 0) {
                img.at(px, py) = (*m.ramp)[0];
            }
        }
}

void Painter::ellipse(float cx, float cy, float rx, float ry, const Mat& m) {
    // Sphere shading has its own scan because its normal comes from the ellipse directly; every
    // other shade uses the general fill.
    if (m.shade == Shade::Sphere) {
        ellipse_sphere(cx, cy, rx, ry, m);
        return;
    }
    shape([=](float x, float y) { return sd_ellipse(x, y, cx, cy, rx, ry); }, cx - rx, cy - ry, cx + rx,
          cy + ry, m);
}

void Painter::capsule(float x0, float y0, float x1, float y1, float r0, float r1, const Mat& m) {
    // The box grows by the larger radius so both rounded ends fit.
    float r = std::max(r0, r1);
    shape([=](float x, float y) { return sd_segment(x, y, x0, y0, x1, y1, r0, r1); }, std::min(x0, x1) - r,
          std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, m);
}

void Painter::rect(float x, float y, float w, float h, float radius, const Mat& m) {
    shape([=](float px, float py) { return sd_box(px, py, x, y, w, h, radius); }, x, y, x + w, y + h, m);
}

// p must hold at least one point; the lambda keeps p by reference, which holds because shape
// finishes before returning.
void Painter::poly(const std::vector<Pt>& p, const Mat& m) {
    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (auto q : p) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    shape([&p](float x, float y) { return sd_poly(x, y, p); }, x0, y0, x1, y1, m);
}

// Corners round to the nearest pixel and a zero span widens to one, so at scale 1 dot(3.4, 5.6)
// fills pixel (3, 6).
void Painter::fillrect(float x, float y, float w, float h, Rgba c) {
    int px0 = int(std::lround(x * scale + ox)), py0 = int(std::lround(y * scale + oy));
    int px1 = int(std::lround((x + w) * scale + ox)), py1 = int(std::lround((y + h) * scale + oy));
    if (px1 == px0) ++px1;
    if (py1 == py0) ++py1;
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px) {
            if (c.a == 255) img.set(px, py, c);
            else img.blend(px, py, c);
        }
}

void Painter::dot(float x, float y, Rgba c) { fillrect(x, y, 1, 1, c); }

// One sample per pixel along the longer axis, both ends included, each stamping a square as wide
// as the rounded scale: at scale 3.55 lines are 4 px thick.
void Painter::line(float x0, float y0, float x1, float y1, Rgba c) {
    float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    int n = std::max(1, int(std::ceil(len * scale)));
    for (int i = 0; i <= n; ++i) {
        float t = float(i) / float(n);
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        int px = int(std::floor(x * scale + ox)), py = int(std::floor(y * scale + oy));
        int s = std::max(1, int(std::lround(scale)));
        for (int j = 0; j < s; ++j)
            for (int k = 0; k < s; ++k) img.set(px + k, py + j, c);
    }
}

// Plain inside test with no shading or line, and a one-pixel margin on the box.
void Painter::oval(float cx, float cy, float rx, float ry, Rgba c) {
    int px0 = std::max(0, int(std::floor((cx - rx) * scale + ox)) - 1);
    int py0 = std::max(0, int(std::floor((cy - ry) * scale + oy)) - 1);
    int px1 = std::min(img.w - 1, int(std::ceil((cx + rx) * scale + ox)) + 1);
    int py1 = std::min(img.h - 1, int(std::ceil((cy + ry) * scale + oy)) + 1);
    for (int py = py0; py <= py1; ++py)
        for (int px = px0; px <= px1; ++px) {
            float wx = (px + 0.5f - ox) / scale, wy = (py + 0.5f - oy) / scale;
            float dx = (wx - cx) / rx, dy = (wy - cy) / ry;
            if (dx * dx + dy * dy <= 1) {
                if (c.a == 255) img.at(px, py) = c;
                else img.blend(px, py, c);
            }
        }
}

void outline(Image& img, float strength) {
    // Reads from a copy so new outline pixels never count as neighbours; a second call therefore
    // adds a ring outside the first.
    Image src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Only pixels under half alpha can become outline.
            if (src.at(x, y).a >= 128) continue;
            // Darkest-looking neighbour decides the tint; 4-neighbours only keeps corners round.
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            bool found = false;
            Rgba best;
            // The first opaque neighbour in the order right, left, down, up sets the tint.
            for (int k = 0; k < 4; ++k) {
                Rgba n = src.get(x + dx[k], y + dy[k]);
                if (n.a >= 128) {
                    best = n;
                    found = true;
                    break;
                }
            }
            if (!found) continue;
            // strength moves the tint toward pal::outline; the result is always fully opaque.
            Rgba o = mix(best, pal::outline, strength);
            o.a = 255;
            img.at(x, y) = o;
        }
}

float sd_ellipse(float px, float py, float cx, float cy, float rx, float ry) {
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    // k is the normalised radius, 1 on the boundary.
    float k = std::sqrt(dx * dx + dy * dy);
    // Scaled by the gradient so the distance is close to true near the edge.
    float gx = dx / rx, gy = dy / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    // At the centre the gradient vanishes; returning the smaller radius, negated, avoids dividing
    // by zero.
    if (g < 1e-6f) return -std::min(rx, ry);
    // For a circle of radius r this is exactly |p| - r, since g = k / r.
    return (k - 1) * k / g;
}

float sd_segment(float px, float py, float x0, float y0, float x1, float y1, float r0, float r1) {
    float vx = x1 - x0, vy = y1 - y0, wx = px - x0, wy = py - y0;
    float vv = vx * vx + vy * vy;
    // t is the projection clamped to the segment; a zero-length segment gives t = 0, a circle of
    // radius r0.
    float t = vv > 0 ? std::clamp((wx * vx + wy * vy) / vv, 0.0f, 1.0f) : 0;
    float dx = wx - vx * t, dy = wy - vy * t;
    // The radius tapers linearly from r0 to r1 along t.
    return std::sqrt(dx * dx + dy * dy) - (r0 + (r1 - r0) * t);
}

float sd_box(float px, float py, float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2;
    float qx = std::fabs(px - cx) - (w / 2 - radius), qy = std::fabs(py - cy) - (h / 2 - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The radius shrinks the inner box and is subtracted back: a 10 x 6 box with radius 0 gives -3
    // at its centre, the distance to the nearer long side.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the nearest edge, signed by an even-odd crossing test on a ray to the right, so
// self-crossing outlines alternate inside and outside.
float sd_poly(float px, float py, const std::vector<Pt>& p) {
    float d = 1e9f;
    bool in = false;
    size_t n = p.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
        float wx = px - p[i].x, wy = py - p[i].y;
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        if (((p[i].y > py) != (p[j].y > py)) && (px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x))
            in = !in;
    }
    return (in ? -1.0f : 1.0f) * std::sqrt(d);
}

uint64_t Rng::next() {
    // The state alone sets the sequence, so equal seeds give equal output.
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float hash01(int x, int y, uint32_t seed) {
    // Wrapping 32-bit multiplies and xor-shifts mix coordinates and seed.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeping 24 bits fits a float's mantissa exactly, so the result lies in [0, 1).
    return float(h & 0xffffff) / float(0x1000000);
}

float tile_noise(float x, float y, int period, uint32_t seed) {
    // Lattice every 4 px; wrap lattice coordinates so the noise tiles.
    const float cell = 4.0f;
    // With period 32, n = 8, so x = 33 samples like x = 1; a period that isn't a multiple of 4
    // repeats at the lower multiple (30 repeats every 28), and under 4 gives one constant value.
    int n = std::max(1, int(period / cell));
    float fx = x / cell, fy = y / cell;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Smoothstep easing hides the lattice seams.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The double modulo keeps negative lattice indices in 0..n-1.
    auto h = [&](int a, int b) { return hash01(((a % n) + n) % n, ((b % n) + n) % n, seed); };
    float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}
