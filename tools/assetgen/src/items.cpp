// Item icons: each on a rounded badge that fills most of the tile, with a
// glint sweeping across it over the four frames.
#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "hero.h"

namespace {

// Tile size; an item sheet fills only frames 0 to 3, its top row, and the other twelve frames stay
// transparent.
constexpr int T = 32;

// A larger rounded plate with a smaller one drawn over it without an outline, so the inner face
// sits inside a rim.
void badge(Painter& p, const Ramp& r) {
    p.rect(2.5f, 2.5f, 27, 27, 6, Mat(r).rnd(4).b(-0.6f));
    p.rect(5, 5, 22, 22, 4, Mat(r).rnd(6).b(0.7f).noline());
}

// Whitens a diagonal band centred where x + y = c + 8. c moves by 19 per frame, so the band centre
// runs x + y = 2, 21, 40, 59 across frames 0 to 3. Pixels within 3.2 of that sum get 70% white and
// those within 5.6 get 30%. Transparent pixels are skipped, so the glint shows only on the badge
// and icon.
void glint(Image& img, int f) {
    float c = -6 + f * 19.0f;
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            Rgba& px = img.at(x, y);
            if (px.a == 0) continue;
            float d = std::fabs((x + y) * 0.5f - c * 0.5f - 4);
            if (d < 1.6f) px = mix(px, hex(0xffffff), 0.7f);
            else if (d < 2.8f) px = mix(px, hex(0xffffff), 0.3f);
        }
}

// A dark sphere, a metal cap, a fuse and a spark drawn as two nested discs.
void ic_bomb(Painter& p) {
    p.circle(15, 18, 7, Mat(pal::dark).sphere().b(0.4f).glossy(1.3f));
    p.rect(17, 9.5f, 5, 3.5f, 1, Mat(pal::metal).b(0.4f));
    p.capsule(20, 10, 22.5f, 7.5f, 0.9f, Mat(pal::brown).b(0.6f));
    p.disc(23.5f, 7, 1.8f, hex(0xffa020));
    p.disc(23.5f, 7, 1.0f, hex(0xfff4b0));
}

void ic_fire(Painter& p) {
    p.poly({{16, 5}, {20, 11}, {23, 16}, {23, 21}, {20, 26}, {12, 26}, {9, 21}, {9, 16}, {12, 12}, {13, 15}}, Mat(pal::orange).b(0.3f).rnd(2));
    p.poly({{16, 12}, {19, 17}, {20, 21}, {18, 24}, {14, 24}, {12, 21}, {13, 17}}, Mat(pal::yellow).b(0.8f).noline());
    p.oval(16, 21, 2, 2.5f, hex(0xfffcd0));
}

void ic_speed(Painter& p) {
    // A roller skate with speed lines.
    p.poly({{11, 8}, {18, 8}, {19, 16}, {24, 18}, {25, 22}, {10, 22}}, Mat(pal::red).b(0.4f).rnd(2));
    p.rect(10, 20, 15.5f, 3, 1, Mat(pal::white).b(0));
    for (float x : {12.5f, 22.5f}) p.circle(x, 25, 2.3f, Mat(pal::gold).sphere());
    for (int k = 0; k < 3; ++k) p.line(4, 11.0f + k * 4, 8, 11.0f + k * 4, pal::white[5]);
    p.line(12, 11, 17, 11, pal::white[5]);
}

void ic_remcon(Painter& p) {
    p.capsule(19, 9, 22, 4, 0.8f, Mat(pal::metal).b(0.5f));
    p.circle(22.5f, 4, 1.8f, Mat(pal::red).sphere().glossy(1));
    p.rect(10, 9, 12, 18, 3, Mat(pal::slate).b(0.3f));
    p.rect(12, 11, 8, 4, 1, Mat(pal::cyan).b(0.6f).noline());
    p.circle(16, 20, 2.2f, Mat(pal::red).sphere().b(0.3f));
    p.dot(12.5f, 24, pal::gold[4]);
    p.dot(18.5f, 24, pal::gold[4]);
}

void ic_passblk(Painter& p) {
    // A see-through block with a figure walking through it.
    p.rect(10, 7, 15, 18, 2, Mat(pal::crimson).b(0.5f).a(0.55f));
    for (int y = 12; y < 25; y += 5) p.line(11, float(y), 24, float(y), hex(0xf08880, 150));
    HeroPose q;
    q.dir = RIGHT;
    q.head_only = true;
    // Drawing the half-size head through a separate Painter with its own scale and offset leaves
    // p's settings as they were for the lines after it.
    Painter h = p;
    h.scale = 0.5f;
    h.ox = 3;
    h.oy = 5;
    draw_hero(h, HERO_COLORS[0], q);
    p.capsule(8, 19, 8, 25, 2, Mat(pal::white).b(0.2f));
    p.line(4, 13, 7, 13, pal::white[5]);
    p.line(3, 17, 6, 17, pal::white[5]);
}

