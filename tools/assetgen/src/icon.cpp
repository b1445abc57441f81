// The icon is the bomb's first frame, the picture players see most: whole multiples of its
// 32 pixels keep the pixels sharp, the smaller and in-between sizes average what each
// pixel covers.
#include "icon.h"

#include <algorithm>
#include <filesystem>

#include "catalogue.h"

namespace {

constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// The share of source pixel s (0 ... n - 1) in the span [a, b) of source pixels.
float cover(int s, float a, float b) {
    return std::max(0.0f, std::min(b, float(s + 1)) - std::max(a, float(s)));
}

}  // namespace

Image icon(int size) {
    const Image src = bomb_frame(0);
    const float step = float(src.w) / float(size);
    Image out(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float x0 = x * step, x1 = x0 + step, y0 = y * step, y1 = y0 + step;
            // Colour weighted by alpha, so transparent pixels lend the edge no colour.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = int(y0); sy < std::min(src.h, int(y1) + 1); ++sy) {
                for (int sx = int(x0); sx < std::min(src.w, int(x1) + 1); ++sx) {
                    const float w = cover(sx, x0, x1) * cover(sy, y0, y1);
                    const Rgba c = src.at(sx, sy);
                    const float wa = w * c.a;
                    r += wa * c.r;
                    g += wa * c.g;
                    b += wa * c.b;
                    a += wa;
                }
            }
            const float area = step * step;
            if (a <= 0) continue;
            out.at(x, y) = Rgba(int(r / a + 0.5f), int(g / a + 0.5f), int(b / a + 0.5f), int(a / area + 0.5f));
        }
    }
    return out;
}

bool write_icons(const std::string& dir) {
    for (int size : ICON_SIZES) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path p = std::filesystem::path(dir) / "hicolor" / name / "apps" / "tarvo.png";
        std::filesystem::create_directories(p.parent_path());
        if (!write_png(p.string(), icon(size))) return false;
    }
    return true;
}
