// RGBA pictures, the sheet layout the game cuts them into, and PNG output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba() = default;
    constexpr Rgba(int r_, int g_, int b_, int a_ = 255)
        : r(uint8_t(r_)), g(uint8_t(g_)), b(uint8_t(b_)), a(uint8_t(a_)) {}
    bool operator==(const Rgba&) const = default;
};

constexpr Rgba hex(uint32_t v, int a = 255) {
    return Rgba(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255), a);
}

Rgba mix(Rgba a, Rgba b, float t);
Rgba scale_rgb(Rgba c, float k);

struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> px;

    Image() = default;
    Image(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_)) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    Rgba at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    Rgba get(int x, int y) const { return inside(x, y) ? at(x, y) : Rgba(); }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) at(x, y) = c;
    }
    // Alpha-composites c over the pixel.
    void blend(int x, int y, Rgba c);

    void fill(Rgba c);
    void fill_rect(int x, int y, int rw, int rh, Rgba c);
    // Copies src with its top-left at (x, y); transparent source pixels are skipped.
    void paste(const Image& src, int x, int y);
    // Copies src over the region, transparent pixels included.
    void copy_in(const Image& src, int x, int y);
    Image crop(int x, int y, int cw, int ch) const;
    Image mirrored() const;
    // Quarter turns clockwise.
    Image rotated(int quarter_turns) const;
    bool empty() const;
};

// A 4 x 4 sheet of equal frames, cut row by row: frame = 4 * row + column.
struct Sheet {
    int fw, fh;
    Image img;
    Sheet(int fw_, int fh_) : fw(fw_), fh(fh_), img(4 * fw_, 4 * fh_) {}
    void put(int frame, const Image& f) { img.copy_in(f, (frame % 4) * fw, (frame / 4) * fh); }
    Image frame(int n) const { return img.crop((n % 4) * fw, (n / 4) * fh, fw, fh); }
};

// Deterministic PNG (RGBA, 8 bits, no time stamps). Returns false on I/O error.
bool write_png(const std::string& path, const Image& img);
