/*
 * Colour helpers, alpha compositing, rectangle and copy operations, cropping, mirroring,
 * quarter-turn rotation and a PNG writer for the Image type. Cropping, mirroring and rotating
 * return new images and leave the source as it was. set, blend, fill_rect, paste, copy_in and crop
 * clip or pad at the picture's border, while at reads and writes without a bounds check. write_png
 * builds the whole file in memory and compresses it with zlib before it opens the output path.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <zlib.h>

// Each channel, alpha included, moves from a towards b by t and is rounded to the nearest integer:
// for t = 0.3 from 0 to 255, lround(76.5) gives 77.
Rgba mix(Rgba a, Rgba b, float t) {
    auto l = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return Rgba(l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a));
}

// Scales colour only and clamps to 0..255, so 200 * 1.5 = 300 becomes 255; alpha is kept.
Rgba scale_rgb(Rgba c, float k) {
    auto s = [k](int x) { return std::clamp(int(std::lround(x * k)), 0, 255); };
    return Rgba(s(c.r), s(c.g), s(c.b), c.a);
}

void Image::blend(int x, int y, Rgba c) {
    if (!inside(x, y) || c.a == 0) return;
    Rgba& d = at(x, y);
    // An opaque source or an empty destination needs no mixing; the source simply replaces the
    // pixel.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // The "over" rule on straight alpha: out alpha = sa + da(1 - sa), and each channel is weighted
    // by its share and divided by that alpha. Half-opaque over opaque gives 0.502 + 1 * 0.498 = 1,
    // so 255. oa is never zero here because c.a is non-zero.
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](int s, int t) { return int(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
    d = Rgba(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), int(std::lround(oa * 255)));
}

void Image::fill(Rgba c) { std::fill(px.begin(), px.end(), c); }

// Goes through set, so any part of the rectangle off the image is dropped.
void Image::fill_rect(int x, int y, int rw, int rh, Rgba c) {
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i) set(i, j, c);
}

// blend returns early on alpha 0, so fully transparent source pixels leave the destination
// untouched.
void Image::paste(const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) blend(x + i, y + j, src.at(i, j));
}

void Image::copy_in(const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) set(x + i, y + j, src.at(i, j));
}

// Reads through get, so a region reaching past the edges comes back transparent there.
Image Image::crop(int x, int y, int cw, int ch) const {
    Image out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) out.at(i, j) = get(x + i, y + j);
    return out;
}

Image Image::mirrored() const {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.at(w - 1 - i, j) = at(i, j);
    return out;
}

Image Image::rotated(int q) const {
    // Normalises negative and large turn counts: -1 becomes 3, 5 becomes 1.
    q = ((q % 4) + 4) % 4;
    if (q == 0) return *this;
    // One or three quarter turns swap width and height.
    Image out = (q == 2) ? Image(w, h) : Image(h, w);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Rgba c = at(i, j);
            if (q == 1) out.at(h - 1 - j, i) = c;
            else if (q == 2) out.at(w - 1 - i, h - 1 - j) = c;
            else out.at(j, w - 1 - i) = c;
        }
    return out;
}

// Also true for a zero-sized image.
bool Image::empty() const {
    return std::none_of(px.begin(), px.end(), [](Rgba c) { return c.a != 0; });
}

namespace {

// Big-endian, the byte order PNG uses.
void put_u32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

// The length field counts only the data, while the CRC covers the four type bytes plus the data.
void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_u32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace

bool write_png(const std::string& path, const Image& img) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(img.h) * (size_t(img.w) * 4 + 1));
    for (int y = 0; y < img.h; ++y) {
        // Every scanline starts with its filter-type byte.
        raw.push_back(0);  // filter: none
        for (int x = 0; x < img.w; ++x) {
            Rgba c = img.at(x, y);
            // Fully transparent pixels carry no colour, which also compresses better.
            if (c.a == 0) c = Rgba(0, 0, 0, 0);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    // compressBound gives the worst-case size; compress2 at level 9 then shrinks zlen to the real
    // length.
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
    z.resize(zlen);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put_u32(ihdr, uint32_t(img.w));
    put_u32(ihdr, uint32_t(img.h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "IDAT", z);
    put_chunk(out, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose is checked too, because buffered data may only fail to reach the disk on close.
    return std::fclose(f) == 0 && ok;
}
