// Stage objects, the HUD switch icon, the title emblem and the menu plate.
#include <cmath>

#include "catalogue.h"
#include "hero.h"

namespace {

constexpr int T = 32;
constexpr float TAU = 6.2831853f;

// The exit: a warp hatch in the floor. 0-3 the iris opens and light rises;
// 4-7 the open portal's light swirls. The middle stays light and open.
Image exit_frame(int f) {
    Image img(32, 40);
    Painter p(img);
    float cx = 16, cy = 28;
    bool open = f >= 4;
    float opening = open ? 1.0f : (f + 1) / 4.0f;
    p.ellipse(cx, cy, 15, 10.5f, Mat(pal::metal).b(0.2f).rnd(3));
    p.ellipse(cx, cy + 0.5f, 12, 8, Mat(pal::navy).b(-0.5f));
    // Light well: rings of colour turning with the frame.
    float ir = 11.5f * opening, jr = 7.5f * opening;
    float turn = (open ? f - 4 : f) * TAU / 16;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = (x + 0.5f - cx) / ir, dy = (y + 0.5f - cy) / jr;
            float r = std::sqrt(dx * dx + dy * dy);
            if (ir < 0.1f || r > 1) continue;
            float a = std::atan2(dy, dx) + turn + r * 3.0f;
            float swirl = 0.5f + 0.5f * std::sin(a * 3);
            float v = (1 - r) * 0.8f + swirl * 0.35f * r;
            Rgba c = v > 0.7f ? hex(0xffffff) : (v > 0.5f ? hex(0xc0f8ff) : (v > 0.3f ? hex(0x60d8f0) : hex(0x2c90c8)));
            img.at(x, y) = c;
        }
    // Light rising out of the hatch, taller once it is open.
    float h = open ? 22.0f + 2 * float(f % 2) : 6.0f * opening * 3;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = std::fabs(x + 0.5f - cx);
            float top = cy - h;
            if (y + 0.5f < top || y + 0.5f > cy || dx > 8 * opening) continue;
            float t = (cy - y - 0.5f) / std::max(h, 1.0f);
            float k = (1 - dx / (8 * opening + 0.01f)) * (1 - t);
            if (k > 0.12f) img.blend(x, y, Rgba(200, 250, 255, int(60 + 150 * k)));
        }
    // Sparks drifting up in the open loop.
    if (open)
        for (int k = 0; k < 4; ++k) {
            float y = cy - 4 - std::fmod(float(f - 4) * 5 + k * 6, 22.0f);
            p.dot(cx - 6 + k * 4, y, hex(0xffffff));
        }
    // Rim lights around the hatch.
    for (int k = 0; k < 6; ++k) {
        float a = k * TAU / 6 + 0.3f;
        bool lit = open ? (k + f) % 2 == 0 : k <= f;
        p.dot(cx + std::cos(a) * 13.5f, cy + std::sin(a) * 9.3f, lit ? hex(0x80ffff) : pal::metal[1]);
    }
    return img;
}

Image exit_sheet() {
    Sheet s(32, 40);
    for (int f = 0; f < 8; ++f) s.put(f, exit_frame(f));
    return s.img;
}

// Current tiles: chevrons flowing toward the push direction, 8 px per column.
Image current_sheet() {
    Sheet s(T, T);
    const int dx[4] = {0, -1, 0, 1}, dy[4] = {-1, 0, 1, 0};
    for (int d = 0; d < 4; ++d)
        for (int c = 0; c < 4; ++c) {
            Image img(T, T);
            for (int y = 0; y < T; ++y)
                for (int x = 0; x < T; ++x) {
                    float u = (x + 0.5f - 16) * dx[d] + (y + 0.5f - 16) * dy[d];   // along the flow
                    float v = (x + 0.5f - 16) * dy[d] - (y + 0.5f - 16) * dx[d];   // across it
                    float phase = u - 8 * c + std::fabs(v) * 0.8f;
                    float m = std::fmod(phase + 1600, 16.0f);
                    float edge = std::fabs(v);
                    Rgba base = Rgba(40, 150, 210, 150);
                    if (edge > 13) base = Rgba(30, 110, 170, 170);
                    if (m > 10 && m < 15 && edge < 11) base = m > 13 ? Rgba(230, 250, 255, 230) : Rgba(140, 220, 250, 210);
                    img.at(x, y) = base;
                }
            s.put(4 * d + c, img);
        }
    return s.img;
}

