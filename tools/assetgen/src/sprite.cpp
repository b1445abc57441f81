/*
 * Builds sprite images from drawing callbacks: draw_frame paints one image through a Painter and
 * outlines it only after all painting, and the two sheet builders call it once per cell and place
 * each result with Sheet::put. The remaining helpers draw eyes and blend distances.
 */
#include "sprite.h"

#include <algorithm>

Image draw_frame(int fw, int fh, const std::function<void(Painter&)>& fn, bool outlined) {
    Image img(fw, fh);
    Painter p(img);
    fn(p);
    if (outlined) outline(img);
    return img;
}

Image frame_sheet(int fw, int fh, const FrameFn& fn, const std::function<bool(int)>& drawn, bool outlined) {
    Sheet s(fw, fh);
    for (int f = 0; f < 16; ++f) {
        // An empty `drawn` tests false, so in that case all 16 frames are drawn.
        if (drawn && !drawn(f)) continue;
        s.put(f, draw_frame(fw, fh, [&](Painter& p) { fn(p, f); }, outlined));
    }
    return s.img;
}

Image dir_sheet(int fw, int fh, const DirFn& fn, bool outlined) {
    Sheet s(fw, fh);
    for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 4; ++c) s.put(4 * d + c, draw_frame(fw, fh, [&](Painter& p) { fn(p, d, c); }, outlined));
    // The callback never gets the right direction: cells 12 to 15 copy the mirrored left row,
    // cells 4 to 7.
    for (int c = 0; c < 4; ++c) s.put(12 + c, s.frame(4 + c).mirrored());
    return s.img;
}

void eye(Painter& p, float x, float y, float rx, float ry, float lx, float ly, Rgba iris) {
    p.oval(x, y, rx, ry, hex(0xf8f8ff));
    float ix = x + lx * rx * 0.35f, iy = y + ly * ry * 0.3f;
    p.oval(ix, iy, rx * 0.62f, ry * 0.72f, iris);
    p.dot(ix - rx * 0.45f, iy - ry * 0.45f, hex(0xffffff));
}

void face_eyes(Painter& p, float cx, float cy, int dir, float sep, float rx, float ry, Rgba iris) {
    if (dir == UP) return;
    if (dir == DOWN) {
        eye(p, cx - sep, cy, rx, ry, 0, 0.4f, iris);
        eye(p, cx + sep, cy, rx, ry, 0, 0.4f, iris);
        return;
    }
    float s = dir == LEFT ? -1.0f : 1.0f;
    eye(p, cx + s * sep * 0.1f, cy, rx * 0.8f, ry, s, 0.2f, iris);
    eye(p, cx + s * sep * 1.5f, cy, rx * 0.9f, ry, s, 0.2f, iris);
}

float smin(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    // Equal inputs give a - k/4; once |a - b| >= k, h reaches 0 or 1 and the plain minimum comes
    // back.
    return b + (a - b) * h - k * h * (1 - h);
}
