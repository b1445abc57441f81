// Field tilesets: row 0 a soft block and its burning, row 1 the wall, row 2
// the animated floor. Floors are built from noise that repeats every 32 px,
// so neighbouring tiles meet without seams.
#include <cmath>

#include "catalogue.h"
#include "fire_paint.h"
#include "paint.h"
#include "sprite.h"

namespace {

// Tile side in pixels and the size of every sheet cell.
constexpr int T = 32;

// Modulo that stays non-negative, e.g. wrap(-1) = 31 and wrap(33) = 1, so shapes crossing one edge
// of a floor tile come back at the opposite edge and neighbouring tiles join up.
int wrap(int v) { return ((v % T) + T) % T; }

// Picks a colour from the ramp at `level`, passing the pixel position on to ramp_color.
Rgba shade(const Ramp& r, float level, int x, int y) { return ramp_color(r, level, x, y); }

// ---- shared block shapes -------------------------------------------------

// A square block seen from above at a slight tilt: a top face and a darker
// front face along the bottom, with a bevel lit from the top left.
struct BlockLook {
    // Ramp for the top face; the front face uses the next one.
    const Ramp* top;
    const Ramp* front;
    // Rows at the bottom given to the front face; the default 8 leaves rows 0 to 23 for the top.
    int front_h = 8;
};

// Paints all T x T pixels: rows above `split` come from the top ramp at 0.62 plus top_tex, rows
// below from the front ramp at 0.3 plus front_tex, whose y counts from the split so it starts at
// 0. Fixed offsets brighten the left and top edges and darken the right and bottom.
void bevel_block(Image& img, const BlockLook& b, const std::function<float(int, int)>& top_tex,
                 const std::function<float(int, int)>& front_tex) {
    int split = T - b.front_h;
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            if (y < split) {
                float l = 0.62f + top_tex(x, y);
                if (x == 0 || y == 0) l += 0.3f;
                if (x == 1 || y == 1) l += 0.12f;
                if (x == T - 1) l -= 0.3f;
                img.at(x, y) = shade(*b.top, l, x, y);
            } else {
                float l = 0.3f + front_tex(x, y - split);
                if (x == 0) l += 0.15f;
                if (x == T - 1) l -= 0.2f;
                if (y == T - 1) l -= 0.25f;
                img.at(x, y) = shade(*b.front, l, x, y);
            }
        }
    // The first front row is overwritten with the front ramp's first colour, marking the edge
    // between the faces.
    for (int x = 0; x < T; ++x) img.at(x, split) = (*b.front)[0];
}

// Burning frames of a soft block: 1 catches fire and cracks, 2 engulfed, 3 charred remains.
Image burning(const Image& intact, int stage, uint32_t seed) {
    Image img(T, T);
    // Stage 1 keeps the intact block and adds four cracks of random direction and three flames;
    // the same seed always gives the same picture.
    if (stage == 1) {
        img = intact;
        Painter p(img);
        Rng r(seed);
        for (int k = 0; k < 4; ++k) {
            float x = 6 + r.f() * 20, y = 6 + r.f() * 14;
            float a = r.f() * 6.28f;
            p.line(x, y, x + std::cos(a) * 6, y + std::sin(a) * 5, hex(0x1a0c10));
        }
        fire_blob(img, 10, 9, 6, 6, 0.9f, seed);
        fire_blob(img, 22, 12, 5, 6, 0.85f, seed + 7);
        fire_blob(img, 16, 22, 4, 4, 0.6f, seed + 3);
    } else if (stage == 2) {
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                Rgba c = intact.at(x, y);
                if (c.a) img.at(x, y) = mix(c, hex(0x300810), 0.65f);
            }
        fire_blob(img, 16, 17, 15, 13, 1.0f, seed + 11);
        fire_blob(img, 8, 20, 7, 9, 0.8f, seed + 5);
        fire_blob(img, 24, 20, 7, 9, 0.8f, seed + 9);
    } else {
        // A low heap of ash and cinders; the floor shows all around it.
        Painter p(img);
        // Any stage other than 1 and 2 draws this heap on an empty image, and it is the only
        // branch outlined here.
        Rng r(seed);
        for (int k = 0; k < 6; ++k) {
            float x = 7 + r.f() * 18, y = 20 + r.f() * 6;
            p.ellipse(x, y, 3.5f + r.f() * 2.5f, 2.2f + r.f() * 1.5f, Mat(pal::dark).b(0.4f + r.f() * 0.8f).rnd(2));
        }
        p.capsule(6, 19, 15, 23, 1.4f, Mat(pal::bark).b(-0.6f));
        p.capsule(18, 24, 26, 19, 1.2f, Mat(pal::bark).b(-0.9f));
        // Embers: k = 0, 3 and 6 take the second colour, the rest the first.
        for (int k = 0; k < 8; ++k) {
            float x = 7 + r.f() * 18, y = 19 + r.f() * 7;
            p.dot(x, y, k % 3 ? hex(0xf06010) : hex(0xffd848));
        }
        // Two rows of smoke dots; odd k sits 3 px higher in the first row and 2 px in the second.
        for (int k = 0; k < 3; ++k) p.dot(10 + k * 6, 14 - k % 2 * 3, hex(0x8c8aa0, 140));
        for (int k = 0; k < 3; ++k) p.dot(12 + k * 5, 10 - k % 2 * 2, hex(0x8c8aa0, 90));
        outline(img);
    }
    return img;
}

