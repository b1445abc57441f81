// The world's fixed update and draw order, and the lists it walks.
#pragma once

#include "kit/kit.h"

void world_update();
void world_draw();
void free_all_lists();
// Draws a sprite glowing in a colour, then once more at the given opacity on top.
void flash_draw(int x, int y, int image, kit::Colour colour, int opacity);
// The same, rotated by angle and scaled about the centre (cx, cy).
void flash_draw_rota(double cx, double cy, double scale, double angle, int image,
                     kit::Colour colour, int opacity);
