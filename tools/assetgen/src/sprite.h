// Helpers shared by the sprite drawings: sheets laid out by direction,
// frames with an outline pass, and a few recurring features.
#pragma once
#include <functional>

#include "paint.h"

enum Dir { UP = 0, LEFT = 1, DOWN = 2, RIGHT = 3 };

using FrameFn = std::function<void(Painter&, int frame)>;
using DirFn = std::function<void(Painter&, int dir, int col)>;

// Draws one frame of size fw x fh and outlines it.
Image draw_frame(int fw, int fh, const std::function<void(Painter&)>& fn, bool outlined = true);

// A 4 x 4 sheet whose frames are drawn one by one (frame = 4 * row + column).
// Frames for which `drawn` is false stay empty.
Image frame_sheet(int fw, int fh, const FrameFn& fn, const std::function<bool(int)>& drawn = nullptr,
                  bool outlined = true);

// A sheet laid out by direction: rows up, left, down; the right row mirrors the left one.
Image dir_sheet(int fw, int fh, const DirFn& fn, bool outlined = true);

// Eyes that look in a direction: white, dark pupil and a catch-light.
void eye(Painter& p, float x, float y, float rx, float ry, float lookx, float looky, Rgba iris = hex(0x1c1a2a));

// A pair of eyes for a creature facing `dir`, centred on (cx, cy) `sep` apart:
// both from the front, both shifted forward from the side, none from behind.
void face_eyes(Painter& p, float cx, float cy, int dir, float sep, float rx, float ry, Rgba iris = hex(0x1c1a2a));

// Walk-cycle helpers: column 0 and 2 stand, 1 and 3 step with opposite feet.
inline float walk_bob(int col) { return (col % 2) ? -1.0f : 0.0f; }
inline float walk_step(int col) { return col == 1 ? 1.0f : (col == 3 ? -1.0f : 0.0f); }

// Smooth union of two distances, blending over k px.
float smin(float a, float b, float k);
