// Reading the asset files for inspection: pixels through SDL_image, samples
// through SDL_mixer (the decoders the game itself uses), and the platform
// layer started once with its dummy audio device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string data_path(const std::string& relative);

// Starts the platform layer off screen with sound decoding, once per test program.
void start_kit_with_audio();

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA
    bool loaded() const { return w > 0; }
    int alpha(int x, int y) const { return int(rgba[std::size_t(y * w + x)] & 255); }
    int channel(int x, int y, int c) const { return int(rgba[std::size_t(y * w + x)] >> (24 - 8 * c)) & 255; }
};

Pixels load_pixels(const std::string& relative);

// The first channel of a decoded sound or track, in -1..1, at the mixer's rate.
std::vector<float> load_samples(const std::string& relative);
int mixer_rate();