// ---- world 1: meadow -----------------------------------------------------

Rgba grass_floor(int x, int y) {
    // Two noise layers at 60/40; the second samples doubled coordinates over a doubled period, so
    // both still repeat every 32 px.
    float n = tile_noise(float(x), float(y), T, 11) * 0.6f + tile_noise(float(x) * 2, float(y) * 2, 2 * T, 12) * 0.4f;
    return shade(pal::green, 0.3f + n * 0.3f, x, y);
}

void draw_grass_tufts(Image& img, int f) {
    // A fixed seed puts the tufts and flowers at the same spots in every frame; only each tuft's
    // lean changes with f.
    Rng r(101);
    static const int sway[4] = {0, 1, 0, -1};
    for (int k = 0; k < 9; ++k) {
        int tx = r.i(T), ty = r.i(T), phase = r.i(4);
        // The random phase offsets each tuft within the 0, 1, 0, -1 sway cycle, so neighbours move
        // out of step; e.g. phase 2 in frame 1 leans -1.
        int lean = sway[(f + phase) % 4];
        for (int b = -1; b <= 1; ++b) {
            // Three blades 2 px apart, the middle one 4 px tall and the sides 3; only the tip
            // shifts, by the lean plus b, so the outer tips splay outward.
            int h = 3 + (b == 0);
            for (int j = 0; j < h; ++j) {
                int off = (j == h - 1) ? lean : 0;
                int bx = wrap(tx + b * 2 + off + (j == h - 1 ? b : 0)), by = wrap(ty - j);
                img.at(bx, by) = j == 0 ? pal::green[1] : (j == h - 1 ? pal::lime[4] : pal::green[4]);
            }
        }
    }
    // Three flowers: a centre, petals left, right and above, and a stem pixel below; the middle
    // flower (k = 1) gets its own petal colour.
    for (int k = 0; k < 3; ++k) {
        int fx = r.i(T), fy = r.i(T);
        Rgba petal = k == 1 ? hex(0xfff4a0) : hex(0xf8f0ff);
        img.at(wrap(fx), wrap(fy)) = hex(0xffd848);
        img.at(wrap(fx - 1), wrap(fy)) = petal;
        img.at(wrap(fx + 1), wrap(fy)) = petal;
        img.at(wrap(fx), wrap(fy - 1)) = petal;
        img.at(wrap(fx), wrap(fy + 1)) = pal::green[1];
    }
}

Image meadow_floor(int f) {
    // Grass base first, then tufts on top; only the tufts depend on the frame.
    Image img(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) img.at(x, y) = grass_floor(x, y);
    draw_grass_tufts(img, f);
    return img;
}

