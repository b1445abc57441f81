// Mock field screens for art review: each tileset laid out as a stage at
// 544 x 480 with the HUD bar, soft blocks, a blast and some characters.
#pragma once
#include <vector>

#include "catalogue.h"

Image field_mockups(const std::vector<std::pair<const Picture*, Image>>& pics);
