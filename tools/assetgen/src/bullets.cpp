// Projectiles. Only row 0 of a projectile sheet is used; rotated shots are
// drawn pointing right.
#include <cmath>

#include "catalogue.h"
#include "fire_paint.h"
#include "sprite.h"

namespace {

// Full turn in radians; angles below are written as fractions of it.
constexpr float TAU = 6.2831853f;

// The predicate hands fn only frame indices below frames, so with 1 to 4 frames only the first row
// of the sheet gets a picture; the rest stay empty. outlined is passed through as given.
Image row0(int fw, int fh, int frames, const std::function<void(Painter&, int)>& fn, bool outlined = true) {
    return frame_sheet(fw, fh, fn, [frames](int f) { return f < frames; }, outlined);
}

void dengeki(Painter& p, int) {
    // A crackling ball of lightning with forks trailing behind it.
    p.circle(18, 16, 6, Mat(pal::yellow).sphere().b(0.8f).noline());
    p.disc(18, 16, 3.2f, hex(0xffffff));
    Rng r(51);
    for (int k = 0; k < 5; ++k) {
        // Forks fan out in eighth-turn steps from a quarter turn: k = 0..4 gives 90, 135, 180, 225
        // and 270 degrees, which covers below, behind and above a ball that points right.
        float a = TAU * 0.25f + k * TAU * 0.125f;
        float x = 18, y = 16;
        for (int j = 0; j < 3; ++j) {
            // The fixed -1.5 pulls every segment leftward, so all forks trail behind the ball; the
            // vertical step gets up to ±2 px of random jitter.
            float nx = x + std::cos(a) * 4 - 1.5f, ny = y + std::sin(a) * 3 + (r.f() - 0.5f) * 4;
            // The first segment of each fork is white and the outer two are pale yellow, so the
            // forks fade as they leave the ball.
            p.line(x, y, nx, ny, j == 0 ? hex(0xffffff) : hex(0xfff070));
            x = nx;
            y = ny;
        }
    }
    // Two short streaks ahead of the ball at x 24..28 spread apart as they go forward.
    p.line(24, 16, 28, 14, hex(0xfff4b0));
    p.line(24, 17, 28, 19, hex(0xfff4b0));
}

void yari(Painter& p, int) {
    // The merman's spear, flying right, centred in its 48 x 48 frame.
    p.capsule(6, 24, 36, 24, 1.1f, Mat(pal::bark).b(0.4f));
    // Spearhead with its tip at x 44, drawn after the shaft so it covers the shaft's end at x 36.
    p.poly({{44, 24}, {35, 20.5f}, {37, 24}, {35, 27.5f}}, Mat(pal::metal).b(0.8f).rnd(0.5f).glossy(1));
    p.rect(33, 22.5f, 3, 3, 0.5f, Mat(pal::gold).b(0.2f));
    // Tassel at the back end of the shaft.
    p.poly({{4, 24}, {9, 21}, {10, 24}, {9, 27}}, Mat(pal::red).b(0.2f).rnd(0.5f));
}

void energy_shot(Painter& p, int f) {
    // The radius alternates 9, 10, 9, 10 over the four frames, so the shot pulses.
    float r = 9 + (f % 2);
    // Translucent trail at 60% opacity behind the head at x 23.
    p.capsule(6, 19, 22, 19, 3, 6, Mat(pal::pink).b(0.6f).noline().a(0.6f));
    p.circle(23, 19, r, Mat(pal::pink).sphere().b(0.6f).glossy(1));
    p.disc(24, 18, r * 0.45f, hex(0xffffff));
}

void snowball(Painter& p, int f) {
    // Frosty trail behind a tumbling snowball (30 x 30, pointing right).
    for (int k = 0; k < 4; ++k) p.circle(8.0f - k * 2, 15 + (k % 2 ? 1.5f : -1.5f), 2.2f - k * 0.4f, Mat(pal::ice).b(0.6f).noline().a(0.7f));
    p.circle(18, 15, 8, Mat(pal::white).sphere().b(0.3f));
    // a advances a quarter turn per frame, so the three ice spots, a third of a turn apart, come
    // back to their starting places after four frames.
    float a = f * TAU / 4;
    for (int k = 0; k < 3; ++k) {
        float b = a + k * TAU / 3;
        p.oval(18 + std::cos(b) * 4.5f, 15 + std::sin(b) * 4.5f, 1.4f, 1.1f, pal::ice[3]);
    }
}

void fireball(Painter& p, int) {
    // fire_blob lays down the body; the loop below then paints a hotter core over it.
    fire_blob(p.img, 13, 16, 11, 5.5f, 0.75f, 811);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Offsets are divided by 8, so d = 1 at 8 px from (20, 16); heat is then 1.15 - d plus
            // ±0.15 noise, about 1.15 at the centre and about 0.15 at the edge.
            float dx = (x + 0.5f - 20) / 8, dy = (y + 0.5f - 16) / 8;
            float d = std::sqrt(dx * dx + dy * dy);
            float heat = 1.15f - d + (tile_noise(float(x) * 2, float(y) * 2, 64, 812) - 0.5f) * 0.3f;
            Rgba c = fire_color(heat, x, y);
            // Only pixels where fire_color gives some alpha replace what is there, so the blob
            // shows outside the core.
            if (c.a) p.img.at(x, y) = c;
        }
    p.circle(21, 16, 4.5f, Mat(pal::lava).sphere().b(0.8f).noline());
}