void ic_passbomb(Painter& p) {
    p.circle(16, 21, 6.5f, Mat(pal::dark).sphere().b(0.6f).a(0.5f));
    p.capsule(19, 15, 21, 13, 0.8f, Mat(pal::brown).b(0.6f).a(0.6f));
    // A boot striding over it.
    p.poly({{6, 6}, {12, 6}, {13, 10}, {19, 11}, {20, 14}, {6, 14}}, Mat(pal::blue).b(0.4f).rnd(1.5f));
    p.rect(5.5f, 13, 15, 2.5f, 1, Mat(pal::white).b(-0.2f));
    p.line(22, 8, 26, 8, pal::white[5]);
    p.line(23, 11, 27, 11, pal::white[5]);
}

void ic_kick(Painter& p) {
    p.poly({{8, 6}, {15, 6}, {16, 15}, {24, 17}, {25, 23}, {8, 23}}, Mat(pal::brown).b(0.3f).rnd(2));
    p.rect(7.5f, 21, 18, 3.5f, 1, Mat(pal::dark).b(0.5f));
    p.line(9, 9, 14, 9, pal::brown[5]);
    p.circle(26, 12, 2.5f, Mat(pal::dark).sphere().b(0.5f));
    for (int k = 0; k < 2; ++k) p.line(27, 17.0f + k * 3, 29, 17.0f + k * 3, pal::white[5]);
}

void ic_punch(Painter& p) {
    p.rect(7, 13, 7, 9, 2, Mat(pal::white).b(0.1f));
    p.ellipse(18, 16, 8, 8, Mat(pal::red).sphere().glossy(1));
    p.ellipse(14, 20, 4, 3, Mat(pal::red).b(0.2f));
    p.line(16, 11, 16, 19, pal::red[1]);
}

void ic_heart(Painter& p) {
    p.shape(
        [](float x, float y) {
            // Two circles make the lobes and a triangle the point, all as signed distances.
            float a = sd_ellipse(x, y, 12, 12.5f, 5.5f, 5.5f), b = sd_ellipse(x, y, 20, 12.5f, 5.5f, 5.5f);
            float c = sd_poly(x, y, {{7, 14}, {25, 14}, {16, 25}});
            // Smooth union, so the lobes and the point shade as one surface.
            auto smin = [](float u, float v) {
                // Smooth minimum of radius 3: when the distances differ by 3 or more it is just
                // the smaller one; otherwise it dips below both and fills the crease. With u = v =
                // 0, h = 0.5 and the result is -3 * 0.25 = -0.75, so the seam lies 0.75 inside the
                // shape.
                float h = std::clamp(0.5f + 0.5f * (v - u) / 3, 0.0f, 1.0f);
                return v + (u - v) * h - 3 * h * (1 - h);
            };
            return smin(smin(a, b), c);
        },
        6, 6, 26, 26, Mat(pal::red).rnd(5).glossy(1.2f).b(0.2f));
    p.oval(11.5f, 11, 1.8f, 1.2f, hex(0xffffff));
}

// The 1UP icon is player one's head at 0.9 scale.
void ic_1up(Painter& p) {
    HeroPose q;
    q.head_only = true;
    Painter h = p;
    h.scale = 0.9f;
    h.ox = -2;
    h.oy = 2;
    draw_hero(h, HERO_COLORS[0], q);
}

// Each frame is painted from scratch, and the glint comes after badge and icon so its band crosses
// both; only the glint's position differs between frames.
Image item_sheet(const Ramp& badge_ramp, void (*icon)(Painter&)) {
    Sheet s(T, T);
    for (int f = 0; f < 4; ++f) {
        Image img(T, T);
        Painter p(img);
        badge(p, badge_ramp);
        icon(p);
        glint(img, f);
        outline(img);
        s.put(f, img);
    }
    return s.img;
}

}  // namespace

void add_items(Pictures& out) {
    struct Def {
        const char* name;
        const Ramp* badge;
        void (*icon)(Painter&);
    };
    // Each item has a name, which becomes its file name, a badge colour ramp and an icon function.
    static const Def defs[] = {
        {"bomb", &pal::blue, ic_bomb},       {"fire", &pal::navy, ic_fire},         {"speed", &pal::cyan, ic_speed},
        {"remcon", &pal::green, ic_remcon},   {"passblk", &pal::green, ic_passblk}, {"passbomb", &pal::green, ic_passbomb},
        {"kick", &pal::orange, ic_kick},      {"punch", &pal::orange, ic_punch},    {"heart", &pal::pink, ic_heart},
        {"1up", &pal::gold, ic_1up},
    };
    // The lambda captures the Def by value, so the deferred maker can still run after this
    // function returns; false marks a full 4 x 4 sheet, so main expects 128 x 128.
    for (const Def& d : defs)
        out.push_back({std::string("img/item/item_") + d.name + ".png", T, T, false,
                       [d] { return item_sheet(*d.badge, d.icon); }});
}