Image meadow_wall() {
    Image img(T, T);
    bevel_block(
        img, {&pal::stone, &pal::stone},
        [](int x, int y) {
            // Noise at 1.5x coordinates over period 48 repeats every 32 px.
            float n = tile_noise(float(x) * 1.5f, float(y) * 1.5f, 48, 21) - 0.5f;
            // Two flagstones on top, split by a mortar seam.
            bool seam = (y == 11 && x > 1 && x < 30) || (x == 15 && y < 11) || (x == 19 && y > 11);
            // Seams darken by 0.5: a horizontal one at y 11 and vertical ones at x 15 above it and
            // x 19 below, so the stones are staggered.
            return n * 0.35f - (seam ? 0.5f : 0.0f);
        },
        [](int x, int y) {
            // Front courses split at row 4; joints fall where x % 11 is 3 above (x 3, 14, 25) and
            // 8 below (x 8, 19, 30).
            bool seam = y == 4 || (x % 11 == (y < 4 ? 3 : 8));
            return (seam ? -0.25f : 0.05f) + (tile_noise(float(x), float(y) * 2, 64, 22) - 0.5f) * 0.2f;
        });
    // Moss creeping over the top-left corner.
    Painter p(img);
    p.ellipse(5, 4, 5, 3, Mat(pal::moss).noline().b(0.2f));
    p.ellipse(24, 20, 3, 2, Mat(pal::moss).noline());
    return img;
}

Image hay_bale() {
    Image img(T, T);
    Painter p(img);
    // Layers: the whole bale with its border, a darker band for the front face, then a borderless
    // lighter top over the upper part.
    p.rect(1.5f, 3, 29, 27, 5, Mat(pal::gold).rnd(6).b(-0.2f));
    p.rect(2, 21, 28, 8, 3, Mat(pal::yellow).b(-1.2f).noline());
    p.rect(2, 3.5f, 28, 18, 5, Mat(pal::gold).rnd(5).b(0.1f).noline());
    // Straw strands and the two binding cords.
    Rng r(31);
    // Seed 31 fixes the 26 straw strokes; even and odd strokes alternate between two colours.
    for (int k = 0; k < 26; ++k) {
        float x = 4 + r.f() * 24, y = 6 + r.f() * 13;
        p.line(x, y, x + 2 + r.f() * 2, y + (r.f() - 0.5f) * 2, k % 2 ? pal::gold[2] : pal::yellow[5]);
    }
    for (float cx : {10.f, 22.f}) {
        // Each cord is 2 px of one brown with its left column overwritten by another, giving a
        // shaded edge.
        p.fillrect(cx, 4, 2, 25, pal::brown[2]);
        p.fillrect(cx, 4, 1, 25, pal::brown[4]);
    }
    for (int x = 4; x < 28; x += 3) p.dot(float(x), 25, pal::yellow[1]);
    outline(img);
    return img;
}

// ---- world 2: volcano ----------------------------------------------------

float crack_field(int x, int y) {
    // Cells of a Voronoi pattern that repeats every tile; cracks run where two cells meet.
    const float cell = 16;
    float best = 1e9f, second = 1e9f;
    // Feature points sit in 16 px cells, two across each tile side; cells -1 to 2 surround the
    // tile so pixels near an edge still find their nearest points.
    for (int cy = -1; cy <= 2; ++cy)
        for (int cx = -1; cx <= 2; ++cx) {
            // Jitter depends on the cell index mod 2, so cell -1 copies cell 1 and cell 2 copies
            // cell 0: the pattern repeats every 32 px and cracks meet across tile edges.
            int hx = (cx + 2) % 2, hy = (cy + 2) % 2;
            // Each point lies between 20% and 80% across its cell.
            float px = (cx + 0.2f + 0.6f * hash01(hx, hy, 41)) * cell;
            float py = (cy + 0.2f + 0.6f * hash01(hx, hy, 42)) * cell;
            // Distances are measured from the pixel centre.
            float dx = x + 0.5f - px, dy = y + 0.5f - py;
            float d = std::sqrt(dx * dx + dy * dy);
            // Keeps the two smallest distances; their difference is 0 on the boundary between two
            // cells and grows away from it.
            if (d < best) {
                second = best;
                best = d;
            } else if (d < second) {
                second = d;
            }
        }
    // Wobble the crack line so it does not look ruled.
    return second - best + (tile_noise(float(x) * 3, float(y) * 3, 96, 45) - 0.5f) * 1.6f;
}

Image basalt_floor(int f) {
    // The glow per frame rises and falls, so the four frames loop as a pulse.
    static const float glow[4] = {0.35f, 0.6f, 0.85f, 0.6f};
    Image img(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = tile_noise(float(x) * 1.5f, float(y) * 1.5f, 48, 43);
            float e = crack_field(x, y);
            Rgba c = shade(pal::slate, 0.2f + n * 0.26f, x, y);
            // Below 0.9 a pixel is crack, coloured by heat: e.g. glow 0.6 with noise 0.5 gives 0.6
            // * 0.775 = 0.465, which picks lava[3]. Up to 2.2 the rock is only tinted, more
            // strongly in brighter frames.
            if (e < 0.9f) {
                float heat = glow[f] * (0.55f + 0.45f * tile_noise(float(x) * 2, float(y) * 2, 64, 44));
                c = heat > 0.65f ? pal::lava[4] : (heat > 0.4f ? pal::lava[3] : pal::lava[2]);
            } else if (e < 2.2f) {
                c = mix(c, pal::lava[1], 0.15f + 0.3f * glow[f]);
            }
            img.at(x, y) = c;
        }
    return img;
}

