/*
 * Turns a heat value into a stepped flame colour and paints flame blobs into an Image. fire_blob
 * gets each pixel's heat from its distance to an ellipse that tapers upward, plus seeded tile
 * noise. It passes that heat to fire_color, which is transparent below the lowest edge and
 * otherwise jitters the heat with a Bayer term and picks the ramp step it reaches. fire_blob
 * writes only pixels with non-zero alpha.
 */
#include "fire_paint.h"

#include <algorithm>
#include <cmath>

#include "paint.h"

Rgba fire_color(float heat, int x, int y) {
    static const Rgba steps[] = {hex(0x7a1010), hex(0xc02810), hex(0xf06010), hex(0xffa020),
                                 hex(0xffd848), hex(0xfff4b0), hex(0xffffff)};
    static const float edges[] = {0.14f, 0.24f, 0.36f, 0.5f, 0.66f, 0.82f, 0.95f};
    // The flame's edge is decided without dithering, so shapes keep exact outlines.
    if (heat < edges[0]) return Rgba();
    // The jittered heat is floored at edges[0], so i never leaves the ramp. With a Bayer value of
    // 0.5, heat 0.55 passes 0.24, 0.36 and 0.5, stops at 0.66, and gives steps[3].
    float h = std::max(edges[0], heat + (bayer(x, y) - 0.5f) * 0.07f);
    int i = 0;
    while (i + 1 < 7 && h >= edges[i + 1]) ++i;
    return steps[i];
}

void fire_blob(Image& img, float cx, float cy, float rx, float ry, float strength, uint32_t seed) {
    int x0 = std::max(0, int(cx - rx - 2)), x1 = std::min(img.w - 1, int(cx + rx + 2));
    // The box reaches 1.6 ry above the centre, covering the stretched upper half, and is clamped
    // to the image.
    int y0 = std::max(0, int(cy - ry * 1.6f - 2)), y1 = std::min(img.h - 1, int(cy + ry + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // Above the centre the flame tapers upward into tongues.
            if (dy < 0) {
                // Above the centre, dy shrinks by 1.6, which stretches the flame upward. dx then
                // grows as dy nears -1: at dy = -0.8, dx is divided by 0.28, and the divisor is
                // floored at 0.25.
                dy /= 1.6f;
                dx /= std::max(0.25f, 1 + dy * 0.9f);
            }
            float d = std::sqrt(dx * dx + dy * dy);
            float n = tile_noise(float(x) * 1.7f, float(y) * 1.2f, 256, seed) - 0.5f;
            // Heat falls off linearly from strength at the centre. Noise adds up to ±0.225,
            // roughening the edge.
            float heat = (1 - d) * strength + n * 0.45f;
            Rgba c = fire_color(heat, x, y);
            if (c.a) img.set(x, y, c);
        }
}
