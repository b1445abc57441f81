#include "hero.h"

#include <algorithm>
#include <cmath>

// Blue with a violet scarf, red with gold, white, and the rival's charcoal with crimson:
// apart in hue and in lightness, so they stay apart for red-green colour blindness too.
const Colorway HERO_COLORS[4] = {
    {&pal::blue, &pal::violet, -0.2f, false},
    {&pal::red, &pal::gold, 0.1f, false},
    {&pal::white, &pal::white, 0.5f, false},
    {&pal::dark, &pal::crimson, -0.3f, true},
};

void draw_detonator(Painter& p, float x, float y, bool cap_open, float plunger) {
    // A squat box with a hazard band and a red plunger on top.
    float top = y - 3;
    float ph = 4 * (1 - plunger);
    p.capsule(x, top - ph, x, top, 0.7f, Mat(pal::metal).b(0.8f));
    p.rect(x - 2.5f, top - ph - 2, 5, 2.2f, 1, Mat(pal::red).b(0.6f).glossy(1));
    p.rect(x - 6, top, 12, 7, 1.5f, Mat(pal::slate).b(0.4f));
    p.fillrect(x - 5, top + 4, 10, 1.5f, pal::gold[4]);
    for (int k = 0; k < 3; ++k) p.fillrect(x - 4 + k * 3.3f, top + 4, 1.2f, 1.5f, pal::dark[1]);
    if (cap_open) p.rect(x + 2.5f, top - 5, 1.6f, 5, 0.5f, Mat(pal::metal).b(0.2f));
}