Image volcanic_wall(int f) {
    Image img(T, T);
    bevel_block(
        img, {&pal::slate, &pal::crimson},
        [](int x, int y) { return (tile_noise(float(x) * 2, float(y) * 2, 64, 51) - 0.5f) * 0.6f + 0.1f; },
        [](int x, int y) { return (tile_noise(float(x) * 2, float(y) * 3, 64, 52) - 0.5f) * 0.5f - 0.1f; });
    Painter p(img);
    // A seam of lava across the rock, with a glint travelling along it.
    std::vector<Pt> seam = {{3, 8}, {10, 12}, {16, 10}, {23, 15}, {29, 13}};
    // Four segments join the five seam points, first all in one colour.
    for (size_t i = 0; i + 1 < seam.size(); ++i)
        p.line(seam[i].x, seam[i].y, seam[i + 1].x, seam[i + 1].y, pal::lava[2]);
    // A second pass one pixel higher; segment f is brighter, so over frames 0 to 3 the glint steps
    // along the four segments.
    for (size_t i = 0; i + 1 < seam.size(); ++i) {
        Rgba c = int(i) == f ? pal::lava[5] : pal::lava[3];
        p.line(seam[i].x, seam[i].y - 1, seam[i + 1].x, seam[i + 1].y - 1, c);
    }
    p.dot(6, 27, pal::lava[3]);
    // This ember alternates between two colours on even and odd frames.
    p.dot(20, 28, pal::lava[3 + (f % 2)]);
    return img;
}

Image boulder() {
    Image img(T, T);
    Painter p(img);
    // The shaded body goes first; the highlight, crack lines and a lit line beside the first crack
    // are drawn over it.
    p.ellipse(16, 17.5f, 14.5f, 13, Mat(pal::brown).sphere().b(-0.5f));
    p.ellipse(9, 11, 5, 4, Mat(pal::stone).noline().b(0.4f));
    p.line(16, 6, 13, 14, pal::brown[0]);
    p.line(13, 14, 18, 20, pal::brown[0]);
    p.line(18, 20, 15, 28, pal::brown[0]);
    p.line(18, 20, 25, 22, pal::brown[0]);
    p.line(17, 6, 14, 14, pal::brown[4]);
    p.line(6, 19, 10, 24, pal::brown[1]);
    outline(img);
    return img;
}

// ---- world 3: sea shallows -----------------------------------------------

Image seabed_floor(int f) {
    Image img(T, T);
    const float tau = 6.2831853f;
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = tile_noise(float(x) * 2, float(y) * 2, 64, 61);
            // Ripple marks in the sand plus caustic light moving one tile per loop.
            float ripple = std::sin((x + 2 * y + 4 * std::sin(y * tau / T)) * tau / 16);
            // A quarter turn of phase per frame, so a fifth frame would match frame 0 and the loop
            // closes.
            float ph = f * tau / 4;
            float c1 = std::sin(x * tau / T * 2 + ph) + std::sin(y * tau / T * 2 + std::sin(x * tau / T + ph) * 1.5f);
            // Light is brightest where c1 crosses 0: |c1| under about 0.45 gives a positive value,
            // under about 0.18 passes the 0.6 threshold.
            float caustic = std::max(0.0f, 1 - std::fabs(c1) * 2.2f);
            Rgba c = shade(pal::sand, 0.35f + n * 0.2f + ripple * 0.07f, x, y);
            // Every pixel is mixed 50% toward the water colour before caustics are added.
            c = mix(c, hex(0x2070a8), 0.5f);
            if (caustic > 0.6f) c = mix(c, hex(0xd8fcff), 0.5f);
            else if (caustic > 0.3f) c = mix(c, hex(0x90e8f0), 0.25f);
            img.at(x, y) = c;
        }
    return img;
}

