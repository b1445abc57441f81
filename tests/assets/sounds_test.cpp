// The effects and the music: lengths, levels, clean edges and seamless loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "asset_io.h"
#include "asset_tables.h"
#include "kit/kit.h"

namespace {

const std::vector<float>& samples(const std::string& path) {
    static std::map<std::string, std::vector<float>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, load_samples(path)).first;
    return it->second;
}

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return std::sqrt(sum / double(s.size()));
}

double peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

double db(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

}  // namespace

TEST(Sounds, EveryEffectLoadsThroughTheGameWithinItsLength) {
    start_kit_with_audio();
    for (const EffectEntry& e : EFFECTS) {
        SCOPED_TRACE(e.path);
        int handle = kit::load_sound(data_path(e.path));
        ASSERT_NE(handle, kit::INVALID);
        double seconds = kit::sound_length_ms(handle) / 1000.0;
        EXPECT_GE(seconds, e.min_s);
        EXPECT_LE(seconds, e.max_s);
    }
}

TEST(Sounds, EffectsPeakAtMostMinusOneDbAndStartAndEndWithoutAClick) {
    for (const EffectEntry& e : EFFECTS) {
        SCOPED_TRACE(e.path);
        const std::vector<float>& s = samples(e.path);
        ASSERT_GT(s.size(), 100u);
        EXPECT_LE(db(peak(s)), -1.0);
        EXPECT_GT(db(peak(s)), -6.0) << "too quiet to carry over the music";
        // Faded in and out: the edges are near silence (within the encoder's coding noise).
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        EXPECT_LT(std::fabs(s.back()), 0.05f);
    }
}

TEST(Music, EveryTrackLoadsThroughTheGameAndLastsFortyFiveToHundredTwentySeconds) {
    start_kit_with_audio();
    for (const TrackEntry& t : TRACKS) {
        SCOPED_TRACE(t.path);
        int handle = kit::load_music(data_path(t.path));
        ASSERT_NE(handle, kit::INVALID);
        double seconds = kit::sound_length_ms(handle) / 1000.0;
        EXPECT_GE(seconds, 45.0);
        EXPECT_LE(seconds, 120.0);
    }
}

TEST(Music, EveryTrackIsWholeBarsLongToTheSample) {
    // Decoded without the encoder's delay and padding, a loop is exactly its
    // bars long; any leftover silence would put the next bar off the beat.
    for (const TrackEntry& t : TRACKS) {
        SCOPED_TRACE(t.path);
        double expected = t.bars * 4 * 60.0 / t.bpm * mixer_rate();
        EXPECT_NEAR(double(samples(t.path).size()), expected, 1.0);
    }
}

TEST(Music, EveryTrackFlowsFromItsEndIntoItsStart) {
    for (const TrackEntry& t : TRACKS) {
        SCOPED_TRACE(t.path);
        const std::vector<float>& s = samples(t.path);
        ASSERT_GT(s.size(), 45u * 44100u / 2u);
        // The step from the last sample back to the first is no bigger than
        // the steps the track makes as it plays.
        std::vector<float> steps(s.size() - 1);
        for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::fabs(s[i + 1] - s[i]);
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 95 / 100), steps.end());
        float typical = steps[steps.size() * 95 / 100];
        float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, typical);
        // Nor bigger than the biggest step the music makes just before and just after it.
        float nearby = 0;
        for (std::size_t i = 0; i < 64; ++i)
            nearby = std::max({nearby, std::fabs(s[i + 1] - s[i]), std::fabs(s[s.size() - 1 - i] - s[s.size() - 2 - i])});
        EXPECT_LE(seam, nearby);
        // No stretch of silence where the loop starts over, as an encoder delay
        // left in the file would make.
        std::vector<float> head(s.begin(), s.begin() + mixer_rate() / 50);
        std::vector<float> tail(s.end() - mixer_rate() / 50, s.end());
        EXPECT_GT(rms(head), rms(s) * 0.02);
        EXPECT_GT(rms(tail), rms(s) * 0.02);
    }
}

TEST(Music, TracksShareOneLoudnessAndEffectsStandAboveIt) {
    std::vector<double> levels;
    for (const TrackEntry& t : TRACKS) levels.push_back(db(rms(samples(t.path))));
    double mean = std::accumulate(levels.begin(), levels.end(), 0.0) / double(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], mean, 1.0) << TRACKS[i].path;
    double loudest = *std::max_element(levels.begin(), levels.end());
    for (const EffectEntry& e : EFFECTS) EXPECT_GT(db(peak(samples(e.path))), loudest + 10) << e.path;
}
