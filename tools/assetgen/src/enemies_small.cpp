// The small foes that fit their 32 x 32 tile.
#include <cmath>

#include "catalogue.h"
#include "fire_paint.h"
#include "sprite.h"

namespace {

// Tile size; every sheet here uses T x T frames.
constexpr int T = 32;
constexpr float TAU = 6.2831853f;

// Side views draw a darker back foot, with bias lowered by 0.6, and a front foot that swing
// against each other by 3 * walk_step. Front and back views put the feet at ±sep. The sign of the
// step picks the raised foot; at a step of 0 neither foot rises.
void feet(Painter& p, float cx, float y, int dir, int col, float sep, const Mat& m, float rx = 3.2f) {
    float st = walk_step(col);
    if (dir == LEFT || dir == RIGHT) {
        float s = dir == LEFT ? -1.0f : 1.0f;
        // The back foot is drawn first, so the front foot overlaps it.
        p.ellipse(cx - s * 2 + st * 3, y - (st > 0 ? 1 : 0), rx + 0.6f, 2.2f, Mat(m).b(m.bias - 0.6f));
        p.ellipse(cx + s * 1 - st * 3, y - (st < 0 ? 1 : 0), rx + 0.6f, 2.2f, m);
    } else {
        p.ellipse(cx - sep, y - (st > 0 ? 1.5f : 0), rx, 2.3f, m);
        p.ellipse(cx + sep, y - (st < 0 ? 1.5f : 0), rx, 2.3f, m);
    }
}

// ---- Marumaru and the Mach Marumaru ---------------------------------------

void marumaru(Painter& p, int dir, int col, bool mach) {
    float b = walk_bob(col);
    // Speed streaks are drawn for every facing except down. s is +1 facing left, so the streaks
    // trail to the right; facing up they are short vertical lines at x 9, 16 and 23 below the
    // body.
    if (mach && dir != DOWN) {
        // Speed streaks trailing behind.
        float s = dir == LEFT ? 1.0f : (dir == RIGHT ? -1.0f : 0.0f);
        for (int k = 0; k < 3; ++k) {
            if (dir == UP) p.line(9.0f + k * 7, 28, 9.0f + k * 7, 31, hex(0xffffff, 200));
            else p.line(16 + s * 12, 12.0f + k * 6, 16 + s * (16 - k % 2 * 2), 12.0f + k * 6, hex(0xffffff, 200));
        }
    }
    // Feet go down before the body, so the body covers their tops.
    feet(p, 16, 28.5f, dir, col, 6, Mat(pal::brown).b(0.2f));
    // The Mach version is cyan; the plain one is pink.
    const Ramp& body = mach ? pal::cyan : pal::pink;
    p.ellipse(16, 17 + b, 12.5f, 11.5f - b * 0.3f, Mat(body).sphere().glossy(1));
    if (dir == UP) {
        // Back view: no face, only a tuft on the crown and a mark low on the body.
        p.capsule(16, 6 + b, 18, 3 + b, 1.3f, Mat(body).b(-0.2f));
        p.oval(16, 22 + b, 4, 1.2f, body[2]);
    } else {
        face_eyes(p, 16, 15 + b, dir, 4.5f, 3.2f, 4.3f);
        if (dir == DOWN) p.oval(16, 22.5f + b, 2.5f, 1.2f, body[1]);
    }
    // Goggles for every facing but up; facing up, the branch at the end still draws the strap
    // across the back of the head.
    if (mach && dir != UP) {
        // Goggles over the eyes: a strap and two tinted lenses.
        p.fillrect(4.5f, 11 + b, 23, 2, pal::dark[2]);
        // The lenses slide 4 px toward the facing side, the same shift the eyes use.
        float off = dir == DOWN ? 0.0f : (dir == LEFT ? -4.0f : 4.0f);
        for (float s : {-1.0f, 1.0f}) {
            p.circle(16 + off + s * 4.5f, 14 + b, 3.6f, Mat(pal::metal).b(0.3f));
            p.circle(16 + off + s * 4.5f, 14 + b, 2.5f, Mat(pal::gold).sphere().a(0.8f).noline());
        }
    } else if (mach) {
        p.fillrect(4.5f, 11 + b, 23, 2, pal::dark[2]);
    }
}

// ---- Kokoko ---------------------------------------------------------------

void kokoko(Painter& p, int dir, int col) {
    float b = walk_bob(col), st = walk_step(col);
    bool side = dir == LEFT || dir == RIGHT;
    float s = dir == LEFT ? -1.0f : 1.0f;
    // Busy legs: thin orange sticks with three-toed feet.
    for (float k : {-1.0f, 1.0f}) {
        // Side views swing the legs against each other by 3 * walk_step; front and back views fix
        // them at x 12 and 20.
        float x = side ? 16 + k * st * 3 : 16 + k * 4;
        // The leg whose side matches the step's sign rises 1.5 px.
        float lift = (k * st > 0) ? 1.5f : 0.0f;
        p.capsule(x, 24, x, 29 - lift, 0.9f, Mat(pal::orange).b(0.2f));
        p.capsule(x - 2, 29.5f - lift, x + 2, 29.5f - lift, 0.8f, Mat(pal::orange).b(0.2f));
    }
    p.ellipse(16, 17 + b, 11, 9.5f, Mat(pal::yellow).sphere().glossy(0.8f));
    // The head and comb move 4 px toward the facing when seen from the side.
    p.circle(16 + (side ? s * 4 : 0), 10 + b, 6.5f, Mat(pal::yellow).sphere().b(0.3f));
    p.capsule(16 + (side ? s * 4 : 0), 4 + b, 17 + (side ? s * 3 : 0), 1.5f + b, 1.2f, Mat(pal::red).b(0.2f));
    // The back view shows only a darker back patch; the return skips wing, eye and beak.
    if (dir == UP) {
        p.ellipse(16, 21 + b, 5, 3, Mat(pal::yellow).b(-0.4f));
        return;
    }
    if (side) {
        // Side view: one wing, one eye and a beak pointing to the facing side.
        p.ellipse(16 - s * 2, 18 + b, 5, 4, Mat(pal::yellow).b(-0.3f));
        eye(p, 16 + s * 6, 9 + b, 2, 2.5f, s, 0);
        p.poly({{16 + s * 9.5f, 10 + b}, {16 + s * 14, 12 + b}, {16 + s * 9.5f, 13.5f + b}}, Mat(pal::orange).b(0.3f).rnd(0.5f));
    } else {
        // On odd columns the left wing drops 1 px and the right rises 1 px, a small flap.
        for (float k : {-1.0f, 1.0f}) p.ellipse(16 + k * 10, 18 + b - (col % 2) * k, 2.5f, 4, Mat(pal::yellow).b(-0.3f));
        eye(p, 13, 9 + b, 1.8f, 2.4f, 0, 0.3f);
        eye(p, 19, 9 + b, 1.8f, 2.4f, 0, 0.3f);
        p.poly({{14, 12 + b}, {18, 12 + b}, {16, 15.5f + b}}, Mat(pal::orange).b(0.3f).rnd(0.5f));
    }
}

// ---- Slime ----------------------------------------------------------------

void slime(Painter& p, int dir, int col) {
    // Per-column size: column 1 is wide and flat (13.5 x 8.5), column 3 narrow and tall (10.5 x
    // 12). col indexes these arrays, so it must be 0..3.
    static const float sx[4] = {12, 13.5f, 12, 10.5f};
    static const float sy[4] = {10, 8.5f, 10, 12};
    float rx = sx[col], ry = sy[col];
    // cy = 30 - ry keeps the slime's bottom on y 30 whatever its squash.
    float cy = 30 - ry;
    p.shape(
        [=](float x, float y) {
            float top = sd_ellipse(x, y, 16, cy, rx, ry);
            float base = sd_box(x, y, 16 - rx - 1, cy, 2 * rx + 2, ry, 2);
            // smin with radius 3 blends the dome into the box below the centre line, so the blob
            // widens into a base instead of closing as a full ellipse.
            return smin(top, base, 3);
        },
        16 - rx - 2, cy - ry, 16 + rx + 2, 30, Mat(pal::lime).rnd(5).glossy(1.2f));
    // Highlight at the upper left, scaled with the current size.
    p.oval(16 - rx * 0.45f, cy - ry * 0.45f, 2.5f, 1.3f, hex(0xf4ffb0));
    for (int k = 0; k < 3; ++k) p.disc(11.0f + k * 5, cy + ry * 0.3f + (k % 2), 0.9f, pal::lime[1]);
    // The face uses cy, so it rides up and down with the squash.
    if (dir != UP) face_eyes(p, 16, cy - 1, dir, 4, 2.2f, 3.2f);
}

// ---- Pakupaku -------------------------------------------------------------

void pakupaku(Painter& p, int dir, int col) {
    // Mouth opening per column: 0.1, 1, 0.5, 1, so frames 1 and 3 gape. The mouth height 1.5 +
    // open * 5.5 gives 2.05, 7, 4.25, 7.
    float open = (col == 1 || col == 3) ? 1.0f : (col == 2 ? 0.5f : 0.1f);
    float b = walk_bob(col);
    feet(p, 16, 29, dir, col, 6, Mat(pal::purple).b(-0.2f));
    p.ellipse(16, 16 + b, 13, 12, Mat(pal::purple).sphere().glossy(0.8f));
    if (dir == UP) {
        // Back view: three spikes on the crown, no mouth or face.
        for (int k = 0; k < 3; ++k) p.poly({{10.0f + k * 6, 7 + b}, {13.0f + k * 6, 2 + b}, {15.0f + k * 6, 8 + b}}, Mat(pal::purple).b(0.4f).rnd(0.5f));
        return;
    }
    bool side = dir != DOWN;
    float s = dir == LEFT ? -1.0f : 1.0f;
    // Side views move the mouth 5 px toward the facing and narrow it from 10 to 7.5.
    float mx = side ? 16 + s * 5 : 16, mw = side ? 7.5f : 10, mh = 1.5f + open * 5.5f;
    float my = 19 + b;
    p.ellipse(mx, my, mw, mh, Mat(pal::crimson).b(-0.8f).rnd(2));
    // The tongue appears only when open > 0.3, so never in frame 0.
    if (open > 0.3f) p.ellipse(mx, my + mh * 0.5f, mw * 0.6f, mh * 0.4f, Mat(pal::red).b(0.2f).noline());
    for (int k = -2; k <= 2; ++k) {
        // Five teeth each on the top and bottom lips, 0.36 * mw apart: facing down that is 3.6 px,
        // the outer teeth at ±7.2.
        float tx = mx + k * mw * 0.36f;
        p.poly({{tx - 1.5f, my - mh}, {tx + 1.5f, my - mh}, {tx, my - mh + 2.5f}}, Mat(pal::white).flat(5).noline());
        p.poly({{tx - 1.5f, my + mh}, {tx + 1.5f, my + mh}, {tx, my + mh - 2.5f}}, Mat(pal::white).flat(4).noline());
    }
    face_eyes(p, 16, 8.5f + b, dir, 5, 2.6f, 3);
}

// ---- Bombom and the Red Bombom ----------------------------------------------

void bombom(Painter& p, int dir, int col, bool red, bool lit) {
    // The lit version holds a fixed bob of 1 and plants both feet instead of walking.
    float b = lit ? 1.0f : walk_bob(col);
    const Ramp& body = red ? pal::red : pal::dark;
    float bias = red ? -0.3f : 0.1f;
    if (lit) {
        p.ellipse(9, 29, 3.8f, 2.3f, Mat(pal::orange).b(-0.2f));
        p.ellipse(23, 29, 3.8f, 2.3f, Mat(pal::orange).b(-0.2f));
    } else {
        feet(p, 16, 29, dir, col, 6, Mat(pal::orange).b(-0.2f));
    }
    p.ellipse(16, 18 + b, 11.5f, 11, Mat(body).sphere().b(bias).glossy(1.3f));
    p.rect(13, 5 + b, 6, 3.5f, 1, Mat(pal::metal).b(0.4f));
    p.capsule(16, 5 + b, 18.5f, 1.5f + b, 1, Mat(pal::brown).b(0.5f));
    // When lit, a spark with a bright cross sits on the fuse tip.
    if (lit) {
        p.disc(19.5f, 1.8f + b, 2.2f, hex(0xffa020));
        p.disc(19.5f, 1.8f + b, 1.2f, hex(0xfff4b0));
        p.line(19.5f, -1 + b, 19.5f, 4.6f + b, hex(0xffd848));
        p.line(16.7f, 1.8f + b, 22.3f, 1.8f + b, hex(0xffd848));
    }
    if (dir == UP) return;
    // Eyes shift 4 px toward the facing side.
    float off = dir == DOWN ? 0.0f : (dir == LEFT ? -4.0f : 4.0f);
    float ey = 17 + b;
    for (float s : {-1.0f, 1.0f}) {
        float x = 16 + off + s * 4;
        // Side views pull the far eye in to 1.5 px behind off: facing right the near eye is at x
        // 24 and the far one at 18.5 instead of 16, like a turned head.
        if (dir != DOWN && s * (dir == LEFT ? -1 : 1) < 0) x = 16 + off - (dir == LEFT ? -1 : 1) * 1.5f;
        p.oval(x, ey, 2.4f, 3, hex(0xffffff));
        // Pupils lean 0.8 px (off * 0.2) toward the facing.
        p.oval(x + off * 0.2f, ey + 0.5f, 1.3f, 1.9f, hex(0x1c1a2a));
        if (red || lit) {
            // Angry brows.
            p.line(x - s * 2.5f, ey - 4.5f, x + s * 1.5f, ey - 2.8f, hex(0x1c1a2a));
        }
    }
    // Lit bombs get an open mouth; otherwise only the down view draws a straight mouth.
    if (lit) p.oval(16 + off, 24 + b, 2.5f, 1.5f, hex(0x1c1a2a));
    else if (dir == DOWN) p.line(14, 24 + b, 18, 24 + b, red ? pal::red[0] : pal::dark[5]);
}

// ---- Kurageru -------------------------------------------------------------

void kurageru(Painter& p, int dir, int col, bool charged) {
    // Bell and tentacles bob together: drift is 0, +1.5, about 0 and -1.5 over columns 0..3.
    float drift = std::sin(col * TAU / 4) * 1.5f;
    float wave = col * TAU / 4;
    // Trailing tentacles, then the bell.
    for (int k = 0; k < 5; ++k) {
        float x = 8 + k * 4;
        for (int j = 0; j < 4; ++j) {
            float y0 = 17 + drift + j * 3, y1 = y0 + 3;
            float w0 = std::sin(wave + j * 1.1f + k) * 1.2f, w1 = std::sin(wave + (j + 1) * 1.1f + k) * 1.2f;
            p.capsule(x + w0, y0, x + w1, y1, 0.9f, Mat(charged ? pal::yellow : pal::violet).b(0.5f).noline());
        }
    }
    Mat bell = Mat(charged ? pal::cyan : pal::purple).rnd(5).glossy(1).b(charged ? 0.8f : 0.3f);
    // The max with y - (19 + drift) cuts the ellipse flat at the bell's rim.
    p.shape([=](float x, float y) { return std::max(sd_ellipse(x, y, 16, 14 + drift, 12, 10), y - (19 + drift)); }, 4, 4 + drift, 28,
            19 + drift, bell);
    p.oval(11, 9 + drift, 3, 1.5f, hex(0xffffff, 220));
    if (dir != UP) face_eyes(p, 16, 14 + drift, dir, 3.5f, 1.8f, 2.4f);
    if (charged) {
        // Arcs crackling around the body, different in each frame.
        Rng r(uint64_t(900 + col));
        for (int k = 0; k < 4; ++k) {
            // Each arc starts on an ellipse of radii 13 x 12 around (16, 15) and runs in two
            // jagged segments.
            float a = r.f() * TAU, x = 16 + std::cos(a) * 13, y = 15 + std::sin(a) * 12;
            float x1 = x + (r.f() - 0.5f) * 6, y1 = y + (r.f() - 0.5f) * 6;
            p.line(x, y, x1, y1, hex(0xfff4b0));
            p.line(x1, y1, x1 + (r.f() - 0.5f) * 5, y1 + (r.f() - 0.5f) * 5, hex(0xffd848));
        }
    }
}

// ---- Rabirabi -------------------------------------------------------------

void rabirabi(Painter& p, int dir, int col) {
    // Hop cycle: 0 sit, 1 airborne, 2 sit, 3 crouch.
    static const float lift[4] = {0, 3, 0, -1.5f};
    // Per-column stretch: airborne (column 1) makes the body narrower and taller, crouch (column
    // 3) wider and flatter. lift raises the whole bunny 3 px in column 1 and lowers it 1.5 px in
    // column 3.
    static const float squash[4] = {0, -1.5f, 0, 1.5f};
    float y = -lift[col], sq = squash[col];
    bool side = dir == LEFT || dir == RIGHT;
    float s = dir == LEFT ? -1.0f : 1.0f;
    // A shadow is drawn on the ground only while airborne.
    if (col == 1) p.ellipse(16, 30, 7, 1.8f, Mat(pal::slate).flat(2).noline().a(0.6f));
    p.ellipse(16, 22 + y + sq * 0.5f, 10 + sq * 0.5f, 8 - sq * 0.4f, Mat(pal::white).sphere().b(0.2f));
    // The head moves 5 px toward the facing side in side views.
    float hx = side ? 16 + s * 5 : 16, hy = 14 + y + sq;
    for (float k : {-1.0f, 1.0f}) {
        float ex = hx + k * (side ? 1.5f : 3.5f) - (side ? s * 2 : 0);
        float tip = col == 1 ? -4.5f : 0.0f;
        // Airborne, the ear tips rise 0.9 px (tip * 0.2). The left ear (k < 0) is drawn lighter,
        // and the pink inner ear is skipped when facing up.
        p.capsule(ex, hy - 4, ex + k * 1.5f - (side ? s * 2 : 0), hy - 10.5f + tip * 0.2f, 2.2f, 1.6f, Mat(pal::white).b(k < 0 ? 0.3f : 0));
        if (dir != UP) p.capsule(ex, hy - 5, ex + k * 1.3f - (side ? s * 2 : 0), hy - 9.5f, 0.8f, Mat(pal::pink).flat(3).noline());
    }
    p.circle(hx, hy, 6.8f, Mat(pal::white).sphere().b(0.3f));
    if (dir == UP) {
        // Back view: just the round tail, no face.
        p.circle(16, 28 + y, 2.5f, Mat(pal::white).b(0.6f));
        return;
    }
    if (side) {
        eye(p, hx + s * 3, hy - 1, 1.6f, 2.2f, s, 0, hex(0xb8283a));
        p.dot(hx + s * 6, hy + 1.5f, pal::pink[2]);
    } else {
        eye(p, hx - 2.8f, hy - 1, 1.6f, 2.2f, 0, 0.3f, hex(0xb8283a));
        eye(p, hx + 2.8f, hy - 1, 1.6f, 2.2f, 0, 0.3f, hex(0xb8283a));
        p.dot(hx - 0.5f, hy + 2, pal::pink[2]);
        p.oval(12, 29 + y, 2.5f, 1.5f, pal::white[4]);
        p.oval(20, 29 + y, 2.5f, 1.5f, pal::white[4]);
    }
}

// ---- Ghost ----------------------------------------------------------------

void ghost_body(Painter& p, int dir, int col, float alpha) {
    // Bob and hem ripple share one quarter-turn phase per column.
    float b = std::sin(col * TAU / 4) * 1.5f;
    float ph = col * TAU / 4;
    Mat m = Mat(pal::white).rnd(5).b(0.2f).a(alpha);
    // A translucent ghost also gets noline(), so no outline is drawn around it.
    if (alpha < 1) m.noline();
    p.shape(
        [=](float x, float y) {
            float head = sd_ellipse(x, y, 16, 13 + b, 11, 10);
            float skirt = sd_box(x, y, 5, 13 + b, 22, 12, 1);
            float hem = y - (25 + b + std::sin(x * 0.9f + ph) * 2.2f);
            // The head is merged with a skirt box, and the max with the hem cuts the bottom into a
            // wave of amplitude 2.2 px that shifts each frame.
            return std::max(smin(head, skirt, 2), hem);
        },
        4, 2 + b, 28, 29 + b, m);
    // No face facing up or while translucent.
    if (dir == UP || alpha < 1) return;
    // s is 0 facing down, which puts the eyes at x 12 and 20.
    float s = dir == LEFT ? -1.0f : (dir == RIGHT ? 1.0f : 0.0f);
    for (float k : {-1.0f, 1.0f}) p.oval(16 + s * 4 + k * 4, 12 + b, 2, 3, hex(0x2e2c44));
    p.oval(16 + s * 5, 19 + b, 2.5f, 2, hex(0x2e2c44));
    // The arm trails opposite the facing: from x 9 to 5 facing right, 23 to 27 facing left. Facing
    // down, the (s == 0) terms put it at 8 to 5 on the left.
    p.capsule(16 - s * 7 - 8 * (s == 0), 18 + b, 16 - s * 11 - 11 * (s == 0), 21 + b, 1.8f, Mat(pal::white).b(-0.1f));
}

void ghost_fade(Painter& p, int f) {
    // Frames 0..3 shimmer; any later frame shows only motes. ghost_ex draws frames 0..4.
    if (f < 4) {
        // Fading shimmer: the outline breaks up into fewer and fainter pixels.
        Image tmp(T, T);
        // The ghost is drawn and outlined on a scratch image first, so the copy below can drop
        // pixels of both body and outline.
        Painter q(tmp);
        ghost_body(q, DOWN, f, 1);
        outline(tmp);
        // keep falls 0.7, 0.55, 0.4, 0.25 across frames 0..3.
        float keep = 0.7f - f * 0.15f;
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                Rgba c = tmp.at(x, y);
                if (!c.a) continue;
                // A pixel survives if its hash is within keep, or if it lies on the lattice where
                // (x + y + f) % 3 == 0, so some of the shape stays in every frame.
                if (hash01(x, y, uint32_t(f) + 5) > keep && !((x + y + f) % 3 == 0)) continue;
                c = mix(c, hex(0xe0f0ff), 0.4f);
                // Surviving pixels are tinted 40% toward pale blue, with alpha 150, 120, 90, 60
                // across the frames.
                c.a = uint8_t(150 - f * 30);
                p.img.at(x, y) = c;
            }
    } else {
        // Almost gone: a few motes.
        Rng r(77);
        // Seven motes seeded with 77, alpha rising from 110 to 170.
        for (int k = 0; k < 7; ++k) p.dot(8 + r.f() * 16, 6 + r.f() * 20, hex(0xe0f0ff, 110 + k * 10));
    }
}