Image coral_wall() {
    Image img(T, T);
    bevel_block(
        img, {&pal::rose, &pal::violet},
        [](int x, int y) {
            float n = tile_noise(float(x) * 2, float(y) * 2, 64, 71);
            return (n - 0.5f) * 0.5f - 0.1f;
        },
        [](int x, int y) { return (tile_noise(float(x) * 3, float(y) * 3, 96, 72) - 0.5f) * 0.5f; });
    Painter p(img);
    Rng r(73);
    // Pores of the coral rock.
    for (int k = 0; k < 9; ++k) {
        // Seed 73 fixes nine pores on the top face (y 3 to 21), each with a highlight dot up and
        // to the left.
        float x = 4 + r.f() * 24, y = 3 + r.f() * 18;
        p.oval(x, y, 1.3f, 1.0f, pal::rose[1]);
        p.dot(x - 1, y - 1.5f, pal::rose[5]);
    }
    p.ellipse(25, 5, 3, 2, Mat(pal::teal).noline());
    return img;
}

Image coral_clump() {
    Image img(T, T);
    Painter p(img);
    p.ellipse(16, 24, 14, 6.5f, Mat(pal::sand).b(-0.3f));
    // Branching coral in orange with a couple of shells at its foot.
    auto branch = [&](float x0, float y0, float x1, float y1, float r) { p.capsule(x0, y0, x1, y1, r, r * 0.75f, Mat(pal::orange).b(0.1f)); };
    branch(16, 25, 16, 6, 3.2f);
    branch(16, 16, 8, 8, 2.4f);
    branch(16, 14, 25, 6, 2.4f);
    branch(10, 24, 5, 14, 2.4f);
    branch(22, 24, 27, 15, 2.4f);
    // Round tips at or near the branch ends.
    for (Pt t : {Pt{16, 5}, Pt{8, 7}, Pt{25, 5}, Pt{5, 13}, Pt{27, 14}}) p.circle(t.x, t.y, 2.4f, Mat(pal::orange).b(0.8f).noline());
    p.ellipse(8, 27, 4, 3, Mat(pal::pink).b(0.5f));
    p.line(6, 26, 8, 29, pal::pink[2]);
    p.line(8, 25, 9, 29, pal::pink[2]);
    p.ellipse(25, 27, 3.5f, 3, Mat(pal::white).b(-0.4f));
    outline(img);
    return img;
}

// ---- world 4: snowy mountain ----------------------------------------------

Image snow_floor(int f) {
    Image img(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // A 70/30 blend of two noise layers, both repeating every 32 px, then mixed 25% toward
            // a fixed colour.
            float n = tile_noise(float(x) * 1.5f, float(y) * 1.5f, 48, 81) * 0.7f + tile_noise(float(x) * 3, float(y) * 3, 96, 82) * 0.3f;
            img.at(x, y) = mix(shade(pal::ice, 0.3f + n * 0.2f, x, y), hex(0x8890b8), 0.25f);
        }
    // Sparkles: each glints in one of the four frames.
    Rng r(83);
    // Seed 83 keeps the eight positions and their `when` frames the same across frames; outside
    // its frame a sparkle is one pixel, in it a white pixel with a cross of four wrapped
    // neighbours.
    for (int k = 0; k < 8; ++k) {
        int x = r.i(T), y = r.i(T), when = r.i(4);
        img.at(x, y) = pal::ice[4];
        if (when == f) {
            img.at(x, y) = hex(0xffffff);
            img.at(wrap(x + 1), y) = pal::ice[5];
            img.at(wrap(x - 1), y) = pal::ice[5];
            img.at(x, wrap(y + 1)) = pal::ice[5];
            img.at(x, wrap(y - 1)) = pal::ice[5];
        }
    }
    return img;
}

