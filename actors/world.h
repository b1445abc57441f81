// The world's fixed update and draw order, and the lists it walks.
#pragma once

#include "kit/kit.h"

void world_update();
void world_draw();
void free_all_lists();
// Draws a sprite glowing in a colour, then once more at the given opacity on top.
void flash_draw(int x, int y, int image, kit::Colour colour, int opacity);
