// The pictures: sizes the game cuts them by, frames that must show something,
// floors that tile, flames that join, players that stand on their tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "asset_io.h"
#include "asset_tables.h"
#include "kit/kit.h"

namespace {

int opaque_in_frame(const Pixels& p, int fw, int fh, int frame) {
    int x0 = (frame % 4) * fw, y0 = (frame / 4) * fh, n = 0;
    for (int y = y0; y < y0 + fh; ++y)
        for (int x = x0; x < x0 + fw; ++x) n += p.alpha(x, y) > 0;
    return n;
}

// Mean colour difference between horizontally (or vertically) adjacent pixels of a frame.
double colour_step(const Pixels& p, int x0, int y0, int xa, int ya, int xb, int yb) {
    double d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(p.channel(x0 + xa, y0 + ya, c) - p.channel(x0 + xb, y0 + yb, c));
    return d;
}

}  // namespace

TEST(Pictures, EveryFileLoadsThroughTheGameAtItsCatalogueSize) {
    start_kit_with_audio();
    for (const PictureEntry& entry : PICTURES) {
        SCOPED_TRACE(entry.path);
        Pixels p = load_pixels(entry.path);
        ASSERT_TRUE(p.loaded());
        int w = 0, h = 0;
        if (entry.single) {
            EXPECT_EQ(p.w, entry.frame_w);
            EXPECT_EQ(p.h, entry.frame_h);
            int handle = kit::load_image(data_path(entry.path));
            ASSERT_NE(handle, kit::INVALID);
            ASSERT_TRUE(kit::image_size(handle, &w, &h));
            EXPECT_EQ(w, entry.frame_w);
            EXPECT_EQ(h, entry.frame_h);
            continue;
        }
        EXPECT_EQ(p.w, 4 * entry.frame_w);
        EXPECT_EQ(p.h, 4 * entry.frame_h);
        kit::SpriteSheet sheet = kit::load_sheet(data_path(entry.path), entry.frame_w, entry.frame_h);
        for (int frame : sheet) {
            ASSERT_NE(frame, kit::INVALID);
            ASSERT_TRUE(kit::image_size(frame, &w, &h));
            EXPECT_EQ(w, entry.frame_w);
            EXPECT_EQ(h, entry.frame_h);
        }
    }
}

TEST(Pictures, FramesDrawnInPlayAreNotEmpty) {
    for (const PictureEntry& entry : PICTURES) {
        SCOPED_TRACE(entry.path);
        Pixels p = load_pixels(entry.path);
        ASSERT_TRUE(p.loaded());
        for (int frame = 0; frame < 16; ++frame) {
            if (!(entry.drawn & (1u << frame))) continue;
            SCOPED_TRACE("frame " + std::to_string(frame));
            int fw = entry.single ? p.w : entry.frame_w, fh = entry.single ? p.h : entry.frame_h;
            // Even the ghost's fading frames keep a few motes.
            EXPECT_GE(opaque_in_frame(p, fw, fh, frame), 3);
        }
    }
}

TEST(Pictures, FloorsAreOpaqueAndTileWithoutSeams) {
    const char* sets[] = {"img/map/world1.png", "img/map/world2.png", "img/map/world3.png", "img/map/world4.png",
                          "img/map/world5.png", "img/map/world6.png", "img/map/battle1.png"};
    for (const char* path : sets) {
        Pixels p = load_pixels(path);
        ASSERT_TRUE(p.loaded()) << path;
        for (int frame = 8; frame < 12; ++frame) {
            SCOPED_TRACE(std::string(path) + " frame " + std::to_string(frame));
            int x0 = (frame % 4) * 32, y0 = (frame / 4) * 32;
            // The step from the last column back to the first is the step between
            // two neighbouring tiles: it must look like a step inside the tile, no
            // harsher than the most contrasting line between two inner columns.
            double across_x = 0, across_y = 0, inner_x = 0, inner_y = 0;
            for (int a = 0; a < 32; ++a) {
                for (int b = 0; b < 32; ++b) EXPECT_EQ(p.alpha(x0 + a, y0 + b), 255);
                across_x += colour_step(p, x0, y0, 31, a, 0, a);
                across_y += colour_step(p, x0, y0, a, 31, a, 0);
            }
            for (int b = 0; b + 1 < 32; ++b) {
                double col = 0, row = 0;
                for (int a = 0; a < 32; ++a) {
                    col += colour_step(p, x0, y0, b, a, b + 1, a);
                    row += colour_step(p, x0, y0, a, b, a, b + 1);
                }
                inner_x = std::max(inner_x, col);
                inner_y = std::max(inner_y, row);
            }
            EXPECT_LE(across_x, inner_x * 1.1 + 32);
            EXPECT_LE(across_y, inner_y * 1.1 + 32);
        }
    }
}