namespace {

const Rgba INK = hex(0x1c1a2a);
const Ramp& HAIR = pal::bark;
const Ramp& SHIRT = pal::stone;
const Ramp& LEATHER = pal::brown;

// How far the two scarf ends rise (-) or drop (+) in each phase of the flutter.
constexpr float FLUTTER[4][2] = {{0.5f, 1.0f}, {-1.5f, -0.5f}, {-0.5f, 1.5f}, {1.0f, -1.0f}};

void scarf_end(Painter& p, const Colorway& c, Pt from, Pt to, float bias) {
    p.capsule(from.x, from.y, to.x, to.y, 2.0f, 1.2f, Mat(*c.scarf).b(bias));
}

// A work boot: a wide sole with a rounded toe cap.
void boot(Painter& p, float x, float y, float toe) {
    p.ellipse(x + toe, y, 4.4f + std::fabs(toe) * 0.3f, 2.7f, Mat(LEATHER).b(-0.5f));
    p.fillrect(x + toe - 4, y + 1.6f, 8, 1, LEATHER[1]);
}

// A fingerless glove in a dark shade of the outfit, the fingertips showing below it.
void glove(Painter& p, const Colorway& c, Pt hand, float bias) {
    p.circle(hand.x, hand.y, 2.6f, Mat(*c.vest).b(c.vest_bias - 1.2f + bias));
    p.fillrect(hand.x - 1.5f, hand.y + 1.2f, 3, 1.2f, pal::skin[4]);
}

// Sleeves of the work shirt, in the outfit colour.
void arm(Painter& p, const Colorway& c, Pt shoulder, Pt hand, float bias) {
    p.capsule(shoulder.x, shoulder.y, hand.x, hand.y, 2.2f, 1.8f,
              Mat(*c.vest).b(c.vest_bias + bias));
    glove(p, c, hand, bias);
}

// The rival's mask: the part of the face below the eyes.
void mask(Painter& p, float cx, float cy, float rx, float ry, float top) {
    p.shape(
        [=](float x, float y) {
            // A pixel inside the face's edge, so the silhouette stays the heroes' one.
            return std::max(sd_ellipse(x, y, cx, cy, rx - 1, ry - 1),
                            sd_box(x, y, cx - rx, top, 2 * rx, ry, 0));
        },
        cx - rx, top, cx + rx, cy + ry, Mat(pal::dark).b(0.2f));
}

// An open eye with a catch-light, or a cross when dazed; r is its half width.
void hero_eye(Painter& p, float x, float y, float r, bool dizzy) {
    if (dizzy) {
        p.line(x - r, y - r, x + r, y + r, INK);
        p.line(x - r, y + r, x + r, y - r, INK);
    } else {
        p.oval(x, y, r, 2.1f, INK);
        p.dot(x - 0.5f, y - 1.2f, hex(0xffffff));
    }
}

void front_face(Painter& p, const Colorway& c, float hy, bool dizzy) {
    for (float s : {-1.0f, 1.0f}) {
        float x = 20 + s * 3.9f, y = hy + 3.0f;
        hero_eye(p, x, y, 1.3f, dizzy);
        // The brim shades the heroes' brows; the rival scowls, brows slanted to the nose.
        if (c.rival) p.line(x - s * 1.8f, y - 2.6f, x + s * 1.4f, y - 1.2f, INK);
    }
    if (c.rival) {
        mask(p, 20, hy + 2, 9.8f, 8.4f, hy + 5.4f);
        p.line(14, hy + 7.6f, 26, hy + 7.6f, pal::dark[4]);
        return;
    }
    p.dot(13.6f, hy + 6.4f, pal::pink[4]);
    p.dot(26.4f, hy + 6.4f, pal::pink[4]);
    if (dizzy)
        p.oval(20, hy + 7.4f, 1.2f, 1.0f, hex(0x4a2430));
    else
        p.line(18.4f, hy + 7.2f, 21.6f, hy + 7.2f, hex(0x4a2430));
}

void side_face(Painter& p, const Colorway& c, float hy, bool dizzy) {
    float x = 13.2f, y = hy + 3.0f;
    hero_eye(p, x, y, 1.2f, dizzy);
    if (c.rival) {
        p.line(x - 1.8f, y - 2.6f, x + 1.4f, y - 1.4f, INK);
        mask(p, 17.6f, hy + 2, 8.4f, 8.2f, hy + 5.4f);
        return;
    }
    p.dot(15.8f, hy + 6.3f, pal::pink[4]);
    p.line(11.8f, hy + 7.3f, 13.4f, hy + 7.3f, hex(0x4a2430));
}

// The cap with its brim, and the goggles pushed up onto it.
void cap_and_goggles(Painter& p, const Colorway& c, float hy, int dir) {
    Mat cap = Mat(*c.vest).b(c.vest_bias + 0.1f);
    Mat brim = Mat(*c.vest).b(c.vest_bias - 0.5f);
    Mat rim = Mat(pal::metal).b(0.6f).sphere();
    if (dir == LEFT) {
        p.ellipse(20.5f, hy - 6.4f, 10.2f, 5.4f, cap.glossy(0.4f));
        p.capsule(15, hy - 1.8f, 7, hy - 1.2f, 1.4f, 1.0f, brim);
        p.fillrect(12, hy - 7.8f, 19, 1.6f, pal::dark[2]);
        p.circle(12.6f, hy - 7, 3.0f, rim);
        p.disc(12.3f, hy - 7.1f, 1.8f, pal::orange[4]);
        p.dot(11.5f, hy - 8, hex(0xffffff));
        return;
    }
    p.ellipse(20, hy - 6.6f, 10.6f, 5.4f, cap.glossy(0.4f));
    if (dir == UP) {
        // The adjuster gap at the back and the goggle strap running round the cap.
        p.rect(17.6f, hy - 4, 4.8f, 2.6f, 1, Mat(HAIR).b(0.2f).noline());
        p.fillrect(9.6f, hy - 7.6f, 20.8f, 1.6f, pal::dark[2]);
        p.rect(18.4f, hy - 8.2f, 3.2f, 2.8f, 0.6f, Mat(pal::metal).b(0.5f));
        return;
    }
    p.capsule(11.2f, hy - 1.6f, 28.8f, hy - 1.6f, 1.3f, brim);
    p.fillrect(9.6f, hy - 7.6f, 20.8f, 1.6f, pal::dark[2]);
    for (float s : {-1.0f, 1.0f}) {
        float x = 20 + s * 4.8f;
        p.circle(x, hy - 6.8f, 3.0f, rim);
        p.disc(x, hy - 6.8f, 1.8f, pal::orange[4]);
        p.dot(x - 0.8f, hy - 7.7f, hex(0xffffff));
    }
}

void head(Painter& p, const Colorway& c, float hy, int dir, bool dizzy) {
    Mat skin = Mat(pal::skin).b(0.2f);
    Mat hair = Mat(HAIR).b(0.3f);
    if (dir == LEFT) {
        p.ellipse(22, hy + 0.5f, 9.8f, 9.4f, hair);
        p.ellipse(17.6f, hy + 2, 8.4f, 8.2f, skin);
        p.circle(10, hy + 3.4f, 1.4f, skin);
        p.circle(22.8f, hy + 2.6f, 2.1f, Mat(pal::skin).b(0));
        p.poly({{12, hy - 2}, {17, hy - 2}, {14.5f, hy + 1.2f}}, hair.noline());
        side_face(p, c, hy, dizzy);
    } else if (dir == UP) {
        p.circle(9.6f, hy + 2.4f, 2.1f, Mat(pal::skin).b(0));
        p.circle(30.4f, hy + 2.4f, 2.1f, Mat(pal::skin).b(-0.2f));
        p.ellipse(20, hy + 1, 10.6f, 9.4f, hair);
        for (float x : {15.0f, 20.0f, 25.0f}) p.line(x, hy + 5, x + 0.8f, hy + 9, HAIR[2]);
    } else {
        p.ellipse(20, hy, 11.2f, 9.4f, hair);
        p.circle(9.6f, hy + 2.6f, 2.1f, Mat(pal::skin).b(0));
        p.circle(30.4f, hy + 2.6f, 2.1f, Mat(pal::skin).b(-0.2f));
        p.ellipse(20, hy + 2, 9.8f, 8.4f, skin);
        // A shaggy fringe under the brim.
        for (float x : {13.0f, 17.5f, 22.0f, 26.5f})
            p.poly({{x - 2.4f, hy - 1.5f}, {x + 2.4f, hy - 1.5f}, {x + 0.4f, hy + 1.6f}},
                   hair.noline());
        front_face(p, c, hy, dizzy);
    }
    cap_and_goggles(p, c, hy, dir);
}

} // namespace