void tornado(Painter& p, int f) {
    // A funnel seen slightly from above: stacked rings that widen upward, twisting per frame.
    float ph = f * TAU / 4;
    for (int k = 0; k < 7; ++k) {
        // Seven rings: t runs 0 at the bottom (y 34) to 1 at the top (y 34 - 6 * 4.3 ≈ 8.2), and
        // the width grows from 3 to 15.
        float t = k / 6.0f;
        float y = 34 - k * 4.3f;
        float w = 3 + t * 12;
        // Sway is up to 2.5 px at the bottom and 1.25 px at the top; the k * 0.9 phase step twists
        // the column.
        float x = 20 + std::sin(ph + k * 0.9f) * 2.5f * (1 - t * 0.5f);
        p.ellipse(x, y, w, 2.6f + t, Mat(pal::ice).b(0.1f + t * 0.4f).rnd(1.5f));
        // A white streak sits at 0.7 of the ring's width and circles at twice the frame phase.
        float sx = x + std::cos(ph * 2 + k) * w * 0.7f;
        p.line(sx - 2, y, sx + 2, y - 0.5f, hex(0xffffff));
    }
    // Two sand specks drift in opposite directions: x = 8, 11, 14, 17 and 30, 28, 26, 24 over the
    // four frames.
    p.dot(8 + f * 3, 30, pal::sand[3]);
    p.dot(30 - f * 2, 26, pal::sand[3]);
}

