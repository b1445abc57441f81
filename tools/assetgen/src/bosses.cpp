// The big ones: the guard knight, and the bosses of worlds 1-4.
#include <cmath>

#include "catalogue.h"
#include "fire_paint.h"
#include "sprite.h"

namespace {

constexpr float TAU = 6.2831853f;

// Gives -1 for LEFT, 1 for RIGHT and 0 for UP or DOWN. Multiplying x offsets by it mirrors one
// drawing for both sides and collapses sideways offsets to nothing in the front and back views.
float side_sign(int dir) { return dir == LEFT ? -1.0f : (dir == RIGHT ? 1.0f : 0.0f); }

// ---- Guard Knight (50 x 60, body tile x 9..40, y 28..59) ---------------------

void sword(Painter& p, float x0, float y0, float x1, float y1, float glow) {
    p.capsule(x0, y0, x1, y1, 1.6f, 0.9f, Mat(pal::metal).b(0.8f + glow).glossy(1));
    // The blade runs from (x0, y0) to (x1, y1), and (nx, ny) is its unit normal. So the crossguard
    // spans 4 px either side of the hilt point, and the grip runs 4 px back from the hilt, away
    // from the blade.
    float dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
    float nx = -dy / l, ny = dx / l;
    p.capsule(x0 - nx * 4, y0 - ny * 4, x0 + nx * 4, y0 + ny * 4, 1.2f, Mat(pal::gold).b(0.2f));
    p.capsule(x0, y0, x0 - dx / l * 4, y0 - dy / l * 4, 1.1f, Mat(pal::brown).b(0));
}

void knight(Painter& p, int dir, int col, int special) {
    // In the special poses the bob and step are held at zero, so the figure stands still whatever
    // the column.
    float cx = 25, b = special ? 0.0f : walk_bob(col), s = side_sign(dir);
    float st = special ? 0.0f : walk_step(col);
    Mat armour = Mat(pal::metal).b(0.3f).glossy(0.7f);
    // Legs in greaves.
    for (float k : {-1.0f, 1.0f}) {
        // Seen sideways, the legs part along x by the step (k * st * 3); seen from the front or
        // back, they stand fixed 5 px either side of the centre.
        float x = s != 0 ? cx + k * st * 3 : cx + k * 5;
        // The lifted leg rises 1.5 px. Sideways it is the leg moving ahead (k * st > 0); from the
        // front, the left leg lifts on a positive step and the right leg on a negative one.
        float lift = (s != 0 ? k * st > 0 : (k < 0 ? st > 0 : st < 0)) ? 1.5f : 0.0f;
        p.capsule(x, 47 + b, x, 55 - lift, 3.2f, Mat(pal::metal).b(k > 0 && s != 0 ? -0.4f : 0));
        p.ellipse(x + s * 1.5f, 57 - lift, 4.5f, 2.5f, Mat(pal::slate).b(0.2f));
    }
    // Sword arm behind when facing sideways or away.
    if (dir == UP) sword(p, cx + 12, 40 + b, cx + 14, 24 + b, 0);
    p.ellipse(cx, 40 + b, s != 0 ? 9 : 11, 9, armour);
    p.rect(cx - 9, 44 + b, 18, 3, 1, Mat(pal::crimson).b(0.2f).noline());
    // Plumed helm.
    float hx = cx + s * 2, hy = 26 + b;
    p.capsule(hx - s * 2, hy - 9, hx - s * 8 - (s == 0 ? 0 : 0), hy - 14 + std::sin(col * TAU / 4), 2.5f, 1.5f, Mat(pal::red).b(0.3f));
    p.rect(hx - 7.5f, hy - 9, 15, 17, 6, armour);
    // The visor, the two eyes and the three dots appear only when the face is not turned away, and
    // they shift by s * 2 or s * 3 toward the facing.
    if (dir != UP) {
        p.rect(hx - 5.5f + s * 2, hy - 2, 11 - std::fabs(s) * 3, 2.5f, 1, Mat(pal::dark).flat(0).noline());
        p.fillrect(hx - 3 + s * 3, hy - 1.5f, 2, 1.5f, hex(0xff6040));
        p.fillrect(hx + 1 + s * 3, hy - 1.5f, 2, 1.5f, hex(0xff6040));
        for (int k = 0; k < 3; ++k) p.dot(hx - 2 + k * 2 + s * 3, hy + 3, pal::metal[1]);
    }
    // This branch returns before the ordinary shield and sword are drawn, and places its own
    // shield at the viewer's left.
    if (special) {
        // Facing the viewer, sword raised overhead with fire gathering (1) or flaring (2).
        float glow = special == 2 ? 1.5f : 0.5f;
        p.capsule(cx + 9, 36, cx + 12, 22, 2.3f, Mat(pal::metal).b(0.2f));
        sword(p, cx + 12, 21, cx + 13, 3, glow);
        fire_blob(p.img, cx + 13, 8, special == 2 ? 8 : 5, special == 2 ? 8 : 5, special == 2 ? 1.05f : 0.85f, 600 + uint32_t(special));
        p.rect(cx - 17, 31, 13, 20, 3, Mat(pal::navy).b(0.4f).rnd(3));
        p.circle(cx - 10.5f, 41, 3, Mat(pal::gold).sphere());
        return;
    }
    // Seen from behind, only the shield on his back is added; the sword was drawn earlier, under
    // the torso.
    if (dir == UP) {
        p.rect(cx - 13, 32 + b, 7, 18, 2, Mat(pal::navy).b(0.1f).rnd(2));
        return;
    }
    if (s == 0) {
        // Tower shield on his right (our left), sword at his left side.
        sword(p, cx + 12, 43 + b + st, cx + 14, 55 + b + st, 0);
        p.circle(cx + 11.5f, 42 + b + st, 2.8f, Mat(pal::metal).b(0.3f));
        p.rect(cx - 19, 32 + b - st, 14, 22, 3, Mat(pal::navy).b(0.4f).rnd(3));
        p.rect(cx - 16, 35 + b - st, 8, 16, 2, Mat(pal::blue).b(0.2f).noline());
        p.circle(cx - 12, 43 + b - st, 3, Mat(pal::gold).sphere().glossy(1));
    } else {
        sword(p, cx - s * 4, 42 + b, cx + s * 12, 38 + b, 0);
        p.rect(cx + s * 5 - 4, 30 + b, 8, 24, 3, Mat(pal::navy).b(0.4f).rnd(3));
        p.circle(cx + s * 5, 42 + b, 2.5f, Mat(pal::gold).sphere());
    }
}

// ---- Wind (48 x 48, body tile x 8..39, y 16..47) -----------------------------

void wind(Painter& p, int dir, int col, int mode) {
    // mode 0 drifting, 1 puffing up, 2 blasting a gust.
    float ph = col * TAU / 4, s = side_sign(dir);
    float fy = dir == UP ? -1.0f : (dir == DOWN ? 1.0f : 0.0f);
    // grow widens the puff ring, the puffs and the core: 2 when puffing up, 0.5 when blasting and
    // 0 when drifting.
    float grow = mode == 1 ? 2.0f : (mode == 2 ? 0.5f : 0.0f);
    float cx = 24, cy = 28;
    // Swirling tail below, then puffs orbiting the core.
    p.capsule(cx - s * 6, cy + 10, cx - s * 10 + std::sin(ph) * 3, cy + 17, 4, 1.5f, Mat(pal::ice).b(0.2f).rnd(3));
    // Six puffs circle the core at radius 10 + grow, squashed to 0.8 vertically. ph * 0.5 turns
    // the ring an eighth of a turn per column. Puffs in the lower half (sin(a) > 0, since y grows
    // downward) get a different shade value.
    for (int k = 0; k < 6; ++k) {
        float a = ph * 0.5f + k * TAU / 6;
        float r = 10 + grow;
        p.circle(cx + std::cos(a) * r, cy + std::sin(a) * r * 0.8f, 5.5f + grow * 0.5f, Mat(pal::ice).b(0.5f - (std::sin(a) > 0 ? 0.4f : 0)).rnd(3));
    }
    p.circle(cx, cy, 11 + grow, Mat(pal::white).sphere().b(0.2f));
    // Gusting arms: curling streams on both sides.
    for (float k : {-1.0f, 1.0f}) {
        float wave = std::sin(ph + k) * 2;
        p.capsule(cx + k * 10, cy + 2, cx + k * 20, cy - 4 + wave, 2.8f, 1.2f, Mat(pal::ice).b(0.3f));
        p.circle(cx + k * 20.5f, cy - 5 + wave, 2.2f, Mat(pal::white).b(0.4f));
    }
    // Seen from behind there is no face, so the drawing ends here.
    if (dir == UP) return;
    float fx = cx + s * 4;
    float ey = cy - 3;
    for (float k : {-1.0f, 1.0f}) {
        if (mode == 1) p.ellipse(fx + k * 7, cy + 3, 3, 2.5f, Mat(pal::pink).b(0.4f).noline());
        // The pink cheeks are drawn before this skip, so both show when puffing. Seen sideways,
        // only the eye on the facing side is drawn.
        if (s != 0 && k == -s) continue;
        p.oval(fx + k * 3.5f, ey, 1.6f, 2.6f, hex(0x203060));
        p.line(fx + k * 5.5f, ey - 4.5f, fx + k * 1.5f, ey - 3.5f, hex(0x203060));
    }
    if (mode == 2) p.ellipse(fx + s * 2, cy + 4, 3, 3.5f, Mat(pal::navy).b(0).noline());
    else if (mode == 1) p.oval(fx, cy + 4, 1.4f, 1.2f, hex(0x203060));
    else p.line(fx - 2.5f, cy + 4, fx + 2.5f, cy + 4.5f, hex(0x203060));
    if (mode == 2) {
        // The gust: streaks leaving toward the facing.
        for (int k = -1; k <= 1; ++k) {
            // By this point dir is not UP, so when s == 0 the facing is DOWN and fy is 1. The
            // streaks then run straight down, 12 to 19 px below the core; seen sideways they run
            // 12 to 20 px toward the facing.
            if (s != 0) p.line(fx + s * 12, cy + 2 + k * 5, fx + s * 20, cy + 2 + k * 5 - 1, hex(0xffffff, 220));
            else p.line(cx + k * 6, cy + fy * 12, cx + k * 6, cy + fy * 19, hex(0xffffff, 220));
        }
    }
}

// ---- Golem (50 x 60, body tile x 9..40, y 28..59) ----------------------------

void golem(Painter& p, int dir, int col) {
    float cx = 25, b = walk_bob(col), st = walk_step(col), s = side_sign(dir);
    // The back view doubles as the dazed sway.
    float sway = dir == UP ? std::sin(col * TAU / 4) * 2 : 0.0f;
    Mat rock = Mat(pal::stone).rnd(3).b(0.1f);
    Mat dark = Mat(pal::stone).rnd(3).b(-0.5f);
    for (float k : {-1.0f, 1.0f}) {
        float x = s != 0 ? cx + k * st * 3 : cx + k * 7;
        float lift = (s != 0 ? k * st > 0 : (k < 0 ? st > 0 : st < 0)) ? 1.5f : 0.0f;
        p.rect(x - 4.5f, 47 + b - lift, 9, 11, 2, k > 0 && s != 0 ? dark : rock);
    }
    float tx = cx + sway;
    // Seen sideways, a darker ellipse is drawn behind the torso before the torso itself.
    if (s != 0) p.ellipse(tx - s * 4, 36 + b, 5.5f, 8, dark);
    p.rect(tx - 14, 24 + b, 28, 24, 7, rock);
    // Plates of rock with cracks, moss on the shoulders, a glowing core in front.
    p.line(tx - 13, 36 + b, tx + 13, 35 + b, pal::stone[1]);
    p.line(tx - 2, 25 + b, tx - 4, 35 + b, pal::stone[1]);
    p.line(tx + 5, 36 + b, tx + 7, 47 + b, pal::stone[1]);
    p.line(tx + 4, 28 + b, tx + 8, 33 + b, pal::stone[1]);
    p.line(tx - 12, 37 + b, tx + 12, 36 + b, pal::stone[4]);
    p.ellipse(tx - 8, 26 + b, 5, 2.5f, Mat(pal::moss).noline().b(0.2f));
    p.ellipse(tx + 9, 26.5f + b, 3.5f, 2, Mat(pal::moss).noline());
    // The glowing core and its side lines appear only when facing the viewer.
    if (dir == DOWN) {
        p.circle(tx, 40 + b, 3.4f, Mat(pal::dark).flat(1));
        p.circle(tx, 40 + b, 2.5f, Mat(pal::lava).sphere().b(0.6f).noline());
        p.line(tx - 5, 40 + b, tx - 3.4f, 40 + b, pal::lava[3]);
        p.line(tx + 3.4f, 40 + b, tx + 5, 40 + b, pal::lava[3]);
    }
    // Head: a small block sunk between the shoulders.
    float hx = tx + s * 3;
    p.rect(hx - 7, 14 + b, 14, 13, 4, Mat(pal::stone).rnd(3).b(0.4f));
    if (dir != UP) {
        for (float k : {-1.0f, 1.0f}) {
            // Seen sideways, only the eye on the facing side is drawn, as with the other figures.
            if (s != 0 && k == -s) continue;
            p.fillrect(hx + k * 3 - 1.5f + s * 2, 19 + b, 3, 2, hex(0xffa020));
        }
        p.fillrect(hx - 4 + s * 2, 17.5f + b, 8, 1, pal::stone[1]);
    }
    // Huge arms with fists.
    for (float k : {-1.0f, 1.0f}) {
        if (s != 0 && k == -s) continue;
        // Seen sideways, only the arm with k == s is drawn, and it swings against the step. From
        // the front, the two arms sit 16 px out and swing opposite each other.
        float sw = (s != 0 ? -st : k * st) * 2;
        float ax = s != 0 ? tx - s * 1 : tx + k * 16;
        p.capsule(ax, 28 + b, ax + (s != 0 ? s * 2 : k * 2), 42 + b + sw, 4.5f, 4, rock);
        p.circle(ax + (s != 0 ? s * 2 : k * 2), 45 + b + sw, 5.5f, Mat(pal::stone).sphere().b(0.3f));
    }
}

// The golem curled into a boulder (rolling) and its leap.
void golem_ex(Painter& p, int f) {
    // The frame index splits into row f / 4 and column f % 4. Rows 0 and 1 are the rolling
    // boulder; any later row picks a leap pose by column.
    int row = f / 4, col = f % 4;
    float cx = 25;
    if (row <= 1) {
        float cy = 45;
        p.ellipse(cx, 58, 12, 2, Mat(pal::dark).flat(1).noline().a(0.5f));
        p.circle(cx, cy, 13, Mat(pal::stone).sphere().b(0));
        // Rock plates whose seams move as it rolls: vertically in row 0, sideways in row 1.
        for (int k = 0; k < 4; ++k) {
            // Four seams lie a quarter turn apart and advance a sixteenth of a turn per column.
            // Only those with cos >= 0 are drawn, offset sin * 12 from the centre and shortened by
            // cos toward the rim. For example, with k = 0 and col = 1, ph = TAU / 16, c ≈ 0.92 and
            // off ≈ 4.6.
            float ph = std::fmod(k * TAU / 4 + col * TAU / 16, TAU);
            float c = std::cos(ph);
            if (c < 0) continue;
            float off = std::sin(ph) * 12;
            if (row == 0) p.line(cx - 12 * c - 2, cy + off, cx + 12 * c + 2, cy + off, pal::stone[1]);
            else p.line(cx + off, cy - 12 * c - 2, cx + off, cy + 12 * c + 2, pal::stone[1]);
        }
        p.ellipse(cx - 5, cy - 6, 4, 2.5f, Mat(pal::moss).noline());
        p.oval(cx - 6, cy - 8, 2.5f, 1.5f, pal::stone[5]);
        return;
    }
    // The floor shadow shrinks through the leap poses (radii 14, 10, 6, 4) as the body rises. The
    // default case covers column 3.
    switch (col) {
    case 0:  // crouch
        p.ellipse(cx, 58, 14, 2, Mat(pal::dark).flat(1).noline().a(0.5f));
        p.rect(cx - 15, 36, 30, 20, 8, Mat(pal::stone).rnd(3).b(0.1f));
        p.rect(cx - 6, 28, 12, 11, 4, Mat(pal::stone).rnd(3).b(0.4f));
        for (float k : {-1.0f, 1.0f}) {
            p.fillrect(cx + k * 3 - 1.5f, 32, 3, 2, hex(0xffa020));
            p.circle(cx + k * 17, 52, 5.5f, Mat(pal::stone).sphere().b(0.3f));
        }
        break;
    case 1:  // launch / touch-down: stretched up, arms high
        p.ellipse(cx, 58, 10, 2, Mat(pal::dark).flat(1).noline().a(0.5f));
        p.rect(cx - 12, 20, 24, 30, 7, Mat(pal::stone).rnd(3).b(0.1f));
        p.rect(cx - 6, 11, 12, 11, 4, Mat(pal::stone).rnd(3).b(0.4f));
        for (float k : {-1.0f, 1.0f}) {
            p.fillrect(cx + k * 3 - 1.5f, 15, 3, 2, hex(0xffa020));
            p.capsule(cx + k * 12, 24, cx + k * 17, 8, 4, Mat(pal::stone).b(0));
            p.circle(cx + k * 17, 6, 5, Mat(pal::stone).sphere().b(0.3f));
            p.rect(cx + k * 6 - 4, 48, 8, 9, 2, Mat(pal::stone).rnd(3));
        }
        break;
    case 2:  // rising or falling: legs tucked
        p.ellipse(cx, 58, 6, 1.5f, Mat(pal::dark).flat(1).noline().a(0.4f));
        p.rect(cx - 13, 10, 26, 26, 8, Mat(pal::stone).rnd(3).b(0.1f));
        p.rect(cx - 6, 3, 12, 10, 4, Mat(pal::stone).rnd(3).b(0.4f));
        for (float k : {-1.0f, 1.0f}) {
            p.fillrect(cx + k * 3 - 1.5f, 7, 3, 2, hex(0xffa020));
            p.circle(cx + k * 14, 24, 5, Mat(pal::stone).sphere().b(0.3f));
            p.rect(cx + k * 6 - 4, 34, 8, 7, 2, Mat(pal::stone).rnd(3).b(-0.3f));
        }
        break;
    default:  // fully stretched in flight
        p.ellipse(cx, 58, 4, 1.2f, Mat(pal::dark).flat(1).noline().a(0.35f));
        p.rect(cx - 9, 6, 18, 36, 6, Mat(pal::stone).rnd(3).b(0.1f));
        p.rect(cx - 5, 0, 10, 8, 3, Mat(pal::stone).rnd(3).b(0.4f));
        for (float k : {-1.0f, 1.0f}) {
            p.capsule(cx + k * 8, 12, cx + k * 10, 2, 3.5f, Mat(pal::stone).b(0));
            p.rect(cx + k * 4 - 3, 40, 6, 10, 2, Mat(pal::stone).rnd(3).b(-0.2f));
        }
        for (int k = 0; k < 3; ++k) p.line(cx - 8 + k * 8, 52, cx - 8 + k * 8, 56, hex(0xffffff, 180));
        break;
    }
}

// ---- Leviathan (60 x 60, centred on its tile) --------------------------------

void leviathan(Painter& p, int dir, int col) {
    // Built facing up around the centre, then each point turned to the facing,
    // so the light stays top-left in every row.
    float ph = col * TAU / 4;
    // q counts clockwise quarter turns: 0 for UP, 1 for RIGHT, 2 for DOWN and 3 for LEFT.
    int q = dir == UP ? 0 : (dir == RIGHT ? 1 : (dir == DOWN ? 2 : 3));
    // Turns a point about (30, 30) by applying (x, y) -> (-y, x) q times, a clockwise quarter turn
    // on screen where y grows downward. For example, the head centre (30, 12) is (0, -18) from the
    // centre; for RIGHT it becomes (18, 0), which is (48, 30).
    auto rot = [q](Pt a) {
        float x = a.x - 30, y = a.y - 30;
        for (int k = 0; k < q; ++k) {
            float t = x;
            x = -y;
            y = t;
        }
        return Pt{x + 30, y + 30};
    };
    // The body coils behind the head: one smooth tube tapering toward the
    // tail, with a pale belly stripe and fins along the back.
    const int N = 28;
    std::vector<Pt> spine;
    std::vector<float> radius;
    // Builds 29 spine points. They start at the top of the coil (angle -TAU / 4) and sweep 0.95 of
    // a turn. The coil radius shrinks from 16 to 8 and the tube radius from 7.2 to 2.2. The path
    // follows an ellipse centred at (30, 34), squashed to 0.9 vertically, with a wobble of sin(ph
    // + t * 9) * 1.6.
    for (int k = 0; k <= N; ++k) {
        float t = float(k) / N;
        float a = -TAU / 4 + t * TAU * 0.95f;
        float r = 16 - t * 8;
        float wob = std::sin(ph + t * 9) * 1.6f;
        spine.push_back(rot({30 + std::cos(a) * (r + wob), 34 + std::sin(a) * (r + wob) * 0.9f}));
        radius.push_back(7.2f - t * 5);
    }
    // Segments are drawn from the tail toward the head, so each one nearer the head covers the one
    // before it.
    for (int k = N - 1; k >= 0; --k) {
        Pt a = spine[size_t(k)], b = spine[size_t(k) + 1];
        p.capsule(a.x, a.y, b.x, b.y, radius[size_t(k)], radius[size_t(k) + 1], Mat(pal::teal).b(0.1f).rnd(4).noline());
    }
    // A second pass lays the belly stripe, 0.35 of the tube radius, after every tube segment, so
    // no tube segment covers it.
    for (int k = N - 1; k >= 0; --k) {
        Pt a = spine[size_t(k)], b = spine[size_t(k) + 1];
        p.capsule(a.x, a.y, b.x, b.y, radius[size_t(k)] * 0.35f, radius[size_t(k) + 1] * 0.35f, Mat(pal::sand).b(0.2f).noline());
        // Fins grow at k = 1, 5, ..., 25, seven in all, and point away from (30, 33). The added
        // 0.01 keeps the length above zero.
        if (k % 4 == 1) {
            // Dorsal fin sticking out of the coil's outer side.
            float dx = a.x - 30, dy = a.y - 33, l = std::sqrt(dx * dx + dy * dy) + 0.01f;
            float r = radius[size_t(k)];
            p.capsule(a.x + dx / l * r * 0.6f, a.y + dy / l * r * 0.6f, a.x + dx / l * (r + 4), a.y + dy / l * (r + 4), 1.8f, 0.5f, Mat(pal::orange).b(0.1f));
        }
    }
    // Head at the top of the coil with horns and whiskered fins.
    Pt h = rot({30, 12});
    for (float k : {-1.0f, 1.0f}) {
        Pt a = rot({30 + k * 4, 9}), b = rot({30 + k * 9, 2 + std::sin(ph) * 0.5f});
        p.capsule(a.x, a.y, b.x, b.y, 1.8f, 0.6f, Mat(pal::sand).b(0.5f));
        Pt f0 = rot({30 + k * 7, 14}), f1 = rot({30 + k * 13, 18 + std::sin(ph + k) * 1.5f});
        p.capsule(f0.x, f0.y, f1.x, f1.y, 2.4f, 0.8f, Mat(pal::orange).b(0.2f));
    }
    p.circle(h.x, h.y, 8, Mat(pal::teal).sphere().b(0.4f).glossy(1));
    Pt snout = rot({30, 6});
    p.circle(snout.x, snout.y, 4.5f, Mat(pal::teal).sphere().b(0.6f));
    for (float k : {-1.0f, 1.0f}) {
        Pt e = rot({30 + k * 4.5f, 11});
        p.oval(e.x, e.y, 1.8f, 1.8f, hex(0xffd848));
        p.dot(e.x - 0.5f, e.y - 0.5f, hex(0x1c1a2a));
    }
}

// ---- Witch -------------------------------------------------------------------

struct WitchPose {
    int dir = DOWN;
    float y = 0;           // how high the figure is lifted off the floor
    // When true she sits on a broom and no feet are drawn; when false, both feet are drawn at the
    // base.
    bool broom_ride = true;
    int wand = -1;         // casting stage 0..3, -1 for none
    // Checked before wand, so raised arms take precedence over any casting stage.
    bool arms_up = false;
};

// s sets the lean of the peak, whose tip ends at x - s * 6, away from the facing; the front views
// pass 1.
void hat(Painter& p, float x, float y, float s) {
    p.ellipse(x, y + 1, 9, 2.6f, Mat(pal::purple).b(-0.2f));
    p.poly({{x - 5, y + 1}, {x + 5, y + 1}, {x + 2 - s * 3, y - 8}, {x - s * 6, y - 12}}, Mat(pal::purple).b(0.1f).rnd(1));
    p.rect(x - 5, y - 1.5f, 10, 2, 0.8f, Mat(pal::gold).b(0.3f).noline());
}

void witch(Painter& p, const WitchPose& w, float foot) {
    float s = side_sign(w.dir);
    float base = foot - w.y;  // where her feet are
    if (w.broom_ride) {
        // Broom along the facing (or across the frame from the front).
        float bx0 = s != 0 ? 16 - s * 12 : 2, bx1 = s != 0 ? 16 + s * 12 : 30;
        float by = base - 4;
        float tail = s != 0 ? bx0 : (w.dir == DOWN ? 30.0f : 2.0f);
        float headx = s != 0 ? bx1 : (w.dir == DOWN ? 2.0f : 30.0f);
        p.capsule(tail, by, headx, by, 1.1f, Mat(pal::bark).b(0.4f));
        // d points from the tail away from the head, so the bristles flare 6 px outward at the
        // back end.
        float d = headx > tail ? -1.0f : 1.0f;
        p.poly({{tail, by - 2}, {tail + d * 6, by - 3.5f}, {tail + d * 6, by + 3.5f}, {tail, by + 2}}, Mat(pal::gold).b(0).rnd(0.8f));
        p.line(tail + d * 5, by - 3, tail + d * 5, by + 3, pal::brown[1]);
    }
    // Cape, then dress.
    float top = base - 24;
    // The cape is drawn only when she is not facing the viewer, and before the dress so that the
    // dress covers its middle.
    if (w.dir != DOWN) p.poly({{16 - 5, top + 6}, {16 + 5, top + 6}, {16 + 8 - s * 3, base - 1}, {16 - 8 - s * 3, base - 1}}, Mat(pal::crimson).b(0.1f).rnd(1.5f));
    p.poly({{16 - 4, top + 7}, {16 + 4, top + 7}, {16 + 7, base - 2}, {16 - 7, base - 2}}, Mat(pal::violet).b(0.2f).rnd(1.5f));
    p.rect(16 - 4.5f, top + 13, 9, 1.6f, 0.5f, Mat(pal::gold).b(0.2f).noline());
    if (!w.broom_ride)
        for (float k : {-1.0f, 1.0f}) p.ellipse(16 + k * 3, base - 1.5f, 2.5f, 1.6f, Mat(pal::dark).b(0.4f));
    // Arms, wand.
    auto hand = [&](float hx, float hy, bool near) {
        p.capsule(16 + (hx > 16 ? 3.5f : -3.5f), top + 9, hx, hy, 1.4f, Mat(pal::violet).b(near ? 0.3f : -0.2f));
        p.circle(hx, hy, 1.5f, Mat(pal::skin).b(0.3f));
    };
    if (w.arms_up) {
        hand(8, top + 1, true);
        hand(24, top + 1, true);
    } else if (w.wand >= 0) {
        // These are the hand heights for casting stages 0..3, measured from the top, so w.wand
        // must be 0..3 here. Stage 1 raises the wand highest, and stage 2 thrusts it out to 11 px
        // sideways with a bigger glow and four rays.
        static const float wy[4] = {10, -2, 6, 12};
        float wx = s != 0 ? 16 + s * (w.wand == 2 ? 11.0f : 6.0f) : 24;
        float hy = top + wy[w.wand];
        hand(s != 0 ? 16 - s * 4 : 9, top + 14, false);
        float tipx = wx + (s != 0 ? s * 5 : 2), tipy = hy - (w.wand == 1 ? 6 : 2) + (w.dir == DOWN && w.wand == 2 ? 6 : 0);
        p.capsule(wx, hy, tipx, tipy, 0.7f, Mat(pal::bark).b(0.5f));
        hand(wx, hy, true);
        Rgba glow = w.wand == 2 ? hex(0xffffff) : hex(0xa0f0ff);
        p.disc(tipx, tipy, w.wand == 2 ? 2.8f : 1.6f, hex(0x88ecec));
        p.disc(tipx, tipy, w.wand == 2 ? 1.5f : 0.8f, glow);
        if (w.wand == 2)
            for (int k = 0; k < 4; ++k) p.line(tipx, tipy, tipx + std::cos(k * TAU / 4 + 0.4f) * 4.5f, tipy + std::sin(k * TAU / 4 + 0.4f) * 4.5f, hex(0xe4ffff));
    } else if (w.broom_ride) {
        hand(s != 0 ? 16 + s * 6 : 11, base - 4, false);
        hand(s != 0 ? 16 + s * 8 : 21, base - 4, true);
    } else {
        hand(s != 0 ? 16 + s * 1 : 10, top + 15, false);
        hand(s != 0 ? 16 + s * 5 : 22, top + 15, true);
    }
    // Head: face, silver hair and the hat.
    float hx = 16 + s * 1, hy = top + 2;
    p.capsule(hx - s * 2, hy, hx - s * 4, hy + 8, 4, 2.5f, Mat(pal::white).b(-0.1f));
    p.circle(hx, hy, 5, Mat(pal::skin).flat(4));
    // Seen from behind, a white disc of hair covers the whole face.
    if (w.dir == UP) {
        p.circle(hx, hy, 5, Mat(pal::white).b(0.1f));
    } else {
        p.oval(hx + 1.5f, hy + 2, 2.5f, 2.5f, pal::skin[3]);
        p.ellipse(hx - s * 2, hy - 3.2f, 5, 1.6f, Mat(pal::white).b(0.2f).noline());
        for (float k : {-1.0f, 1.0f}) {
            if (s != 0 && k == -s) continue;
            float ex = hx + k * 2 + s * 1.5f;
            p.oval(ex, hy + 0.8f, 0.9f, 1.5f, hex(0x5a1a70));
            p.dot(ex - 0.4f, hy - 0.2f, hex(0xffffff));
        }
        p.dot(hx + s * 2.5f, hy + 3.5f, pal::red[3]);
    }
    hat(p, hx, hy - 5, s == 0 ? 1.0f : s);
}

// The bob values 0, -1, -2 and -1 lift her 18 to 20 px. For example, at column 2, y is 20, so her
// feet are at 39 and her top at 15. The shadow alternates between 8 and 7 px wide.
void witch_flying(Painter& p, int dir, int col) {
    // 32 x 60 frame, body tile y 28..59; she rides high with her shadow on the floor.
    static const float bob[4] = {0, -1, -2, -1};
    p.ellipse(16, 57, 8 - float(col % 2), 2, Mat(pal::dark).flat(1).noline().a(0.5f));
    WitchPose w;
    w.dir = dir;
    w.y = 18 - bob[col];
    witch(p, w, 59);
}

void witch_cast(Painter& p, int dir, int col) {
    WitchPose w;
    w.dir = dir;
    w.broom_ride = false;
    w.wand = col;
    witch(p, w, 46);
}

// Across the columns the lift falls through 14, 8, 3 and 0. She rides the broom until column 3,
// and the shadow widens from 6 to 9 px as she nears the floor.
void witch_land(Painter& p, int dir, int col) {
    static const float height[4] = {14, 8, 3, 0};
    p.ellipse(16, 57, 6 + col, 2, Mat(pal::dark).flat(1).noline().a(0.5f));
    WitchPose w;
    w.dir = dir;
    w.y = height[col];
    w.broom_ride = col < 3;
    witch(p, w, 58);
    if (col == 3) {
        // On foot now, broom held upright beside her.
        p.capsule(26, 57, 26, 36, 1.1f, Mat(pal::bark).b(0.4f));
        p.poly({{24, 36}, {28, 36}, {29, 30}, {23, 30}}, Mat(pal::gold).b(0).rnd(0.8f));
    }
}

// She always faces the viewer. Five flakes sit on a 12 x 8 ellipse around (16, 24), with every
// other flake 6 px higher, and the ring turns an eighth of a turn per frame.
void witch_chant(Painter& p, int f) {
    float ph = f * TAU / 4;
    WitchPose w;
    w.dir = DOWN;
    w.broom_ride = false;
    w.arms_up = true;
    witch(p, w, 46);
    // Snowflakes swirling around her.
    for (int k = 0; k < 5; ++k) {
        float a = ph * 0.5f + k * TAU / 5;
        float x = 16 + std::cos(a) * 12, y = 24 + std::sin(a) * 8 - k % 2 * 6;
        Rgba c = hex(0xe4ffff);
        p.line(x - 1.5f, y, x + 1.5f, y, c);
        p.line(x, y - 1.5f, x, y + 1.5f, c);
        p.dot(x, y, hex(0xffffff));
    }
}

// The pose passed to knight is f - 8. The second lambda accepts only frames 9 and 10, which map to
// special poses 1 and 2.
Image knight_ex_sheet() {
    return frame_sheet(50, 60, [](Painter& p, int f) { knight(p, DOWN, 0, f - 8); }, [](int f) { return f == 9 || f == 10; });
}

// Only slots 4 * d + 1 and 4 * d + 2 of each four-frame row are filled. The mode equals the
// column, so column 1 puffs up and column 2 blasts. RIGHT is drawn as LEFT and then mirrored.
Image wind_ex_sheet() {
    Sheet s(48, 48);
    for (int d = 0; d < 4; ++d)
        for (int c = 1; c <= 2; ++c) {
            Image img = draw_frame(48, 48, [&](Painter& p) { wind(p, d == RIGHT ? LEFT : d, c, c); });
            s.put(4 * d + c, d == RIGHT ? img.mirrored() : img);
        }
    return s.img;
}

}  // namespace