// ---- Pikorobo -------------------------------------------------------------

void pikorobo(Painter& p, int dir, int col) {
    float b = walk_bob(col);
    bool side = dir == LEFT || dir == RIGHT;
    float s = dir == LEFT ? -1.0f : 1.0f;
    feet(p, 16, 29, dir, col, 6, Mat(pal::slate).b(0.2f));
    p.rect(6, 14 + b, 20, 13, 3, Mat(pal::metal).b(0.5f));
    p.rect(7, 4 + b, 18, 12, 3, Mat(pal::metal).b(0.8f));
    p.capsule(16, 4 + b, 16, 0.8f + b, 0.7f, Mat(pal::metal).b(0.2f));
    // The antenna light is lit on even columns and dim on odd ones.
    bool blink = col % 2 == 0;
    p.disc(16, 1.5f + b, 1.8f, blink ? hex(0xff5050) : hex(0x802020));
    if (blink) p.dot(15.5f, 0.8f + b, hex(0xffd0d0));
    if (dir == UP) {
        p.rect(11, 17 + b, 10, 6, 1, Mat(pal::slate).b(0));
        return;
    }
    float vx = side ? 16 + s * 3 : 16;
    p.rect(vx - 7, 7 + b, 14, 6, 2, Mat(pal::dark).flat(1));
    for (float k : {-1.0f, 1.0f}) {
        // In side views only the lamp on the facing side is drawn.
        if (side && k == -s) continue;
        p.rect(vx + k * 3.5f - 1.5f, 8.5f + b, 3, 3, 0.5f, Mat(pal::cyan).flat(4).noline());
    }
    if (!side) {
        p.rect(10, 17 + b, 12, 7, 1, Mat(pal::slate).b(-0.2f));
        // One of the three chest lights is lit, and which one moves along as col grows.
        for (int k = 0; k < 3; ++k) p.dot(12.0f + k * 3.5f, 20 + b, (k + col) % 3 == 0 ? hex(0x40ff80) : hex(0x205030));
        p.capsule(5, 17 + b, 4, 23 + b, 1.5f, Mat(pal::metal).b(0.2f));
        p.capsule(27, 17 + b, 28, 23 + b, 1.5f, Mat(pal::metal).b(0));
    } else {
        // Side view: one arm swings with the walk step.
        p.capsule(16 - s * 1, 17 + b, 16 + s * 3 * walk_step(col), 23 + b, 1.5f, Mat(pal::metal).b(0.1f));
    }
}