void log_band(Painter& p, int f) {
    // A trunk lying across five tiles; the bark pattern scrolls as it rolls down.
    Image& img = p.img;
    for (int y = 3; y < 29; ++y)
        for (int x = 6; x < 154; ++x) {
            // v runs from -1 at y 3 to about 1 at y 28, so level is 0.85 at the top, 0.75 at the
            // middle and -0.15 at the bottom: the trunk is lit from above.
            float v = (y - 16) / 13.0f;
            float level = 0.75f - v * 0.5f - v * v * 0.4f;
            // Grooves repeat every 13 px and move 6.5 px, half a period, per frame, so frames 0
            // and 2 share groove positions, as do 1 and 3.
            float groove = std::sin((y * 1.0f + f * 6.5f) * TAU / 13) * 0.5f + 0.5f;
            // The noise also moves 13 px per frame, so the bark grain differs in every frame even
            // where the grooves match.
            float n = tile_noise(float(x) * 0.7f, float(y) * 2 + f * 13.0f, 4096, 881);
            level -= groove * 0.25f + n * 0.15f;
            img.at(x, y) = ramp_color(pal::bark, level, x, y);
        }
    // Cut ends showing the rings.
    for (float ex : {6.0f, 154.0f}) {
        // Each cut end stacks three ellipses: a sand rim, a darker inner face and a brown core.
        // The right end at x 154 reaches x 159, the last column of the 160-wide frame.
        p.ellipse(ex, 16, 5, 13, Mat(pal::sand).b(0.1f).rnd(3));
        p.ellipse(ex, 16, 3, 8, Mat(pal::sand).b(-0.5f).noline().rnd(2));
        p.ellipse(ex, 16, 1.2f, 3, Mat(pal::brown).flat(2).noline());
    }
    // A knot that travels around the trunk.
    float ky = 16 + std::sin(f * TAU / 4) * 9;
    // The knot only shows while cos > -0.2, on the near side of the trunk: frame 0 at y 16, frame
    // 1 at y 25, hidden in frame 2, frame 3 at y 7.
    if (std::cos(f * TAU / 4) > -0.2f) p.ellipse(60, ky, 4, 2, Mat(pal::bark).b(-0.5f));
}

void avalanche(Painter& p, int f) {
    // Snow mass 224 wide; the lumpy rolling front is the bottom 15 px that shows most.
    Image& img = p.img;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 224; ++x) {
            // lump is the bottom edge of the snow in each column, about 25 ± 4.5; pixels below it
            // are skipped.
            float lump = 25 + std::sin(x * 0.21f + f * 1.6f) * 2.5f + std::sin(x * 0.07f - f * 0.8f) * 2;
            if (y > lump) continue;
            // The top six rows thin out: a pixel stays only if its hash is at most softness +
            // 0.15, so row 0 keeps only pixels whose hash is at most 0.15.
            float softness = y < 6 ? y / 6.0f : 1.0f;
            if (hash01(x, y, 890) > softness + 0.15f) continue;
            // near_front is 1 at the bottom edge and 0 from 9 px above it, which darkens the front
            // by up to 0.45.
            float near_front = std::max(0.0f, 1 - (lump - y) / 9);
            float level = 0.75f - near_front * 0.45f + (tile_noise(float(x) * 2, float(y) * 2 + f * 8.0f, 4096, 891) - 0.5f) * 0.3f;
            img.at(x, y) = ramp_color(pal::ice, level, x, y);
        }
    for (int k = 0; k < 14; ++k) {
        // Fourteen snowballs 16 px apart, from x 8 to x 216, move 5 px right on odd frames.
        float x = 8 + k * 16 + (f % 2) * 5, y = 24 + std::sin(k + f * 1.6f) * 2;
        p.circle(x, y, 3.2f, Mat(pal::white).sphere().b(0.3f));
    }
}

void laser(Painter& p, int f) {
    // A vertical beam, emitter at the top.
    for (int y = 4; y < 160; ++y)
        for (int x = 0; x < 32; ++x) {
            // u is the distance from the centre column over a half width of 9 ± 1.5; that width
            // ripples down the beam and shifts a quarter turn per frame. Pixels with u > 1 lie
            // outside the beam.
            float u = std::fabs(x + 0.5f - 16) / (9 + std::sin(y * 0.3f + f * TAU / 4) * 1.5f);
            if (u > 1) continue;
            // Bands from the middle out: white below 0.3, pink below 0.6, deep pink to the edge.
            // The outer fifth is semi-transparent (alpha 160).
            Rgba c = u < 0.3f ? hex(0xffffff) : (u < 0.6f ? hex(0xff9ad0) : hex(0xd03080));
            c.a = u < 0.8f ? 255 : 160;
            p.img.at(x, y) = c;
        }
    // The emitter is drawn after the beam, so it covers the beam's top rows.
    p.ellipse(16, 6, 12, 6, Mat(pal::metal).b(0.5f));
    p.ellipse(16, 7, 6, 3, Mat(pal::pink).b(1).noline());
}

