// The contact sheet: every picture laid out with its name and frame grid.
#pragma once
#include <string>
#include <vector>

#include "catalogue.h"

Image contact_sheet(const std::vector<std::pair<const Picture*, Image>>& pics, int scale);
