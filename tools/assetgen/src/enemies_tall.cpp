// Foes that stand taller than their tile or spread wider than it.
#include <cmath>

#include "catalogue.h"
#include "sprite.h"

namespace {

// A full turn in radians. Dividing it by 4 and multiplying by col puts the four animation columns
// a quarter turn apart; col 2, for example, gives half a turn.
constexpr float TAU = 6.2831853f;

// LEFT gives -1, RIGHT gives +1, and any other direction gives 0. So every `s * n` offset vanishes
// in front and back views, and `s != 0` serves as the test for a side view.
float side_sign(int dir) { return dir == LEFT ? -1.0f : (dir == RIGHT ? 1.0f : 0.0f); }

// Two legs from the hips down to feet on y = foot, with a walk step.
void legs(Painter& p, int dir, int col, float cx, float hip, float foot, float sep, const Mat& leg, const Mat& shoe,
          float leg_r = 2.4f, float shoe_rx = 3.4f) {
    // Both branches take this one step value, so a single column sets where the feet fall and
    // which foot is raised.
    float st = walk_step(col);
    if (dir == LEFT || dir == RIGHT) {
        float s = side_sign(dir);
        for (float k : {-1.0f, 1.0f}) {
            // The feet swing in opposite directions along the facing axis. Facing LEFT (s = -1)
            // with st = 1, k = -1 puts the foot at cx - 3.5 and k = +1 at cx + 3.5.
            float x = cx + k * st * 3.5f * -s;
            // Only the foot with a positive k * st rises 1 px; when st is 0, both feet stay on the
            // floor.
            float lift = k * st > 0 ? 1.0f : 0.0f;
            Mat l = leg, f = shoe;
            // The k = +1 leg and shoe get their bias lowered by 0.6, so the two legs are shaded
            // apart. Only the local copies l and f change, never the caller's materials.
            if (k > 0) {
                l.bias -= 0.6f;
                f.bias -= 0.6f;
            }
            // Each leg runs from the shared hip point to 2 px above its shoe's centre, so the shoe
            // ellipse drawn next covers the leg's end. The shoe sits 1.2 px toward the facing.
            p.capsule(cx, hip, x, foot - 2 - lift, leg_r, l);
            p.ellipse(x + s * 1.2f, foot - lift, shoe_rx + 0.6f, 2.2f, f);
        }
    } else {
        for (float k : {-1.0f, 1.0f}) {
            // Legs stand straight at cx ± sep. The left leg (k < 0) lifts 1.5 px when st > 0, the
            // right leg when st < 0, and neither when st is 0.
            float lift = (k < 0 ? st > 0 : st < 0) ? 1.5f : 0.0f;
            p.capsule(cx + k * sep, hip, cx + k * sep, foot - 2 - lift, leg_r, leg);
            p.ellipse(cx + k * (sep + 0.3f), foot - lift, shoe_rx, 2.2f, shoe);
        }
    }
}

// ---- Goblin -----------------------------------------------------------------

void goblin(Painter& p, int dir, int col) {
    // b moves the whole figure up or down per column, and sw (twice the step) drives the hands.
    // The two arms add sw with opposite signs, so they swing against each other.
    float b = walk_bob(col), s = side_sign(dir);
    bool side = s != 0;
    float sw = walk_step(col) * 2;
    // The handle rises 10 px above the hand at (hx, hy). In side views it leans against the
    // facing; in front and back views it leans 3 px outward. A dot 1 px below the handle's top end
    // marks its head.
    auto club = [&](float hx, float hy) {
        p.capsule(hx, hy, hx + (side ? -s * 1 : 3), hy - 10, 1.4f, 2.8f, Mat(pal::bark).b(0.3f));
        p.dot(hx + (side ? -s : 3), hy - 9, pal::bark[5]);
    };
    // Far arm with the club when seen from the side.
    if (side) {
        // This arm is drawn before the legs and body, so they overlap it. Its hand moves by +sw,
        // while the near arm at the end moves by -sw.
        p.capsule(16 + s * 1, 30 + b, 16 - s * 2 + sw, 36 + b, 1.8f, Mat(pal::green).b(-0.5f));
        club(16 - s * 2 + sw, 36 + b);
    }
    // The legs are drawn before the torso ellipse, which covers their tops at the hip.
    legs(p, dir, col, 16, 37 + b, 46, 3.5f, Mat(pal::green).b(-0.3f), Mat(pal::bark).b(0));
    p.ellipse(16, 33 + b, side ? 6 : 7.5f, 6.5f, Mat(pal::green).b(0));
    // A brown trapezoid runs from y 34 to y 40 and widens by 1 px on each side toward the bottom.
    // A bark-coloured band 1.5 px high lines its top edge.
    p.poly({{9.5f, 34 + b}, {22.5f, 34 + b}, {23.5f, 40 + b}, {8.5f, 40 + b}}, Mat(pal::brown).b(0.1f).rnd(1));
    p.fillrect(9.5f, 34 + b, 13, 1.5f, pal::bark[1]);
    // In front and back views both arms come after the body, with hands moving by -sw and +sw. The
    // club goes in the hand at x 25.
    if (!side) {
        p.capsule(9, 30 + b, 7, 37 + b - sw, 1.9f, Mat(pal::green).b(0.1f));
        p.capsule(23, 30 + b, 25, 37 + b + sw, 1.9f, Mat(pal::green).b(-0.2f));
        p.circle(7, 37.5f + b - sw, 2.2f, Mat(pal::green).b(0.2f));
        club(25, 37 + b + sw);
    }
    // Head with long pointed ears.
    float hx = 16 + s * 1.5f, hy = 21 + b;
    for (float k : {-1.0f, 1.0f}) {
        // In side views the ear on the facing side (k == s) is skipped, since the head drawn next
        // would hide it.
        if (side && k == s) continue;
        float ex = hx + k * 7;
        // Each ear is a triangle from just inside the head's edge out to a tip 7 px further out
        // and about 6 px up. The left ear (k < 0) gets bias 0.3.
        p.poly({{ex - k * 1, hy - 2.5f}, {ex + k * 7, hy - 6}, {ex - k * 0.5f, hy + 2.5f}}, Mat(pal::green).b(k < 0 ? 0.3f : 0).rnd(1));
    }
    p.ellipse(hx, hy, 7.5f, 7, Mat(pal::green).sphere().b(0.2f));
    // From behind, a dark patch on the back of the head stands in for the face, and nothing more
    // is drawn.
    if (dir == UP) {
        p.ellipse(hx, hy - 3, 5, 3, Mat(pal::dark).b(0.3f).noline());
        return;
    }
    face_eyes(p, hx, hy - 0.5f, dir, 2.8f, 1.8f, 2, hex(0xb8283a));
    // The mouth shifts 3 px toward the facing, with two white dots as teeth just below its line.
    float mx = hx + s * 3;
    p.line(mx - 2.5f, hy + 4, mx + 2.5f, hy + 4, pal::green[0]);
    p.dot(mx - 1.5f, hy + 5, hex(0xffffff));
    p.dot(mx + 1.5f, hy + 5, hex(0xffffff));
    if (side) {
        // The near arm is drawn last so it lies over the body.
        p.capsule(16 - s * 1, 30 + b, 16 + s * 3 - sw, 36 + b, 1.9f, Mat(pal::green).b(0.1f));
        p.circle(16 + s * 3 - sw, 36.5f + b, 2.2f, Mat(pal::green).b(0.2f));
    }
}

// ---- Rockrock ---------------------------------------------------------------

void rock_body(Painter& p, float cx, float cy, float rx, float ry, float bias) {
    p.shape(
        [=](float x, float y) {
            // The ellipse's signed distance plus a five-lobed sine of the polar angle (amplitude
            // 0.9) gives a lumpy outline. The 1.3 rad phase turns the lobes.
            float a = sd_ellipse(x, y, cx, cy, rx, ry);
            float n = std::sin(std::atan2(y - cy, x - cx) * 5 + 1.3f) * 0.9f;
            return a + n;
        },
        cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, Mat(pal::stone).rnd(4).b(bias));
    // The crack lines and the highlight oval scale with rx and ry, so they fit any boulder size.
    p.line(cx - rx * 0.5f, cy - ry * 0.3f, cx - rx * 0.1f, cy + ry * 0.2f, pal::stone[1]);
    p.line(cx + rx * 0.3f, cy - ry * 0.6f, cx + rx * 0.5f, cy - ry * 0.1f, pal::stone[1]);
    p.oval(cx - rx * 0.45f, cy - ry * 0.55f, rx * 0.25f, ry * 0.15f, pal::stone[5]);
}

// The eyes sit 4 px toward the facing. In side views their spacing shrinks to 0.6 of sep; sep 4
// gives x offsets of ±2.4 around cx + 4s.
void glowing_eyes(Painter& p, float cx, float cy, int dir, float sep) {
    float s = side_sign(dir);
    // Nothing is drawn from behind.
    if (dir == UP) return;
    for (float k : {-1.0f, 1.0f}) {
        float x = cx + s * 4 + k * sep * (s != 0 ? 0.6f : 1.0f);
        p.oval(x, cy, 1.8f, 1.2f, hex(0xffa020));
        p.dot(x - 0.5f, cy - 0.5f, hex(0xfff4b0));
    }
}

void rockrock(Painter& p, int dir, int col) {
    float b = walk_bob(col);
    // The legs are drawn first so the wide rock body covers their tops.
    legs(p, dir, col, 16, 38, 46, 5, Mat(pal::stone).b(-0.5f), Mat(pal::stone).b(-0.3f), 2.8f, 3.8f);
    rock_body(p, 16, 28 + b, 13, 11.5f, -0.1f);
    float s = side_sign(dir);
    if (dir != UP) {
        // (s > 0) becomes 0 or 1. The arm sits at x 5 for LEFT, DOWN and UP, and moves to x 23 for
        // RIGHT. Only front and back views (s == 0) add a second arm at x 27, which swings by the
        // opposite step.
        p.capsule(5 + (s > 0) * 18, 30 + b, 4 + (s > 0) * 20, 36 + b - walk_step(col), 2.4f, Mat(pal::stone).b(-0.2f));
        if (s == 0) p.capsule(27, 30 + b, 28, 36 + b + walk_step(col), 2.4f, Mat(pal::stone).b(-0.4f));
    }
    glowing_eyes(p, 16, 26 + b, dir, 4);
}

// Frame 0 is the sleeping boulder, and frames 4 to 7 become steps 0 to 3. The predicate in
// add_enemies_tall accepts only these frames.
void rockrock_wake(Painter& p, int f) {
    if (f == 0) {
        // Asleep: just a boulder sitting on the floor.
        rock_body(p, 16, 36, 14, 10.5f, -0.3f);
        return;
    }
    int step = f - 4;  // 0 cracks, 1 eyes open, 2 rising, 3 standing
    // Any f from 1 to 3 would give a negative step and land here too, drawn as the cracked boulder
    // with shut eyes.
    if (step <= 1) {
        rock_body(p, 16, 36, 14, 10.5f, -0.3f);
        p.line(12, 28, 14, 34, pal::stone[0]);
        p.line(14, 34, 11, 39, pal::stone[0]);
        p.line(21, 29, 19, 36, pal::stone[0]);
        if (step == 1) glowing_eyes(p, 16, 34, DOWN, 4);
        else for (float k : {-1.0f, 1.0f}) p.line(16 + k * 4 - 1.5f, 34, 16 + k * 4 + 1.5f, 34, hex(0x804010));
    } else if (step == 2) {
        // Rising uses column 0 facing down. The body sits 3 px higher than when asleep and is
        // slightly smaller.
        legs(p, DOWN, 0, 16, 40, 46, 5, Mat(pal::stone).b(-0.5f), Mat(pal::stone).b(-0.3f), 2.8f, 3.8f);
        rock_body(p, 16, 33, 13.5f, 11, -0.2f);
        glowing_eyes(p, 16, 31, DOWN, 4);
    } else {
        // The standing frame reuses the walk sheet's column 0 facing down, so the wake sequence
        // ends on that exact pose.
        rockrock(p, DOWN, 0);
    }
}

// ---- Undine -----------------------------------------------------------------

void undine(Painter& p, int dir, int col) {
    // ph advances a quarter turn per column, so four columns make one whole cycle of sway and
    // swirl.
    float ph = col * TAU / 4, s = side_sign(dir);
    float sway = std::sin(ph) * 1.5f;
    Mat water = Mat(pal::cyan).rnd(4).b(0.2f).glossy(1);
    // A tail of water swirling down to a pool on the floor.
    p.ellipse(16, 45, 9, 2.5f, Mat(pal::cyan).b(-0.2f).rnd(2));
    p.shape(
        [=](float x, float y) {
            // t runs from 0 at y 28 to 1 at y 45. The tail's centre drifts by sway plus a sine
            // that grows with t, and its half width narrows from 6 to 3 with a ripple. At y 36.5,
            // t is 0.5 and the width is about 4.5.
            float t = std::clamp((y - 28) / 17, 0.0f, 1.0f);
            float cx = 16 + sway * t + std::sin(ph + t * 5) * 1.5f * t;
            float w = 6 - t * 3 + std::sin(y * 0.8f + ph) * 0.6f;
            // The outer max cuts the shape off above y 28 and below y 45.
            return std::max(std::fabs(x - cx) - w, std::max(28 - y, y - 45));
        },
        6, 27, 26, 46, water);
    p.ellipse(16, 28, 6.5f, 6, Mat(pal::cyan).b(0.4f).rnd(4));
    // Flowing hair of water behind the head.
    if (dir != DOWN) p.capsule(16 - s * 2, 17, 16 - s * 7 - sway, 27, 3, 1.2f, Mat(pal::cyan).b(-0.2f).rnd(3));
    for (float k : {-1.0f, 1.0f}) {
        // In side views the arm on the facing side is skipped. The k in sin(ph + k) puts the two
        // hands one radian apart in phase each way.
        if (s != 0 && k == s) continue;
        p.capsule(16 + k * 6, 25, 16 + k * 9 + sway * k, 32 - std::sin(ph + k) * 2, 1.5f, Mat(pal::cyan).b(0.3f));
    }
    p.circle(16 + s * 1, 19, 6.5f, Mat(pal::ice).flat(4));
    p.oval(16 + s * 1 - 1.5f, 17, 3, 2, pal::ice[5]);
    // From behind, a cyan ellipse covers the face and a strand falls to y 30; the face is skipped.
    if (dir == UP) {
        p.ellipse(16, 19, 6.5f, 6.5f, Mat(pal::cyan).rnd(3).b(-0.1f));
        p.capsule(16, 22, 16 + sway, 30, 3, 1.5f, Mat(pal::cyan).b(-0.2f));
        return;
    }
    // Hair of water falling to her shoulders, with a shell clip.
    p.ellipse(16 - s * 1.5f, 13.5f, 6.8f, 2.6f, Mat(pal::cyan).b(-0.1f).rnd(2));
    if (s == 0) {
        p.capsule(9.5f, 15, 8.5f, 25, 1.6f, 0.9f, Mat(pal::cyan).b(-0.2f));
        p.capsule(22.5f, 15, 23.5f, 25, 1.6f, 0.9f, Mat(pal::cyan).b(-0.4f));
    }
    // The shell clip sits at x 16 - 4s in side views and at x 20 from the front.
    p.circle(16 - s * 4 + (s == 0 ? 4 : 0), 13.5f, 1.4f, Mat(pal::pink).b(0.6f).noline());
    for (float k : {-1.0f, 1.0f}) {
        // Side views skip the far eye (k == -s) and halve the spacing. Facing right, the one eye
        // lands at 16 + 3.5 + 1.3 = 20.8.
        if (s != 0 && k == -s) continue;
        float ex = 16 + s * 3.5f + k * 2.6f * (s != 0 ? 0.5f : 1.0f);
        p.oval(ex, 19.5f, 1.1f, 1.8f, hex(0x1c3a6a));
        p.dot(ex - 0.5f, 18.3f, hex(0xffffff));
    }
    // A single pink dot marks the mouth, 3 px toward the facing.
    p.dot(16 + s * 3, 23, pal::pink[3]);
}

// ---- Merman -----------------------------------------------------------------

void spear(Painter& p, float x0, float y0, float x1, float y1) {
    // The triangular head has its tip 5 px past (x1, y1) along the unit direction (ux, uy). Its
    // base points lie ±2.2 px along the perpendicular (-uy, ux).
    p.capsule(x0, y0, x1, y1, 0.9f, Mat(pal::bark).b(0.4f));
    float dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
    float ux = dx / l, uy = dy / l;
    p.poly({{x1 + ux * 5, y1 + uy * 5}, {x1 - uy * 2.2f, y1 + ux * 2.2f}, {x1 + uy * 2.2f, y1 - ux * 2.2f}}, Mat(pal::metal).b(0.7f).rnd(0.5f));
}

// The walking and throwing sheets both use this body. cx lets the throw sheet centre it at 24 in a
// 48 px frame.
void merman_body(Painter& p, int dir, int col, float cx) {
    float b = walk_bob(col), s = side_sign(dir);
    legs(p, dir, col, cx, 38 + b, 46, 3.5f, Mat(pal::teal).b(-0.3f), Mat(pal::teal).b(0.3f), 2.3f, 4);
    p.ellipse(cx, 32 + b, s != 0 ? 6 : 7.5f, 7.5f, Mat(pal::teal).b(0.1f));
    p.ellipse(cx + s * 1.5f, 33 + b, 4, 5, Mat(pal::sand).b(0.3f).noline());
    // Three sand stripes 2.5 px apart cross the belly, shifted with it toward the facing.
    for (int k = 0; k < 3; ++k) p.line(cx - 3 + s * 1.5f, 30.0f + k * 2.5f + b, cx + 3 + s * 1.5f, 30.0f + k * 2.5f + b, pal::sand[2]);
    // Head: a fish head with a crest fin and big round eyes.
    float hx = cx + s * 2, hy = 20 + b;
    // The crest fin behind the head leans away from the facing.
    p.poly({{hx - 1.5f - s * 2, hy - 6}, {hx + 1 - s * 6, hy - 12}, {hx + 3 - s * 5, hy - 4}}, Mat(pal::orange).b(0.2f).rnd(0.5f));
    p.ellipse(hx, hy, 7, 7.5f, Mat(pal::teal).sphere().b(0.3f).glossy(0.8f));
    // From behind, a taller upright crest replaces the face and side fins.
    if (dir == UP) {
        p.poly({{hx - 1.5f, hy - 7}, {hx, hy - 13}, {hx + 1.5f, hy - 7}}, Mat(pal::orange).b(0).rnd(0.5f));
        return;
    }
    for (float k : {-1.0f, 1.0f})
        if (!(s != 0 && k == s)) p.poly({{hx + k * 6, hy}, {hx + k * 10, hy - 3}, {hx + k * 9.5f, hy + 3}}, Mat(pal::orange).b(0.2f).rnd(0.5f));
    face_eyes(p, hx, hy - 1.5f, dir, 3, 2.2f, 2.4f);
    // A dark oval 4 px toward the facing is the mouth.
    p.oval(hx + s * 4, hy + 3.5f, 2.5f, 1, pal::teal[0]);
}

void merman(Painter& p, int dir, int col) {
    float b = walk_bob(col), s = side_sign(dir);
    // The hand sits at x 25 in front and back views, and otherwise 4 px toward the facing.
    float hand_x = s == 0 ? 25 : 16 + s * 4, hand_y = 33 + b;
    // In side views the upright spear goes behind the body; in front and back views it is drawn
    // after the body, together with the free left arm.
    if (s != 0) spear(p, hand_x, 44 + b, hand_x, 3 + b);
    merman_body(p, dir, col, 16);
    if (s == 0) {
        spear(p, hand_x, 44 + b, hand_x, 3 + b);
        p.capsule(9.5f, 29 + b, 8, 35 + b, 1.8f, Mat(pal::teal).b(0.2f));
    }
    // The arm runs from the shoulder (x 22.5 in front and back, the centre in side views) to the
    // spear hand.
    p.capsule(s == 0 ? 22.5f : 16, 29 + b, hand_x, hand_y, 1.8f, Mat(pal::teal).b(0.1f));
    p.circle(hand_x, hand_y, 2, Mat(pal::teal).b(0.4f));
}

void merman_throw(Painter& p, int dir, int col) {
    // Frame 48 x 48; the body stands on x 8..39.
    float cx = 24, s = side_sign(dir);
    float fx = s, fy = dir == UP ? -1.0f : (dir == DOWN ? 1.0f : 0.0f);
    // Where the throwing hand is: back, coming through, released, extended.
    static const float reach[4] = {-9, -1, 8, 10};
    // reach moves the hand along the facing axis. For RIGHT at col 0, hx = 24 - 9 = 15 and hy =
    // 30. For DOWN at col 0, hx = 24 + 7 = 31 and hy = 30 - 5.4 - 4 = 20.6.
    float hx = cx + fx * reach[col] + (s == 0 ? 7 : 0), hy = 30 + fy * reach[col] * 0.6f - (s == 0 ? 4 : 0);
    // Only columns 0 and 1 show the spear; from column 2 on it has left the hand.
    bool holding = col <= 1;
    auto draw_spear = [&] {
        if (!holding) return;
        float len = 12;
        // For vertical throws the spear reaches half its length behind the hand and its full
        // length ahead along fy. Sideways, it reaches 12 px behind, and ahead 12 px, or 16.8 px in
        // col 1.
        if (dir == UP || dir == DOWN) spear(p, hx, hy - fy * len * 0.5f, hx, hy + fy * len);
        else spear(p, hx - fx * len, hy, hx + fx * len * (col == 1 ? 1.4f : 1.0f), hy);
    };
    // Facing up, the spear is drawn before the body so the body hides it.
    if (dir == UP) draw_spear();
    // The body uses walk column 2 for col 3 and column 0 otherwise.
    merman_body(p, dir, col == 3 ? 2 : 0, cx);
    if (dir != UP) draw_spear();
    p.capsule(cx + (s == 0 ? 6 : s * 1), 29, hx, hy, 1.9f, Mat(pal::teal).b(0.1f));
    p.circle(hx, hy, 2.1f, Mat(pal::teal).b(0.4f));
    if (col == 2) {
        // Speed lines where the spear left the hand.
        for (int k = -1; k <= 1; ++k) {
            if (s != 0) p.line(hx + fx * 3, hy + k * 3, hx + fx * 9, hy + k * 3, hex(0xffffff, 200));
            else p.line(hx + k * 3, hy + fy * 3, hx + k * 3, hy + fy * 8, hex(0xffffff, 200));
        }
    }
}

// ---- Batton -----------------------------------------------------------------

void batton(Painter& p, int dir, int col) {
    // Frame 48 x 48, body over its tile at x 8..39, y 16..47.
    static const float tip[4] = {-9, -2, 5, -2};
    // t moves the wingtips by column: -9 lifts them 9 px in col 0, and 5 drops them in col 2,
    // where the body also sinks 1 px.
    float t = tip[col], by = 29 + (col == 2 ? 1.0f : 0.0f);
    for (float k : {-1.0f, 1.0f}) {
        // Eight points, mirrored by k, span 4 to 23 px from the centre at x 24. The lower edge is
        // scalloped, and the wing's outer points move with t in fractions (0.3, 0.5, 0.6, 1).
        std::vector<Pt> wing = {{24 + k * 4, by - 4},  {24 + k * 13, by - 6 + t * 0.5f}, {24 + k * 23, by - 3 + t},
                                {24 + k * 20, by + 4 + t * 0.6f}, {24 + k * 16, by + 2 + t * 0.3f}, {24 + k * 12, by + 6},
                                {24 + k * 8, by + 3}, {24 + k * 4, by + 5}};
        p.poly(wing, Mat(pal::violet).b(k < 0 ? 0.2f : -0.1f).rnd(1.5f));
        // The two rib lines end on lower-edge points, using the same t factors so they follow each
        // flap.
        p.line(24 + k * 5, by - 3, 24 + k * 20, by + 4 + t * 0.6f, pal::violet[1]);
        p.line(24 + k * 10, by - 4, 24 + k * 16, by + 2 + t * 0.3f, pal::violet[1]);
    }
    float s = side_sign(dir);
    // The ears shift 2 px toward the facing; the left one gets bias 0.3.
    for (float k : {-1.0f, 1.0f}) p.poly({{24 + k * 2 + s * 2, by - 7}, {24 + k * 5 + s * 2, by - 14}, {24 + k * 6 + s * 2, by - 6}}, Mat(pal::purple).b(k < 0 ? 0.3f : 0).rnd(0.5f));
    p.ellipse(24, by, 7.5f, 7.5f, Mat(pal::purple).sphere().glossy(0.8f).b(-0.1f));
    if (dir == UP) return;
    face_eyes(p, 24, by - 1.5f, dir, 2.8f, 1.9f, 2.2f, hex(0xb8283a));
    float mx = 24 + s * 3;
    p.line(mx - 2, by + 3, mx + 2, by + 3, pal::purple[0]);
    p.dot(mx - 1.5f, by + 4, hex(0xffffff));
    p.dot(mx + 1.5f, by + 4, hex(0xffffff));
}

// ---- Air Wolf ---------------------------------------------------------------

void airwolf(Painter& p, int dir, int col) {
    // Frame 40 x 40, body tile at x 4..35, y 8..39.
    bool growl = col == 3;
    // The growl lowers the body by 3 px and the head by 4.5 (low × 1.5) in side views, and by 4.8
    // (low × 1.6) in front and back views.
    float low = growl ? 3.0f : 0.0f;
    float ph = col * TAU / 4;
    Mat fur = Mat(pal::slate).b(0.4f);
    Mat belly = Mat(pal::white).b(-0.1f);
    if (dir == LEFT || dir == RIGHT) {
        // Drawn facing left and mirrored for the right row.
        float lx[4] = {std::sin(ph) * 4, std::sin(ph + TAU / 2) * 4, std::sin(ph + 1) * 4, std::sin(ph + 1 + TAU / 2) * 4};
        // The growl freezes all four legs straight down.
        if (growl) lx[0] = lx[1] = lx[2] = lx[3] = 0;
        for (int k = 0; k < 2; ++k) p.capsule(13 + k * 12, 29 + low, 13 + k * 12 + lx[k + 2], 37, 1.8f, Mat(pal::slate).b(-0.3f));
        // Tail streaming back in the wind.
        p.capsule(31, 24 + low, 37, 19 + low + std::sin(ph) * 1.5f, 2.8f, 1.4f, fur);
        p.ellipse(20, 26 + low, 11, 6.5f, fur);
        p.ellipse(18, 29 + low, 7, 3, belly.noline());
        for (int k = 0; k < 2; ++k) p.capsule(12 + k * 12, 29 + low, 12 + k * 12 + lx[k], 37, 2, Mat(pal::slate).b(0.1f));
        // Head: long snout, swept-back ears.
        float hx = 8, hy = 19 + low * 1.5f;
        p.poly({{hx + 4, hy - 4}, {hx + 9, hy - 11}, {hx + 8, hy - 2}}, Mat(pal::slate).b(0.2f).rnd(0.5f));
        p.ellipse(hx + 3, hy, 6, 5, fur);
        // When growling, the muzzle and nose drop 1 px, and three white teeth show under them.
        p.ellipse(hx - 3, hy + 2 + (growl ? 1 : 0), 4.5f, 2.8f, fur);
        p.dot(hx - 7, hy + 1 + (growl ? 1 : 0), hex(0x1c1a2a));
        p.oval(hx + 1.5f, hy - 1, 1.4f, 1, growl ? hex(0xff4040) : hex(0xffd848));
        if (growl)
            for (int k = 0; k < 3; ++k) p.dot(hx - 5 + k * 1.5f, hy + 4, hex(0xffffff));
        // Wind-swept tufts.
        p.line(26, 20 + low, 30, 18 + low, pal::slate[5]);
        p.line(20, 20 + low, 24, 18 + low, pal::slate[5]);
        return;
    }
    bool front = dir == DOWN;
    float st = growl ? 0.0f : walk_step(col);
    // A leg lifts 1.5 px when k * st > 0. Growling sets st to 0, so both legs stay planted.
    for (float k : {-1.0f, 1.0f}) p.capsule(20 + k * 6, 30 + low, 20 + k * 6.5f, 37 - (k * st > 0 ? 1.5f : 0), 2, Mat(pal::slate).b(-0.1f));
    if (front) {
        p.ellipse(20, 26 + low, 8.5f, 9, fur);
        p.ellipse(20, 28 + low, 5, 6, belly.noline());
        float hy = 16 + low * 1.6f;
        for (float k : {-1.0f, 1.0f}) p.poly({{20 + k * 3, hy - 4}, {20 + k * 8, hy - 11}, {20 + k * 8, hy - 2}}, Mat(pal::slate).b(k < 0 ? 0.4f : 0.1f).rnd(0.5f));
        p.ellipse(20, hy, 7.5f, 6.5f, fur);
        p.ellipse(20, hy + 4, 3.5f, 3, Mat(pal::white).b(0.1f));
        p.dot(19.5f, hy + 2.5f, hex(0x1c1a2a));
        for (float k : {-1.0f, 1.0f}) p.oval(20 + k * 3.2f, hy - 1, 1.4f, 1.1f, growl ? hex(0xff4040) : hex(0xffd848));
        if (growl) p.line(18, hy + 6, 22, hy + 6, hex(0xffffff));
    } else {
        // The back view draws the tail first, swinging by sin(ph) × 3, then covers its root with
        // the body.
        p.capsule(20, 34, 20 + std::sin(ph) * 3, 38.5f, 3, 1.5f, fur);
        p.ellipse(20, 24 + low, 8.5f, 10, fur);
        float hy = 14 + low * 1.6f;
        for (float k : {-1.0f, 1.0f}) p.poly({{20 + k * 3, hy - 3}, {20 + k * 7, hy - 10}, {20 + k * 8, hy - 1}}, Mat(pal::slate).b(k < 0 ? 0.4f : 0.1f).rnd(0.5f));
        p.ellipse(20, hy, 7, 6, fur);
        p.line(20, 16 + low, 20, 30 + low, pal::slate[2]);
    }
}

// ---- Snowman ------------------------------------------------------------------

void snowman(Painter& p, int dir, int col, int blowing) {
    float s = side_sign(dir);
    // A negative blowing value means walking, where wob and hop come from the column. Zero or more
    // freezes both and swells the head.
    float wob = blowing >= 0 ? 0.0f : std::sin(col * TAU / 4) * 1.2f;
    float hop = blowing >= 0 ? 0.0f : walk_bob(col);
    p.ellipse(16, 37 + hop * 0.5f, 10.5f, 9, Mat(pal::white).sphere().b(0.1f));
    float hx = 16 + wob + s * 1, hy = 24 + hop;
    // puff is 1.0 on even blowing frames and 1.6 on odd ones. It widens the head to 8.1 or 8.46
    // px.
    float puff = blowing >= 0 ? 1.0f + (blowing % 2) * 0.6f : 0.0f;
    // Stick arms.
    for (float k : {-1.0f, 1.0f}) {
        // Side views skip the facing arm. While blowing, the arms rise 2 px more; otherwise they
        // wave by ±wob.
        if (s != 0 && k == s) continue;
        float ax = 16 + k * 9, ay = 33 + hop;
        p.capsule(ax, ay, ax + k * 5, ay - 5 + (blowing >= 0 ? -2 : wob * k), 0.9f, Mat(pal::bark).b(0.3f));
    }
    p.ellipse(hx, hy, 7.5f + puff * 0.6f, 7, Mat(pal::white).sphere().b(0.3f));
    // Scarf with a hanging end.
    p.rect(hx - 6.5f, hy + 4.5f, 13, 3, 1.4f, Mat(pal::red).b(0.2f));
    // The scarf's loose end hangs on the side away from the facing. From the front it falls from
    // hx + 3 to hx + 4.
    p.capsule(hx - s * 3 + (s == 0 ? 3 : 0), hy + 7, hx - s * 5 + (s == 0 ? 4 : 0), hy + 12 + wob * 0.5f, 1.3f, Mat(pal::red).b(-0.1f));
    // Bucket hat.
    p.poly({{hx - 4.5f, hy - 13}, {hx + 4.5f, hy - 13}, {hx + 6, hy - 5.5f}, {hx - 6, hy - 5.5f}}, Mat(pal::blue).b(0.2f).rnd(1));
    p.rect(hx - 7.5f, hy - 7, 15, 2.2f, 1, Mat(pal::blue).b(-0.2f));
    if (dir == UP) return;
    float fx = hx + s * 3;
    for (float k : {-1.0f, 1.0f}) {
        // Side views skip the far eye (k == -s).
        if (s != 0 && k == -s) continue;
        p.oval(fx + k * 2.6f - s * 1.5f, hy - 1.5f, 1.1f, 1.3f, hex(0x1c1a2a));
    }
    // While blowing, a round open mouth and pink cheeks take the nose's place.
    if (blowing >= 0) {
        p.oval(fx + s * 2, hy + 2.5f, 1.6f, 1.6f, hex(0x1c1a2a));
        p.dot(fx - 4, hy + 1.5f, pal::pink[4]);
        p.dot(fx + 4, hy + 1.5f, pal::pink[4]);
    } else {
        // Carrot nose.
        if (s == 0) p.poly({{fx - 1, hy + 0.5f}, {fx + 1, hy + 0.5f}, {fx, hy + 3.5f}}, Mat(pal::orange).flat(3).noline());
        else p.poly({{fx, hy}, {fx, hy + 2}, {fx + s * 5, hy + 1.5f}}, Mat(pal::orange).b(0.2f).rnd(0.5f));
    }
    // Two coal buttons on the lower ball move with half the hop, like the ball itself.
    for (int k = 0; k < 2; ++k) p.dot(16 + s * 4, 34.0f + k * 4 + hop * 0.5f, hex(0x1c1a2a));
}

void snowman_blow(Painter& p, int dir, int col) {
    float s = side_sign(dir);
    float fy = dir == UP ? -1.0f : (dir == DOWN ? 1.0f : 0.0f);
    // Facing up, three breath puffs rise above the hat and are drawn before the body. Their
    // heights cycle with (col + k) % 3.
    if (dir == UP) {
        // Breath rises from in front of him, beyond the head.
        for (int k = 0; k < 3; ++k) p.circle(10.0f + k * 6, 6 - float((col + k) % 3), 2.2f + k % 2, Mat(pal::ice).b(0.6f).a(0.8f).noline());
    }
    // Passing col as blowing makes puff alternate between 1.0 and 1.6 across the four frames.
    snowman(p, dir, col, col);
    if (dir == UP) return;
    // Puffs of frost streaming out of the mouth, moving on each frame.
    float mx = 16 + s * 5, my = 26.5f;
    for (int k = 0; k < 4; ++k) {
        // Each column adds 0.5 to t, so the puffs drift out frame by frame and wrap at 4. For k =
        // 0 at col 2, t = 1, x = mx + 6.5s and r = 2.1.
        float t = std::fmod(float(k) + col * 0.5f, 4.0f);
        float x = mx + s * (3 + t * 3.5f), y = my + fy * (3 + t * 4) + (s != 0 ? std::sin(t + col) : 0);
        float r = 1.4f + t * 0.7f;
        // Puffs whose centre falls outside x 1 to 31 are skipped, keeping them inside the 32 px
        // frame.
        if (x < 1 || x > 31) continue;
        p.circle(x, y, r, Mat(pal::ice).b(0.7f).a(0.85f).noline());
        p.dot(x - r * 0.3f, y - r * 0.3f, hex(0xffffff));
    }
}

}  // namespace

