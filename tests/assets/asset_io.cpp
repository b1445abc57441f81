/*
 * Loads the game's asset files for tests through the same SDL decoders the game uses, and returns
 * empty results instead of failing when a file or format can't be read. Pictures are converted to
 * one fixed 32-bit layout and copied row by row into a flat vector. Sounds go through the mixer,
 * so both sound helpers start the platform layer with audio before asking the mixer for its
 * format.
 */
#include "asset_io.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "kit/kit.h"

std::string data_path(const std::string& relative) { return std::string(TARVO_DATA_DIR) + "/" + relative; }

void start_kit_with_audio() {
    // If init fails, started stays false, so the next call tries again; ASSERT_TRUE only leaves
    // this function, not the calling test.
    static bool started = false;
    if (started) return;
    kit::Options options;
    options.mode = kit::Mode::Offscreen;
    options.offscreen_audio = true;
    started = kit::init(options);
    ASSERT_TRUE(started);
}

Pixels load_pixels(const std::string& relative) {
    Pixels p;
    SDL_Surface* raw = IMG_Load(data_path(relative).c_str());
    if (!raw) return p;
    // RGBA8888 makes each pixel one native 32-bit value laid out 0xRRGGBBAA, whatever the file
    // held, which is the layout the Pixels accessors read.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.rgba.resize(std::size_t(p.w) * std::size_t(p.h));
    SDL_LockSurface(s);
    for (int y = 0; y < p.h; ++y) {
        // Rows sit pitch bytes apart, which may be more than w * 4, so each row is found from the
        // byte pointer.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < p.w; ++x) p.rgba[std::size_t(y * p.w + x)] = row[x];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

int mixer_rate() {
    start_kit_with_audio();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    return freq;
}

std::vector<float> load_samples(const std::string& relative) {
    start_kit_with_audio();
    std::vector<float> out;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Only native 16-bit samples are read; a mixer that isn't open (QuerySpec returns 0) or
    // another format gives an empty result.
    if (Mix_QuerySpec(&freq, &format, &channels) == 0 || format != AUDIO_S16SYS) return out;
    Mix_Chunk* chunk = Mix_LoadWAV(data_path(relative).c_str());
    if (!chunk) return out;
    const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    // alen counts bytes, and a frame holds one 2-byte sample per channel: 88200 bytes of stereo is
    // 88200 / 4 = 22050 frames.
    std::size_t frames = chunk->alen / (2 * std::size_t(channels));
    out.reserve(frames);
    // Stepping by the channel count keeps only the first channel, and dividing by 32768 maps
    // -32768..32767 to -1 up to just under 1.
    for (std::size_t i = 0; i < frames; ++i) out.push_back(float(s[i * std::size_t(channels)]) / 32768.0f);
    Mix_FreeChunk(chunk);
    return out;
}