// ---- Surusuru: a slippery shadow eel ----------------------------------------

void surusuru(Painter& p, int dir, int col) {
    float ph = col * TAU / 4;
    // Body as a wriggling chain of discs along the facing, head first.
    float dx = dir == LEFT ? -1.0f : (dir == RIGHT ? 1.0f : 0.0f), dy = dir == UP ? -1.0f : (dir == DOWN ? 1.0f : 0.0f);
    // Segments go from tail (k = 5) to head (k = 0), so the head is painted last, on top.
    for (int k = 5; k >= 0; --k) {
        float t = k * 3.2f;
        float w = std::sin(ph + k * 1.2f) * 2.5f;
        // Segment k sits k * 3.2 - 8 px behind the centre along the facing: the head 8 px ahead,
        // the tail 8 px behind. w is a wiggle of up to 2.5 px across the body.
        float x = 16 - dx * (t - 8) + dy * w, y = 17 - dy * (t - 8) + dx * w;
        float r = 6.5f - k * 0.8f;
        // Radii shrink from 6.5 at the head to 2.5 at the tail; the head is lighter and each later
        // segment a little darker.
        p.circle(x, y, r, Mat(pal::violet).sphere().b(k == 0 ? 0.3f : -0.2f * k * 0.3f).glossy(0.8f));
    }
    float hx = 16 + dx * 8, hy = 17 + dy * 8;
    // A tapered spine sticks out behind and to the side of the head.
    p.capsule(hx - dy * 5 - dx * 3, hy - dx * 5 - dy * 3, hx - dy * 8 - dx * 6, hy - dx * 8 - dy * 6, 1.2f, 0.4f, Mat(pal::purple).b(0.6f));
    if (dir == UP) return;
    if (dir == DOWN) {
        eye(p, hx - 2.8f, hy, 1.7f, 2, 0, 0.4f, hex(0xff3070));
        eye(p, hx + 2.8f, hy, 1.7f, 2, 0, 0.4f, hex(0xff3070));
    } else {
        eye(p, hx + dx * 2, hy - 1.5f, 1.8f, 2, dx, 0, hex(0xff3070));
    }
}

