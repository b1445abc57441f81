// The music tracks: path, mood and the function that renders one loop.
#pragma once
#include <vector>

#include "synth.h"

struct Track {
    const char* path;
    const char* mood;
    Samples (*render)();
};

const std::vector<Track>& all_tracks();
