#include "hero.h"

#include <cmath>

const Colorway HERO_COLORS[4] = {
    {&pal::white, &pal::blue, 0.15f, false},
    {&pal::red, &pal::gold, 0.0f, false},
    {&pal::teal, &pal::pink, 0.1f, false},
    {&pal::dark, &pal::crimson, 0.5f, true},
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

void eyes_front(Painter& p, float cx, float cy, bool dizzy, bool rival) {
    Rgba ink = hex(0x1c1a2a);
    for (float s : {-1.0f, 1.0f}) {
        float x = cx + s * 3.2f;
        if (dizzy) {
            p.line(x - 1.3f, cy - 1.3f, x + 1.3f, cy + 1.3f, ink);
            p.line(x - 1.3f, cy + 1.3f, x + 1.3f, cy - 1.3f, ink);
            continue;
        }
        p.oval(x, cy, 1.35f, 2.5f, ink);
        p.dot(x - 0.6f, cy - 1.8f, hex(0xffffff));
        if (rival) p.line(x - s * 2.2f, cy - 4.2f, x + s * 1.4f, cy - 2.6f, ink);
    }
}

}  // namespace

void draw_hero(Painter& p, const Colorway& c, const HeroPose& q) {
    const Ramp& suit = *c.suit;
    const Ramp& trim = *c.trim;
    Mat suit_m = Mat(suit).b(c.suit_bias);
    Mat trim_m = Mat(trim).b(0.1f);
    float b = -q.bob + q.crouch * 3;  // body offset
    float hb = b + q.crouch * 1.5f;    // head sinks a little more when crouching
    bool side = q.dir == LEFT || q.dir == RIGHT;
    bool front = q.dir == DOWN;

    // Feet and legs.
    if (!q.head_only && !side) {
        for (float s : {-1.0f, 1.0f}) {
            float lift = s < 0 ? q.lift_l : q.lift_r;
            float x = 20 + s * 4.5f;
            p.capsule(x, 38 + b * 0.5f, x, 43 - lift, 2.4f, Mat(suit).b(c.suit_bias - 0.6f));
            p.ellipse(x + s * 0.3f, 44.3f - lift, 3.7f, 2.5f, Mat(trim).b(-0.3f));
        }
    } else if (!q.head_only) {
        for (float s : {1.0f, -1.0f}) {  // far leg first
            float x = 20 - s * q.stride;
            float lift = std::fabs(q.stride) > 0.5f && s < 0 ? 1.0f : 0.0f;
            Mat leg = Mat(suit).b(c.suit_bias - (s > 0 ? 0.9f : 0.5f));
            p.capsule(20, 38 + b * 0.5f, x, 43 - lift, 2.4f, leg);
            p.ellipse(x - 1.2f, 44.3f - lift, 4.2f, 2.5f, Mat(trim).b(s > 0 ? -0.8f : -0.3f));
        }
    }

    // Arm behind the body in side view.
    auto arm = [&](Pt sh, Pt hand, float bias) {
        p.capsule(sh.x, sh.y, hand.x, hand.y, 2.1f, Mat(suit).b(c.suit_bias + bias));
        p.circle(hand.x, hand.y + 0.5f, 2.7f, Mat(trim).sphere().b(bias * 0.6f));
    };
    if (side && !q.posed_hands && !q.head_only) arm({21, 31 + b}, {21 + q.swing, 37 + b}, -0.7f);

    // Torso and belt.
    if (!q.head_only) {
    float tw = side ? 6.8f : 8.6f;
    p.ellipse(20, 35 + b, tw, 6.6f - q.crouch, suit_m);
    p.rect(20 - tw + 0.8f, 36.6f + b, 2 * tw - 1.6f, 2.6f, 1, Mat(trim).b(-0.2f).noline());
    if (front) p.rect(18.3f, 36.2f + b, 3.4f, 3.2f, 0.8f, Mat(pal::gold).b(0.5f));
    if (q.dir == UP) p.rect(16.5f, 29.5f + b, 7, 6, 2, Mat(trim).b(-0.2f));

    if (!side && !q.posed_hands) {
        arm({12.5f, 31 + b}, {10.2f, 37 + b - q.swing}, 0);
        arm({27.5f, 31 + b}, {29.8f, 37 + b + q.swing}, -0.2f);
    }
    }

    // Head: a round helmet with ear discs, a visor and an antenna.
    float hy = 18 + hb;
    if (side) {
        p.capsule(21, hy - 9, 23.5f, hy - 13.5f, 0.8f, Mat(pal::metal).b(0.5f));
        p.circle(24, hy - 14.5f, 2.5f, Mat(trim).sphere().glossy(1));
        p.ellipse(20, hy, 11, 10.5f, suit_m.glossy(0.6f).sphere());
        p.circle(26, hy + 1.5f, 2.1f, trim_m.sphere());
        p.ellipse(14.6f, hy + 2.5f, 5, 5.8f, Mat(pal::skin).b(0.2f));
        if (c.rival) p.rect(10, hy - 1.5f, 6.5f, 2.2f, 1, Mat(pal::dark).flat(2).noline());
        if (q.dizzy) {
            p.line(11.5f, hy + 1, 14, hy + 3.5f, hex(0x1c1a2a));
            p.line(11.5f, hy + 3.5f, 14, hy + 1, hex(0x1c1a2a));
        } else {
            p.oval(12.4f, hy + 2.3f, 1.3f, 2.5f, hex(0x1c1a2a));
            p.dot(11.8f, hy + 0.5f, hex(0xffffff));
            if (c.rival) p.line(10, hy - 2, 14.5f, hy - 0.5f, hex(0x1c1a2a));
        }
        p.dot(15.5f, hy + 5.5f, pal::pink[4]);
    } else {
        p.capsule(20, hy - 9, 20, hy - 13.5f, 0.8f, Mat(pal::metal).b(0.5f));
        p.circle(20, hy - 14.5f, 2.5f, Mat(trim).sphere().glossy(1));
        p.circle(8.8f, hy + 1, 2.8f, trim_m.sphere());
        p.circle(31.2f, hy + 1, 2.8f, Mat(trim).sphere().b(-0.3f));
        p.ellipse(20, hy, 12, 10.5f, suit_m.glossy(0.6f).sphere());
        if (front) {
            p.ellipse(20, hy + 2.6f, 8, 6.2f, Mat(pal::skin).b(0.2f));
            if (c.rival) p.rect(12.5f, hy - 2.6f, 15, 2.4f, 1, Mat(pal::dark).flat(2).noline());
            eyes_front(p, 20, hy + 2.4f, q.dizzy, c.rival);
            p.dot(14.5f, hy + 5.5f, pal::pink[4]);
            p.dot(25, hy + 5.5f, pal::pink[4]);
            if (q.dizzy) p.oval(20, hy + 6.2f, 1.2f, 0.9f, hex(0x4a2430));
        } else {
            // Back of the helmet: a seam running down from the antenna.
            p.line(20, hy - 9, 20, hy + 9, suit[2]);
            p.line(19, hy - 8, 19, hy + 8, suit[5]);
        }
    }

    if (side && !q.posed_hands) arm({19, 31 + b}, {19 - q.swing, 37 + b}, 0);
    if (q.posed_hands) {
        arm({12.5f, 31 + b}, q.hand_l, 0);
        if (q.box) draw_detonator(p, q.box_at.x, q.box_at.y, q.cap_open, q.plunger);
        arm({27.5f, 31 + b}, q.hand_r, -0.2f);
        if (q.thumb_over) p.circle(q.hand_r.x - 1, q.hand_r.y - 2, 1.3f, Mat(trim).b(0.4f));
    }
}
