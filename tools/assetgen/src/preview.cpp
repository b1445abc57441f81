/*
 * Lays out pictures into one contact-sheet image, magnified by `scale`. A first pass places each
 * picture at scale 1, left to right, and wraps to a new row when the next one would pass the right
 * margin; the height of the last row then gives the sheet's height. A second pass draws a title,
 * then each picture's path label, its pixels over a checkerboard and, unless the picture is
 * single, a frame grid.
 */
#include "preview.h"

#include <algorithm>

#include "pixfont.h"

namespace {

constexpr int WIDTH = 1400;  // of the layout at scale 1
constexpr int GAP = 10;
constexpr int LABEL = 9;

Rgba checker(int x, int y) {
    // Squares are 8 source pixels wide. Their colour alternates with the parity of the square's
    // column plus its row.
    return ((x / 8 + y / 8) & 1) ? hex(0x5a6a5a) : hex(0x687868);
}

}  // namespace

Image contact_sheet(const std::vector<std::pair<const Picture*, Image>>& pics, int scale) {
    struct Placed {
        int x, y;
        const Picture* pic;
        const Image* img;
    };
    std::vector<Placed> placed;
    int x = GAP, y = GAP + 12, row_h = 0;
    for (const auto& [pic, img] : pics) {
        // A cell is as wide as the wider of the image and its label plus 2. Its height adds the
        // label strip above the image.
        int w = std::max(img.w, label_width(pic->path) + 2), h = img.h + LABEL;
        // The `x > GAP` test means a picture wider than the sheet still starts a row of its own,
        // instead of wrapping again forever.
        if (x + w > WIDTH - GAP && x > GAP) {
            x = GAP;
            y += row_h + GAP;
            row_h = 0;
        }
        placed.push_back({x, y, pic, &img});
        x += w + GAP;
        row_h = std::max(row_h, h);
    }
    int total_h = y + row_h + GAP;

    Image out(WIDTH * scale, total_h * scale);
    out.fill(hex(0x202028));
    draw_label(out, GAP * scale, 3 * scale, "TARVO ASSETS - " + std::to_string(pics.size()) + " PICTURES",
               hex(0xffe070), scale);
    for (const auto& pl : placed) {
        const Image& img = *pl.img;
        draw_label(out, pl.x * scale, pl.y * scale, pl.pic->path, hex(0xe0e0f0), scale);
        int ox = pl.x * scale, oy = (pl.y + LABEL) * scale;
        for (int j = 0; j < img.h * scale; ++j)
            for (int i = 0; i < img.w * scale; ++i) {
                // The checker and the source pixel are both looked up in unscaled coordinates, so
                // each source pixel becomes a scale-by-scale block.
                Rgba bg = checker(i / scale, j / scale);
                Rgba c = img.at(i / scale, j / scale);
                out.set(ox + i, oy + j, bg);
                out.blend(ox + i, oy + j, c);
            }
        if (pl.pic->single) continue;
        // Frame grid lines, drawn between frames and around the sheet.
        Rgba grid = hex(0xff40c0, 160);
        for (int k = 0; k <= 4; ++k) {
            // Lines fall at 0 to 4 frame widths and heights. The k == 4 line is pulled one pixel
            // back so it sits on the last pixel rather than just past it.
            int gx = ox + k * pl.pic->fw * scale - (k == 4 ? 1 : 0);
            int gy = oy + k * pl.pic->fh * scale - (k == 4 ? 1 : 0);
            for (int j = 0; j < img.h * scale; ++j) out.blend(gx, oy + j, grid);
            for (int i = 0; i < img.w * scale; ++i) out.blend(ox + i, gy, grid);
        }
    }
    return out;
}