void bubble(Painter& p, int) {
    // The game draws bubbles at half opacity, so the picture itself is nearly solid.
    p.circle(16, 16, 11, Mat(pal::cyan).sphere().b(0.6f).noline().a(0.85f));
    // |sd_ellipse| - 0.8 is negative only within 0.8 px of the circle's rim, which draws a thin
    // ring about 1.6 px wide; 4, 4, 28, 28 bounds the area drawn.
    p.shape([](float x, float y) { return std::fabs(sd_ellipse(x, y, 16, 16, 11, 11)) - 0.8f; }, 4, 4, 28, 28,
            Mat(pal::cyan).flat(4).noline());
    p.oval(11.5f, 11, 3.5f, 2.2f, hex(0xffffff));
    p.dot(21, 22, hex(0xe4ffff));
}

void crystal(Painter& p, int) {
    // A six-pointed ice crystal centred in its 96 x 96 frame.
    float cx = 48, cy = 48;
    for (int k = 0; k < 6; ++k) {
        // Subtracting a quarter turn starts the first arm pointing up; the others follow at
        // sixth-turn steps.
        float a = k * TAU / 6 - TAU / 4;
        // u points along the arm and v across it, so the kite and branches are laid out in arm
        // coordinates.
        float ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
        // Each arm is a kite from its tip at 44 px, through its widest point (±7 across at 14 px),
        // to an inner point at 6 px.
        p.poly({{cx + ux * 44, cy + uy * 44}, {cx + ux * 14 + vx * 7, cy + uy * 14 + vy * 7}, {cx + ux * 6, cy + uy * 6},
                {cx + ux * 14 - vx * 7, cy + uy * 14 - vy * 7}},
               Mat(pal::ice).b(0.5f).rnd(4).glossy(1));
        // Two pairs of side branches at 22 and 32 px along the arm slant forward (direction u *
        // 0.5 ± v) and are 8 px long.
        for (float t : {22.0f, 32.0f}) {
            float bx = cx + ux * t, by = cy + uy * t;
            for (float sgn : {-1.0f, 1.0f})
                p.capsule(bx, by, bx + (ux * 0.5f + vx * sgn) * 8, by + (uy * 0.5f + vy * sgn) * 8, 2, 0.8f, Mat(pal::ice).b(0.9f));
        }
    }
    p.circle(cx, cy, 10, Mat(pal::cyan).sphere().b(0.9f).glossy(1));
}

}  // namespace

void add_bullets(Pictures& out) {
    // Every bullet goes under img/bullet/ with single = false, so it is cut as a frame sheet; fn
    // is stored and only run when the picture is made.
    auto add = [&](const char* name, int fw, int fh, std::function<Image()> fn) {
        out.push_back({std::string("img/bullet/") + name + ".png", fw, fh, false, std::move(fn)});
    };
    add("dengeki", 32, 32, [] { return row0(32, 32, 1, dengeki); });
    add("yari", 48, 48, [] { return row0(48, 48, 1, yari); });
    add("bullet", 38, 38, [] { return row0(38, 38, 4, energy_shot); });
    add("snow", 30, 30, [] { return row0(30, 30, 4, snowball); });
    // fire, snowslide, lazer and bubble are drawn with outlined = false; the others keep the
    // default outline.
    add("fire", 32, 32, [] { return row0(32, 32, 1, fireball, false); });
    add("tornado", 40, 40, [] { return row0(40, 40, 4, tornado); });
    add("log", 160, 32, [] { return row0(160, 32, 4, log_band); });
    add("snowslide", 224, 32, [] { return row0(224, 32, 4, avalanche, false); });
    add("lazer", 32, 160, [] { return row0(32, 160, 4, laser, false); });
    add("bubble", 32, 32, [] { return row0(32, 32, 1, bubble, false); });
    add("crystal", 96, 96, [] { return row0(96, 96, 1, crystal); });
}
