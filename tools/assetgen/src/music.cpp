// Renders the music tracks, levels them to one loudness and encodes them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio.h"
#include "audio_out.h"
#include "tracks.h"

namespace {

// All tracks sit at the same RMS, well under the effects' peaks so those cut through.
constexpr float TARGET_RMS_DB = -17.0f;
// Peaks above this are rounded off smoothly; nothing reaches full scale.
constexpr float KNEE = 0.7f, CEILING = 0.89f;

float soft_limit(float x) {
    float a = std::fabs(x);
    if (a <= KNEE) return x;
    float over = (a - KNEE) / (CEILING - KNEE);
    float y = KNEE + (CEILING - KNEE) * std::tanh(over);
    return x < 0 ? -y : y;
}

void level(Samples& s) {
    // Two rounds: the limiter takes a little off the RMS the first time.
    for (int round = 0; round < 2; ++round) {
        float gain = std::pow(10.0f, (TARGET_RMS_DB - db(rms(s))) / 20);
        for (float& x : s) x = soft_limit(x * gain);
    }
}

}  // namespace

bool make_music(const std::string& data_dir, const PathFilter& wanted) {
    namespace fs = std::filesystem;
    for (const Track& t : all_tracks()) {
        if (!wanted(t.path)) continue;
        Samples s = t.render();
        level(s);
        fs::path out = fs::path(data_dir) / t.path;
        fs::create_directories(out.parent_path());
        if (!write_mp3(out.string(), s, 96, true)) return false;
        std::printf("%-22s %6.1f s  peak %6.1f dBFS  rms %6.1f dBFS  %s\n", t.path, double(s.size()) / RATE,
                    double(db(peak(s))), double(db(rms(s))), t.mood);
    }
    return true;
}
