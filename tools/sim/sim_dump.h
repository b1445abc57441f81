// The simulator's view of one frame as a one-line JSON object.
#pragma once

#include <string>

std::string dump_frame(int frame);
