/*
 * Checks LossWindow against a table of arrival sequences, each fed to a fresh window and compared
 * with its expected loss_percent(). The cases cover no arrivals, a gap, a gap filled late,
 * duplicates, a late start, a full window, frames older than the window and a jump far ahead.
 */
#include "net/loss_window.h"

#include <gtest/gtest.h>

#include <vector>

using net::LossWindow;

namespace {

// Frames from..to inclusive, leaving out every multiple of skip_every; frames(1, 200, 10) gives
// 180 frames with 10, 20, … 200 missing. Zero keeps all of them and avoids a modulo by zero.
std::vector<int> frames(int from, int to, int skip_every = 0) {
    std::vector<int> out;
    for (int f = from; f <= to; ++f)
        if (skip_every == 0 || f % skip_every != 0) out.push_back(f);
    return out;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(LossWindow, CountsTheFramesWhoseMessageNeverCame) {
    const struct {
        const char* name;
        std::vector<int> arrivals;
        int loss;
    } cases[] = {
        {"nothing yet", {}, 0},
        {"all of them", frames(1, 10), 0},
        {"one of ten lost", frames(1, 4) + frames(6, 10), 10},
        {"late, not lost", frames(1, 4) + frames(6, 10) + std::vector<int>{5}, 0},
        {"twice over", frames(1, 10) + frames(1, 10), 0},
        {"a match that starts at frame 1000", frames(1000, 1099), 0},
        {"every tenth lost, window full", frames(1, 200, 10), 10},
        {"older than the window", frames(1, 130) + frames(200, 319) + std::vector<int>{150}, 0},
        {"a leap ahead", frames(1, 10) + std::vector<int>{500}, 99},
    };
    // A new window per case, so no case's arrivals affect the next.
    for (const auto& c : cases) {
        LossWindow window;
        for (int f : c.arrivals) window.arrived(f);
        EXPECT_EQ(window.loss_percent(), c.loss) << c.name;
    }
}