// Each entry pairs the path img/enemy/<name>.png and the frame size with a generator that draws
// the sheet only when it is called. Frame f of the leviathan sheet uses direction f / 4 and column
// f % 4.
void add_bosses(Pictures& out) {
    auto add = [&](const char* name, int fw, int fh, std::function<Image()> fn) {
        out.push_back({std::string("img/enemy/") + name + ".png", fw, fh, false, std::move(fn)});
    };
    add("guardknight", 50, 60, [] { return dir_sheet(50, 60, [](Painter& p, int d, int c) { knight(p, d, c, 0); }); });
    add("guardknight_ex", 50, 60, knight_ex_sheet);
    add("wind", 48, 48, [] { return dir_sheet(48, 48, [](Painter& p, int d, int c) { wind(p, d, c, 0); }); });
    add("wind_ex", 48, 48, wind_ex_sheet);
    add("golem", 50, 60, [] { return dir_sheet(50, 60, golem); });
    // The predicate accepts frames below 12, which are the rows 0..2 that golem_ex draws.
    add("golem_ex", 50, 60, [] { return frame_sheet(50, 60, golem_ex, [](int f) { return f < 12; }); });
    add("leviathan", 60, 60, [] {
        return frame_sheet(60, 60, [](Painter& p, int f) { leviathan(p, f / 4, f % 4); });
    });
    add("witch", 32, 60, [] { return dir_sheet(32, 60, witch_flying); });
    add("witch_ex", 32, 48, [] { return dir_sheet(32, 48, witch_cast); });
    add("witch_ex2", 32, 60, [] { return dir_sheet(32, 60, witch_land); });
    add("witch_ex3", 32, 48, [] { return frame_sheet(32, 48, witch_chant, [](int f) { return f < 4; }); });
}