Image icy_wall() {
    // A rock pillar under a thick snow cap: snow on top, bare rock showing
    // below its ragged edge, icicles hanging off the front.
    Image img(T, T);
    // Wavy lower edge of the snow cap, within 4 rows of row 15.
    auto cap_edge = [](int x) { return 15.0f + 2.5f * std::sin(x * 0.55f) + 1.5f * std::sin(x * 1.7f + 1); };
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = tile_noise(float(x) * 2, float(y) * 2, 64, 91) - 0.5f;
            float l;
            const Ramp* r;
            // Rows 0 to 23 form the top face, snow above cap_edge and rock below; rows 24 to 31
            // are the darker front.
            if (y < 24 && y < cap_edge(x)) {
                r = &pal::white;
                // The last two snow rows above the edge darken by 0.25 to shade the cap's rim.
                l = 0.66f + n * 0.2f - (y > cap_edge(x) - 2 ? 0.25f : 0.0f);
                if (x == 0 || y == 0) l += 0.25f;
                if (x == T - 1) l -= 0.25f;
            } else if (y < 24) {
                r = &pal::slate;
                l = 0.55f + n * 0.5f;
                if (x == 0) l += 0.2f;
                if (x == T - 1) l -= 0.3f;
            } else {
                r = &pal::slate;
                l = 0.25f + n * 0.4f - (y == T - 1 ? 0.25f : 0.0f);
            }
            img.at(x, y) = ramp_color(*r, l, x, y);
        }
    for (int x = 0; x < T; ++x) {
        img.at(x, 24) = pal::slate[0];
        int e = int(cap_edge(x));
        // Edge pixel only where the cap ends above the front face.
        if (e < 24) img.at(x, e) = pal::slate[1];
    }
    Painter p(img);
    for (int x = 3; x < 30; x += 5) {
        // Icicle length 3 to 6 from (x * 7) % 4: x 3 gives 4, x 8 gives 3, x 13 gives 6. The tip
        // takes the last ice colour and the second column stops 2 pixels short.
        int len = 3 + (x * 7) % 4;
        for (int j = 0; j < len; ++j) {
            p.dot(float(x), float(25 + j), j < len - 1 ? pal::ice[4] : pal::ice[5]);
            if (j < len - 2) p.dot(float(x + 1), float(25 + j), pal::ice[3]);
        }
    }
    return img;
}

Image snow_mound() {
    Image img(T, T);
    Painter p(img);
    p.rect(1.5f, 4, 29, 26, 8, Mat(pal::ice).rnd(7).b(0.3f));
    p.ellipse(11, 10, 8, 6, Mat(pal::white).noline().rnd(5).b(0.2f));
    p.ellipse(22, 13, 7, 5, Mat(pal::white).noline().rnd(4));
    p.ellipse(16, 21, 11, 6, Mat(pal::ice).noline().rnd(5).b(0.4f));
    p.oval(9, 8, 3, 1.5f, hex(0xffffff));
    p.dot(20, 10, hex(0xffffff));
    p.dot(14, 24, pal::ice[5]);
    outline(img);
    return img;
}

// ---- world 5: fortress -----------------------------------------------------

Image metal_floor(int f) {
    Image img(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // Two 16 px plates per tile in each direction; lx, ly are positions within a plate.
            int lx = x % 16, ly = y % 16;
            float l = 0.38f + (tile_noise(float(x) * 3, float(y) * 0.5f, 96, 101) - 0.5f) * 0.12f;
            // The first row and column of a plate form the dark seam, the second a lit bevel, the
            // last a shadow; e.g. x 16 is seam, x 17 bevel.
            if (lx == 0 || ly == 0) l = 0.1f;
            else if (lx == 1 || ly == 1) l += 0.18f;
            else if (lx == 15 || ly == 15) l -= 0.12f;
            img.at(x, y) = shade(pal::metal, l, x, y);
        }
    // Rivets in each plate's corners.
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 2; ++px)
            for (Pt r : {Pt{3, 3}, Pt{12, 3}, Pt{3, 12}, Pt{12, 12}}) {
                // Rivets 3 and 12 px into each plate; the lit pixel gets a shade pixel diagonally
                // down and right.
                int x = px * 16 + int(r.x), y = py * 16 + int(r.y);
                img.at(x, y) = pal::metal[5];
                img.at(x + 1, y + 1) = pal::metal[1];
            }
    // Status lights set into one plate: a running pattern.
    static const Rgba lit[3] = {hex(0x40ff80), hex(0xffd848), hex(0xff5050)};
    for (int k = 0; k < 3; ++k) {
        // Each light is on for two of four frames, one frame behind the last: frame 0 lights k 0
        // and 1, frame 1 only k 0, frame 2 only k 2, frame 3 k 1 and 2.
        bool on = ((f + k) % 4) < 2;
        int x = 20 + k * 3, y = 24;
        // Unlit lights keep a dimmed copy of their colour.
        img.at(x, y) = on ? lit[k] : scale_rgb(lit[k], 0.35f);
        img.at(x + 1, y) = on ? mix(lit[k], hex(0xffffff), 0.5f) : scale_rgb(lit[k], 0.3f);
        img.at(x, y + 1) = pal::metal[1];
        img.at(x + 1, y + 1) = pal::metal[1];
    }
    return img;
}