// ---- Volcano vent and the trap ball ----------------------------------------

void volcano(Painter& p, int dir, int col) {
    // A squat cone around a molten mouth, the mouth facing `dir`.
    float dx = dir == LEFT ? -1.0f : (dir == RIGHT ? 1.0f : 0.0f), dy = dir == UP ? -1.0f : (dir == DOWN ? 1.0f : 0.0f);
    p.ellipse(16, 18, 14, 12, Mat(pal::bark).rnd(7).b(-0.2f));
    p.ellipse(16 + dx * 3, 17 + dy * 3, 9, 7.5f, Mat(pal::bark).rnd(3).b(0.4f).noline());
    float mx = 16 + dx * 5, my = 16.5f + dy * 5;
    p.ellipse(mx, my, 5.5f, 4.5f, Mat(pal::dark).flat(1));
    // bubble pulses with the column and brightens the lava by up to 0.3 and lifts the glint.
    float bubble = std::sin(col * TAU / 4);
    p.ellipse(mx, my + 0.5f, 4.2f, 3.3f, Mat(pal::lava).b(0.4f + bubble * 0.3f).noline().rnd(2));
    p.disc(mx - 1.5f + col % 2 * 2, my - 0.5f - bubble, 1.2f + (col == 1) * 0.6f, pal::lava[5]);
    // Rivulets of lava running down the cone toward the mouth side.
    p.line(mx + dy * 4, my + dx * 4, mx + dy * 7 + dx * 4, my + dx * 7 + dy * 4, pal::lava[3]);
    // The second rivulet alternates between two lava shades on odd and even columns.
    p.line(mx - dy * 4, my - dx * 4, mx - dy * 6 + dx * 5, my - dx * 6 + dy * 5, pal::lava[2 + (col % 2)]);
}

