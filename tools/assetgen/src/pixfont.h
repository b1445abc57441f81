// A tiny 3 x 5 pixel font for labels on the contact sheet.
#pragma once
#include <string>

#include "image.h"

// Draws text with its top-left at (x, y); each character advances 4 px * scale.
void draw_label(Image& img, int x, int y, const std::string& text, Rgba color, int scale = 1);
int label_width(const std::string& text, int scale = 1);
