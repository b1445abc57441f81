// The game's icon for desktops, in the sizes of the hicolor icon theme.
#pragma once
#include <string>

#include "image.h"

// The icon at size x size pixels.
Image icon(int size);
// Writes DIR/hicolor/NxN/apps/tarvo.png for every size. False on an I/O error.
bool write_icons(const std::string& dir);