void trapball(Painter& p, int dir, int col) {
    // A band of hazard blocks runs around the ball along its rolling
    // direction; the blocks travel along the band as it rolls.
    bool vertical = dir == UP || dir == DOWN;
    // sgn makes the blocks travel the other way when rolling up or left.
    float sgn = (dir == UP || dir == LEFT) ? -1.0f : 1.0f;
    p.ellipse(16, 29.5f, 10, 2, Mat(pal::dark).flat(1).noline().a(0.6f));
    p.circle(16, 16, 13, Mat(pal::metal).sphere().b(-0.4f).glossy(1.2f));
    if (vertical) p.rect(12.5f, 3.5f, 7, 25, 3.5f, Mat(pal::dark).b(0.2f).rnd(2));
    else p.rect(3.5f, 12.5f, 25, 7, 3.5f, Mat(pal::dark).b(0.2f).rnd(2));
    for (int j = 0; j < 8; ++j) {
        // Eight slots around the band, turned 1/16 turn per column. Only even slots are drawn, a
        // quarter turn apart, so four columns move them exactly one drawn slot and the cycle
        // loops.
        float th = j * TAU / 8 + sgn * col * TAU / 16;
        float c = std::cos(th);
        // Only slots facing the viewer (cos ≥ 0.15) are drawn; each block's length, 2 * 2.6 * cos,
        // shortens toward the sides of the ball.
        if (c < 0.15f || j % 2) continue;
        float at = 16 + std::sin(th) * 11, half = 2.6f * c;
        if (vertical) p.rect(13.5f, at - half, 5, 2 * half, 0.5f, Mat(pal::gold).b(0.3f).noline());
        else p.rect(at - half, 13.5f, 2 * half, 5, 0.5f, Mat(pal::gold).b(0.3f).noline());
    }
    p.circle(16, 16, 4.6f, Mat(pal::dark).flat(1));
    p.circle(16, 16, 3.4f, Mat(pal::lava).sphere().b(0.6f + 0.3f * float(col % 2)).noline());
    p.oval(9.5f, 9, 2.6f, 1.8f, hex(0xffffff, 200));
}