void add_enemies_tall(Pictures& out) {
    // Each entry holds a path under img/enemy/, its frame width and height, a false flag, and a
    // builder function. The drawing code runs only when that stored function is called.
    auto add = [&](const char* name, int fw, int fh, std::function<Image()> fn) {
        out.push_back({std::string("img/enemy/") + name + ".png", fw, fh, false, std::move(fn)});
    };
    add("goblin", 32, 48, [] { return dir_sheet(32, 48, goblin); });
    add("rockrock", 32, 48, [] { return dir_sheet(32, 48, rockrock); });
    add("rockrock_ex", 32, 48, [] {
        // The predicate accepts only frames 0 and 4 to 7, the frames rockrock_wake draws on
        // purpose.
        return frame_sheet(32, 48, rockrock_wake, [](int f) { return f == 0 || (f >= 4 && f <= 7); });
    });
    add("undine", 32, 48, [] { return dir_sheet(32, 48, undine); });
    add("merman", 32, 48, [] { return dir_sheet(32, 48, merman); });
    add("merman_ex", 48, 48, [] { return dir_sheet(48, 48, merman_throw); });
    add("batton", 48, 48, [] { return dir_sheet(48, 48, batton); });
    add("airwolf", 40, 40, [] { return dir_sheet(40, 40, airwolf); });
    // A blowing value of -1 selects the walking pose for the plain sheet.
    add("snowman", 32, 48, [] { return dir_sheet(32, 48, [](Painter& p, int d, int c) { snowman(p, d, c, -1); }); });
    add("snowman_ex", 32, 48, [] { return dir_sheet(32, 48, snowman_blow); });
}