void draw_hero(Painter& p, const Colorway& c, const HeroPose& q) {
    Mat vest = Mat(*c.vest).b(c.vest_bias);
    // Overalls in the outfit colour, a shade darker than the vest.
    Mat trousers = Mat(*c.vest).b(c.vest_bias - 0.7f);
    float b = -q.bob + q.crouch * 3; // body offset
    float hb = b + q.crouch * 1.5f;  // the head sinks a little more when crouching
    float hy = 18.5f + hb;
    bool side = q.dir == LEFT || q.dir == RIGHT;
    const float* wave = FLUTTER[q.scarf & 3];

    if (q.head_only) {
        head(p, c, hy, q.dir == RIGHT ? LEFT : q.dir, q.dizzy);
        return;
    }

    // Scarf ends behind the body: trailing back from the side, out to one side from the front.
    if (side) {
        scarf_end(p, c, {24, 30 + hb}, {35.5f, 27.5f + hb + wave[0]}, -0.3f);
        scarf_end(p, c, {24, 30.5f + hb}, {34.5f, 32 + hb + wave[1]}, -0.6f);
    } else if (q.dir == DOWN) {
        scarf_end(p, c, {25, 30 + hb}, {34, 28 + hb + wave[0]}, -0.2f);
        scarf_end(p, c, {25, 30.5f + hb}, {33, 33 + hb + wave[1]}, -0.5f);
    }

    // Legs and boots: wide apart, a sturdy stance.
    if (!side) {
        for (float s : {-1.0f, 1.0f}) {
            float lift = s < 0 ? q.lift_l : q.lift_r;
            float x = 20 + s * 5.2f;
            p.capsule(20 + s * 3.5f, 37 + b * 0.5f, x, 42.5f - lift, 2.8f, 2.5f, trousers);
            boot(p, x + s * 0.4f, 44.4f - lift, 0);
        }
    } else {
        for (float s : {1.0f, -1.0f}) { // far leg first
            float x = 20 - s * q.stride;
            float lift = std::fabs(q.stride) > 0.5f && s < 0 ? 1.0f : 0.0f;
            p.capsule(20, 37 + b * 0.5f, x, 42.5f - lift, 2.7f, 2.4f,
                      Mat(*c.vest).b(c.vest_bias - (s > 0 ? 1.2f : 0.7f)));
            boot(p, x, 44.4f - lift, -1.4f);
        }
    }

    if (side && !q.posed_hands) arm(p, c, {21.5f, 31 + b}, {21.5f + q.swing, 37 + b}, -0.6f);

    // Torso: an open work vest over a shirt, and a tool belt with canvas pouches.
    Mat pouch = Mat(*c.vest).b(c.vest_bias - 0.6f);
    float tw = side ? 6.9f : 8.6f;
    p.ellipse(side ? 20.5f : 20, 34.4f + b, tw, 6.4f - q.crouch, vest);
    if (q.dir == DOWN) {
        p.rect(18.2f, 29 + b, 3.6f, 8, 1.2f, Mat(SHIRT).b(0.4f).noline());
        p.fillrect(13.4f, 33 + b, 2.4f, 0.8f, (*c.vest)[1]);
        p.fillrect(24.2f, 33 + b, 2.4f, 0.8f, (*c.vest)[1]);
    }
    p.rect(20 - tw + 0.6f, 36.6f + b, 2 * tw - 1.2f, 2.8f, 1, Mat(LEATHER).b(0));
    if (side) {
        p.rect(23.2f, 37 + b, 4.2f, 4.6f, 1, pouch);
    } else {
        p.rect(10.4f, 37.2f + b, 4.2f, 4.6f, 1, pouch);
        p.rect(25.4f, 37.2f + b, 4.2f, 4.6f, 1, Mat(pouch).b(c.vest_bias - 0.8f));
        if (q.dir == DOWN) p.rect(18.4f, 36.4f + b, 3.2f, 3.2f, 0.6f, Mat(pal::gold).b(0.5f));
    }

    if (!side && !q.posed_hands) {
        arm(p, c, {12.2f, 31.2f + b}, {10.2f, 37 + b - q.swing}, 0);
        arm(p, c, {27.8f, 31.2f + b}, {29.8f, 37 + b + q.swing}, -0.2f);
    }

    head(p, c, hy, side ? LEFT : q.dir, q.dizzy);

    // The scarf wrapped round the neck, knotted at the side; from behind its ends hang down.
    Mat scarf = Mat(*c.scarf).b(0.1f);
    if (side) {
        p.capsule(14.5f, 29.4f + hb, 24.5f, 29.8f + hb, 2.3f, scarf);
        p.circle(24.2f, 30.2f + hb, 2.2f, Mat(*c.scarf).b(-0.1f));
    } else {
        p.capsule(13, 29.4f + hb, 27, 29.4f + hb, 2.3f, scarf);
        if (q.dir == UP) {
            scarf_end(p, c, {19, 30 + hb}, {16.5f + wave[0], 38.5f + hb}, -0.1f);
            scarf_end(p, c, {21, 30 + hb}, {23.5f + wave[1], 38 + hb}, -0.4f);
        } else {
            p.circle(25.4f, 30.2f + hb, 2.3f, Mat(*c.scarf).b(-0.1f));
        }
    }

    if (side && !q.posed_hands) arm(p, c, {19, 31 + b}, {19 - q.swing, 37 + b}, 0);
    if (q.posed_hands) {
        arm(p, c, {12.2f, 31.2f + b}, q.hand_l, 0);
        if (q.box) draw_detonator(p, q.box_at.x, q.box_at.y, q.cap_open, q.plunger);
        arm(p, c, {27.8f, 31.2f + b}, q.hand_r, -0.2f);
        if (q.thumb_over) p.circle(q.hand_r.x - 1, q.hand_r.y - 2, 1.3f, Mat(pal::skin).b(0.3f));
    }
}