// ---- Never-drawn controller placeholders -------------------------------------

void log_stack(Painter& p) {
    // Three logs stacked at y 26, 19 and 12, each with a ringed cut end at x 28.
    for (int k = 0; k < 3; ++k) {
        float y = 26 - k * 7;
        p.capsule(4, y, 28, y, 3.6f, Mat(pal::bark).b(0.2f));
        p.circle(28, y, 3.6f, Mat(pal::sand).b(0.2f));
        p.circle(28, y, 1.5f, Mat(pal::brown).flat(2).noline());
    }
}

void snow_cornice(Painter& p) {
    p.ellipse(16, 18, 14, 9, Mat(pal::white).rnd(6).b(0.3f));
    p.ellipse(10, 14, 6, 4, Mat(pal::white).rnd(4).b(0.6f).noline());
    // Icicles hang at x 6, 11, 16, 21 and 26.
    for (int x = 6; x < 28; x += 5) p.capsule(float(x), 25, float(x), 29, 1, 0.4f, Mat(pal::ice).b(0.4f));
}

void sprouting_block(Painter& p) {
    p.rect(4, 14, 24, 16, 3, Mat(pal::brown).b(0.1f));
    p.capsule(16, 14, 16, 6, 1, Mat(pal::green).b(0.2f));
    p.ellipse(12, 6, 4, 2.2f, Mat(pal::green).b(0.5f));
    p.ellipse(20, 5, 4, 2.2f, Mat(pal::green).b(0.3f));
}