TEST(Pictures, FlamePiecesJoinIntoOneFire) {
    Pixels p = load_pixels("img/fire.png");
    ASSERT_TRUE(p.loaded());
    auto lit = [&](int row, int col, int x, int y) { return p.alpha(col * 32 + x, row * 32 + y) > 0; };
    int coverage[3][4] = {};
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE("intensity " + std::to_string(col));
        for (int i = 0; i < 32; ++i) {
            // Centre pieces meet each other on all four sides, so every edge is alike.
            EXPECT_EQ(lit(2, col, 0, i), lit(2, col, 31, i)) << "centre left/right at " << i;
            EXPECT_EQ(lit(2, col, i, 0), lit(2, col, i, 31)) << "centre top/bottom at " << i;
            EXPECT_EQ(lit(2, col, 0, i), lit(2, col, i, 0)) << "centre left/top at " << i;
            // Middle pieces chain end to end and run on into a centre.
            EXPECT_EQ(lit(1, col, i, 0), lit(1, col, i, 31)) << "middle top/bottom at " << i;
            if (lit(1, col, i, 0)) {
                EXPECT_TRUE(lit(2, col, i, 0)) << "middle into centre at " << i;
            }
            // An end piece's base is a middle piece's cross-section.
            EXPECT_EQ(lit(0, col, i, 31), lit(1, col, i, 31)) << "end base at " << i;
            // The tip stays clear of the tile above.
            EXPECT_FALSE(lit(0, col, i, 0)) << "end tip at " << i;
        }
        for (int row = 0; row < 3; ++row)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) coverage[row][col] += lit(row, col, x, y);
    }
    // Flames grow with intensity; from intensity 2 on, centre pieces are fire
    // from edge to edge, corners included, so they tile into a sea of fire.
    for (int row = 0; row < 2; ++row)
        for (int col = 1; col < 4; ++col) EXPECT_GT(coverage[row][col], coverage[row][col - 1]) << "row " << row;
    EXPECT_GE(coverage[2][2], coverage[2][1]);
    EXPECT_GE(coverage[2][1], coverage[2][0]);
    EXPECT_EQ(coverage[2][2], 32 * 32);
    EXPECT_EQ(coverage[2][3], 32 * 32);
}

TEST(Pictures, StandingCharactersPutTheirFeetOnTheTileBottom) {
    struct Standing {
        const char* path;
        int frame_w, frame_h;
    };
    const Standing standing[] = {
        {"img/player/1.png", 40, 48},          {"img/player/2.png", 40, 48},     {"img/player/3.png", 40, 48},
        {"img/player/4.png", 40, 48},          {"img/enemy/goblin.png", 32, 48}, {"img/enemy/rockrock.png", 32, 48},
        {"img/enemy/merman.png", 32, 48},      {"img/enemy/snowman.png", 32, 48}, {"img/enemy/guardknight.png", 50, 60},
        {"img/enemy/golem.png", 50, 60},       {"img/enemy/witch_ex.png", 32, 48},
    };
    for (const Standing& s : standing) {
        Pixels p = load_pixels(s.path);
        ASSERT_TRUE(p.loaded()) << s.path;
        for (int frame = 0; frame < 16; ++frame) {
            int lowest = -1;
            for (int y = 0; y < s.frame_h; ++y)
                for (int x = 0; x < s.frame_w; ++x)
                    if (p.alpha((frame % 4) * s.frame_w + x, (frame / 4) * s.frame_h + y) > 0) lowest = y;
            EXPECT_GE(lowest, s.frame_h - 4) << s.path << " frame " << frame;
        }
    }
}

namespace {

using Rgb = std::array<double, 3>;

Rgb as_seen(const Rgb& c) {
    return c;
}

// A dichromat's view without green cones: to linear light, the deuteranopia projection,
// back to sRGB.
Rgb as_seen_by_deuteranope(const Rgb& c) {
    static const double m[3][3] = {{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}};
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto encoded = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return 255 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    };
    const Rgb l{linear(c[0]), linear(c[1]), linear(c[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = encoded(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return out;
}

} // namespace

TEST(Pictures, FourPlayersAreOneHeroInDistinctColourways) {
    std::array<Pixels, 4> sheets;
    for (int k = 0; k < 4; ++k) {
        sheets[size_t(k)] = load_pixels("img/player/" + std::to_string(k + 1) + ".png");
        ASSERT_TRUE(sheets[size_t(k)].loaded());
    }
    // The same silhouette in every frame...
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            int differing = 0;
            for (std::size_t i = 0; i < sheets[0].rgba.size(); ++i)
                differing += ((sheets[size_t(a)].rgba[i] & 255) > 0) !=
                             ((sheets[size_t(b)].rgba[i] & 255) > 0);
            EXPECT_EQ(differing, 0) << "players " << a + 1 << " and " << b + 1;
        }
    // ...in clearly different colours, also for red-green colour blindness.
    struct View {
        const char* name;
        Rgb (*see)(const Rgb&);
    };
    for (const View& view :
         {View{"normal", as_seen}, View{"deuteranopia", as_seen_by_deuteranope}}) {
        std::array<Rgb, 4> mean{};
        for (int k = 0; k < 4; ++k) {
            int n = 0;
            for (std::uint32_t c : sheets[size_t(k)].rgba) {
                if ((c & 255) == 0) continue;
                ++n;
                const Rgb seen = view.see(
                    {double((c >> 24) & 255), double((c >> 16) & 255), double((c >> 8) & 255)});
                for (int ch = 0; ch < 3; ++ch) mean[size_t(k)][size_t(ch)] += seen[size_t(ch)];
            }
            for (double& m : mean[size_t(k)]) m /= n;
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                double d = 0;
                for (int ch = 0; ch < 3; ++ch)
                    d += std::abs(mean[size_t(a)][size_t(ch)] - mean[size_t(b)][size_t(ch)]);
                EXPECT_GT(d, 60) << view.name << ": players " << a + 1 << " and " << b + 1;
            }
    }
}