Image steel_wall(int f) {
    Image img(T, T);
    bevel_block(
        img, {&pal::metal, &pal::navy},
        [](int x, int y) {
            // A recessed plate outline, the rectangle x 4 to 27 by y 4 to 20, darkened by 0.3;
            // pixels with x + y below 12 get a small highlight.
            bool plate = (x == 4 || x == 27 || y == 4 || y == 20) && x >= 4 && x <= 27 && y >= 4 && y <= 20;
            return (plate ? -0.3f : 0.0f) + (x + y < 12 ? 0.08f : 0.0f);
        },
        [](int x, int) { return (x % 4 == 0) ? -0.2f : 0.05f; });
    // Corner rivets on the top face: a lit pixel with a shade pixel down and right.
    for (Pt r : {Pt{2, 2}, Pt{29, 2}, Pt{2, 21}, Pt{29, 21}}) {
        img.at(int(r.x), int(r.y)) = pal::metal[5];
        img.at(int(r.x) + 1, int(r.y) + 1) = pal::metal[1];
    }
    // A light slit on the front face with a scanning glow.
    for (int x = 6; x < 26; ++x) {
        // The glow centre moves 5 px per frame, x 8, 13, 18, 23; within 1 px it is brightest,
        // within 3 px dimmer, elsewhere dark. Row 28 lies on the front face.
        int d = std::abs(x - (8 + f * 5));
        img.at(x, 28) = d < 2 ? hex(0x80ffff) : (d < 4 ? hex(0x30a0c0) : hex(0x183048));
    }
    return img;
}

Image metal_crate() {
    Image img(T, T);
    Painter p(img);
    p.rect(1.5f, 2.5f, 29, 28, 2, Mat(pal::metal).rnd(2).b(-0.2f));
    p.rect(2, 23, 28, 7, 1, Mat(pal::navy).noline().b(0.2f));
    p.rect(5, 5.5f, 22, 15, 1, Mat(pal::slate).rnd(1.5f).b(0.3f));
    // Two crossing capsules form an X brace over the inset panel.
    p.capsule(6, 6.5f, 26, 19.5f, 1.3f, Mat(pal::metal).b(0.5f));
    p.capsule(26, 6.5f, 6, 19.5f, 1.3f, Mat(pal::metal).b(0.5f));
    // Alternating gold and dark 3 px blocks make a stripe band on the front.
    for (int x = 4; x < 28; x += 6) p.fillrect(float(x), 25, 3, 2, pal::gold[3]);
    for (int x = 7; x < 28; x += 6) p.fillrect(float(x), 25, 3, 2, pal::dark[1]);
    outline(img);
    return img;
}

// ---- battle arena --------------------------------------------------------

Image flagstone_floor(int) {
    Image img(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // Alternate 16 px stones of a checkerboard differ in base level and noise seed; the
            // frame is ignored, so all four floor frames match.
            bool alt = ((x / 16) + (y / 16)) % 2;
            int lx = x % 16, ly = y % 16;
            float l = (alt ? 0.42f : 0.52f) + (tile_noise(float(x) * 2, float(y) * 2, 64, alt ? 111u : 112u) - 0.5f) * 0.16f;
            // Grout on each stone's top and left lines, with a lit line just inside.
            if (lx == 0 || ly == 0) l -= 0.22f;
            else if (lx == 1 || ly == 1) l += 0.1f;
            img.at(x, y) = shade(pal::moss, l, x, y);
        }
    return img;
}

Image brick_wall() {
    Image img(T, T);
    bevel_block(
        img, {&pal::crimson, &pal::bark},
        [](int x, int y) {
            // Top bricks: 6 px courses, each other course shifted 6 px, bricks 12 px long; mortar
            // on each course's last row and each brick's column 11.
            int row = y / 6, off = (row % 2) * 6;
            bool mortar = y % 6 == 5 || (x + off) % 12 == 11;
            return (mortar ? -0.45f : -0.12f) + (tile_noise(float(x) * 2, float(y) * 2, 64, 121) - 0.5f) * 0.25f;
        },
        [](int x, int y) {
            // Front courses split at row 4, the lower one shifted 6 px.
            bool mortar = y == 4 || (x + (y > 4 ? 6 : 0)) % 12 == 11;
            return mortar ? -0.25f : 0.05f;
        });
    // Mortar lines in a pale grey so the brick pattern reads.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < T; ++x) {
            int row = y / 6, off = (row % 2) * 6;
            // Repaints top-face mortar in rows 0 to 23 in two alternating stone colours; column 0
            // and row 0 are skipped so the bevel highlight stays.
            if ((y % 6 == 5 || (x + off) % 12 == 11) && x > 0 && y > 0) img.at(x, y) = pal::stone[2 + (x + y) % 2];
        }
    return img;
}