// Wrapper for walkers whose draw function takes exactly (painter, dir, col).
Image sheet_dir(void (*fn)(Painter&, int, int)) { return dir_sheet(T, T, fn); }

// Volcano rows are fixed facings, not walking directions: every row is drawn.
Image volcano_sheet() {
    // Row f / 4 is passed as the facing and column f % 4 as the frame, so all 16 frames are drawn.
    return frame_sheet(T, T, [](Painter& p, int f) { volcano(p, f / 4, f % 4); });
}

Image trapball_sheet() {
    return frame_sheet(T, T, [](Painter& p, int f) { trapball(p, f / 4, f % 4); });
}

Image first_frame_only(const std::function<void(Painter&)>& fn) {
    // Only frame 0 is drawn; the lambda holds fn by reference, which holds for as long as
    // frame_sheet runs.
    return frame_sheet(T, T, [&fn](Painter& p, int) { fn(p); }, [](int f) { return f == 0; });
}

}  // namespace

void add_enemies_small(Pictures& out) {
    auto add = [&](const char* name, std::function<Image()> fn) {
        // Every enemy goes under img/enemy/ as a T x T frame sheet.
        out.push_back({std::string("img/enemy/") + name + ".png", T, T, false, std::move(fn)});
    };
    add("marumaru", [] { return dir_sheet(T, T, [](Painter& p, int d, int c) { marumaru(p, d, c, false); }); });
    add("mach_marumaru", [] { return dir_sheet(T, T, [](Painter& p, int d, int c) { marumaru(p, d, c, true); }); });
    add("kokoko", [] { return sheet_dir(kokoko); });
    add("slime", [] { return sheet_dir(slime); });
    add("pakupaku", [] { return sheet_dir(pakupaku); });
    add("bombom", [] { return dir_sheet(T, T, [](Painter& p, int d, int c) { bombom(p, d, c, false, false); }); });
    // The lit _ex variants are a single frame facing down.
    add("bombom_ex", [] { return first_frame_only([](Painter& p) { bombom(p, DOWN, 0, false, true); }); });
    add("redbombom", [] { return dir_sheet(T, T, [](Painter& p, int d, int c) { bombom(p, d, c, true, false); }); });
    add("redbombom_ex", [] { return first_frame_only([](Painter& p) { bombom(p, DOWN, 0, true, true); }); });
    add("kurageru", [] { return dir_sheet(T, T, [](Painter& p, int d, int c) { kurageru(p, d, c, false); }); });
    add("kurageru_ex", [] {
        // The charged jellyfish fills frames 0..3, facing down.
        return frame_sheet(T, T, [](Painter& p, int f) { kurageru(p, DOWN, f, true); }, [](int f) { return f < 4; });
    });
    add("rabirabi", [] { return sheet_dir(rabirabi); });
    add("ghost", [] { return dir_sheet(T, T, [](Painter& p, int d, int c) { ghost_body(p, d, c, 1); }); });
    // Outlining is off because ghost_fade outlines its scratch image itself before thinning it.
    add("ghost_ex", [] { return frame_sheet(T, T, ghost_fade, [](int f) { return f < 5; }, false); });
    add("pikorobo", [] { return sheet_dir(pikorobo); });
    add("surusuru", [] { return sheet_dir(surusuru); });
    add("volcano", volcano_sheet);
    add("trapball", trapball_sheet);
    add("log", [] { return first_frame_only(log_stack); });
    add("snowslide", [] { return first_frame_only(snow_cornice); });
    add("resur_block", [] { return first_frame_only(sprouting_block); });
}