Image caution_sheet() {
    Sheet s(T, T);
    Image img(T, T);
    Painter p(img);
    std::vector<Pt> tri = {{16, 2.5f}, {30, 28}, {2, 28}};
    p.poly(tri, Mat(pal::dark).flat(1).rnd(1));
    p.poly({{16, 6.5f}, {26.8f, 26}, {5.2f, 26}}, Mat(pal::yellow).rnd(2).b(0.4f));
    p.capsule(16, 12, 16, 19.5f, 1.6f, 1.1f, Mat(pal::dark).flat(1).noline());
    p.circle(16, 23, 1.5f, Mat(pal::dark).flat(1).noline());
    outline(img);
    s.put(0, img);
    return s.img;
}

// The HUD switch icon, 15 x 10, drawn pixel by pixel:
// K outline, S box, s box shade, Y hazard yellow, R plunger red, r its shade, W highlight, M metal stem.
Image switch_icon() {
    static const char* rows[10] = {
        "....KKKKKKK....",
        "....KRRWRRK....",
        "....KrrrrrK....",
        "......KMK......",
        ".KKKKKKMKKKKKK.",
        ".KWSSSSSSSSSSK.",
        ".KSYKYKYKYKYsK.",
        ".KSSSSSSSSSSsK.",
        ".KsssssssssssK.",
        ".KKKKKKKKKKKKK.",
    };
    Image img(15, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 15; ++x) {
            Rgba c;
            switch (rows[y][x]) {
            case 'K': c = pal::outline; break;
            case 'S': c = pal::slate[4]; break;
            case 's': c = pal::slate[2]; break;
            case 'W': c = pal::slate[5]; break;
            case 'Y': c = pal::gold[4]; break;
            case 'R': c = pal::red[3]; break;
            case 'r': c = pal::red[1]; break;
            case 'M': c = pal::metal[4]; break;
            default: continue;
            }
            img.at(x, y) = c;
        }
    return img;
}

// The emblem on the congratulations screen: the hero holding the switch box high.
Image title_emblem() {
    Image img(177, 195);
    Painter p(img);
    // A burst of rays behind him.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = x + 0.5f - 88.5f, dy = y + 0.5f - 80;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx);
            if (r > 84 || r < 20) continue;
            bool ray = std::fmod(a / TAU * 16 + 16, 1.0f) < 0.5f;
            if (!ray) continue;
            float k = 1 - r / 84;
            img.at(x, y) = Rgba(252, 184, 36, int(40 + 180 * k));
        }
    p.scale = 3.55f;
    p.ox = 88.5f - 20 * 3.55f;
    p.oy = 192 - 47 * 3.55f;
    HeroPose q;
    q.posed_hands = true;
    q.hand_l = {9, 35};
    q.hand_r = {33, 18};
    q.box = true;
    q.box_at = {34, 15};
    q.cap_open = true;
    q.bob = 0;
    draw_hero(p, HERO_COLORS[0], q);
    // Stars of triumph.
    Painter s(img);
    for (Pt st : {Pt{22, 30}, Pt{150, 40}, Pt{160, 120}, Pt{16, 110}}) {
        s.line(st.x - 5, st.y, st.x + 5, st.y, hex(0xfff4b0));
        s.line(st.x, st.y - 5, st.x, st.y + 5, hex(0xfff4b0));
        s.disc(st.x + 0.5f, st.y + 0.5f, 1.6f, hex(0xffffff));
    }
    outline(img);
    outline(img, 0.95f);
    return img;
}

// A blank plate in the menu colours; the game writes any words over it itself.
Image menu_plate() {
    Image img(160, 32);
    Painter p(img);
    p.rect(1, 1, 158, 30, 8, Mat(pal::navy).rnd(6).b(0.2f));
    p.rect(5, 5, 150, 22, 6, Mat(pal::blue).rnd(5).b(0.3f).noline());
    outline(img);
    return img;
}

}  // namespace

void add_objects(Pictures& out) {
    out.push_back({"img/obj/exit.png", 32, 40, false, exit_sheet});
    out.push_back({"img/obj/current.png", T, T, false, current_sheet});
    out.push_back({"img/obj/caution.png", T, T, false, caution_sheet});
    out.push_back({"img/obj/dummy.png", 1, 1, true, [] { return Image(1, 1); }});
    out.push_back({"img/stage/switch.png", 15, 10, true, switch_icon});
    out.push_back({"img/title_tarvo.png", 177, 195, true, title_emblem});
    out.push_back({"img/menu/game_start.png", 160, 32, true, menu_plate});
}