Image wooden_crate() {
    Image img(T, T);
    Painter p(img);
    p.rect(1.5f, 2.5f, 29, 28, 2, Mat(pal::brown).rnd(2));
    p.rect(2, 23, 28, 7, 1, Mat(pal::bark).noline().b(0.1f));
    for (int y = 7; y < 22; y += 5) p.line(3, float(y), 28, float(y), pal::brown[2]);
    p.rect(4, 4.5f, 24, 3, 1, Mat(pal::brown).b(0.4f));
    p.rect(4, 18, 24, 3, 1, Mat(pal::brown).b(0.2f));
    // A diagonal brace between the battens, then nails at the batten ends and slats on the front
    // face.
    p.capsule(6, 8, 26, 17, 1.4f, Mat(pal::brown).b(0.5f));
    for (Pt n : {Pt{5, 5}, Pt{26, 5}, Pt{5, 19}, Pt{26, 19}}) p.dot(n.x, n.y, pal::metal[4]);
    for (int x = 5; x < 28; x += 4) p.line(float(x), 24, float(x), 28, pal::bark[1]);
    outline(img);
    return img;
}

// ---- assembling a set ----------------------------------------------------

struct TileSet {
    // Drawn once per sheet and reused for the burning frames.
    std::function<Image()> soft;
    // Called with frames 0 to 3; static walls sit in lambdas that ignore the frame.
    std::function<Image(int)> wall;
    std::function<Image(int)> floor;
    // Base seed for burning; stage k uses seed + k, so each set burns differently.
    uint32_t seed;
};

Image tileset(const TileSet& t) {
    Sheet s(T, T);
    // One soft block is drawn and shared by cell 0 and the three burning cells, so the flames sit
    // on the same block.
    Image soft = t.soft();
    s.put(0, soft);
    for (int k = 1; k <= 3; ++k) {
        // The floor shows through while the block burns, so the blaze is drawn on it here only for the sheet.
        s.put(k, burning(soft, k, t.seed + uint32_t(k)));
    }
    // Cells 4 to 7 hold wall frames and 8 to 11 floor frames; at four cells per row these are rows
    // 1 and 2.
    for (int f = 0; f < 4; ++f) s.put(4 + f, t.wall(f));
    for (int f = 0; f < 4; ++f) s.put(8 + f, t.floor(f));
    return s.img;
}

// Each set pairs a soft block, wall and floor with its own seed base, spaced 1000 apart.
const TileSet MEADOW{hay_bale, [](int) { return meadow_wall(); }, meadow_floor, 1000};
const TileSet VOLCANO{boulder, volcanic_wall, basalt_floor, 2000};
const TileSet SEA{coral_clump, [](int) { return coral_wall(); }, seabed_floor, 3000};
const TileSet SNOW{snow_mound, [](int) { return icy_wall(); }, snow_floor, 4000};
const TileSet FORTRESS{metal_crate, steel_wall, metal_floor, 5000};
const TileSet ARENA{wooden_crate, [](int) { return brick_wall(); }, flagstone_floor, 6000};

}  // namespace

void add_tiles(Pictures& out) {
    // The callback captures the set by reference, which stays valid because each set is a
    // namespace-scope constant; the sheet is built only when that callback runs.
    auto add = [&](const char* path, const TileSet& t) { out.push_back({path, T, T, false, [&t] { return tileset(t); }}); };
    add("img/map/world1.png", MEADOW);
    add("img/map/world2.png", VOLCANO);
    add("img/map/world3.png", SEA);
    add("img/map/world4.png", SNOW);
    add("img/map/world5.png", FORTRESS);
    // No stage uses world 6; it carries the meadow set so it is never blank.
    add("img/map/world6.png", MEADOW);
    add("img/map/battle1.png", ARENA);
}
