/*
 * Tracks which of the last 120 frames' messages arrived in a bitset anchored at the newest frame.
 */
#include "net/loss_window.h"

#include <algorithm>

namespace net {

void LossWindow::arrived(int frame) {
    if (oldest_ == 0 || frame < oldest_) oldest_ = frame;
    if (frame > newest_) {
        const int step = frame - newest_;
        // A newer frame shifts older bits up. For example, newest 10 and frame 12 shift by 2, and
        // a jump of 120 or more clears every bit.
        seen_ = step >= FRAMES ? std::bitset<FRAMES>{} : seen_ << static_cast<std::size_t>(step);
        newest_ = frame;
    }
    if (newest_ - frame < FRAMES) seen_.set(static_cast<std::size_t>(newest_ - frame));
}

int LossWindow::loss_percent() const {
    const int frames = std::min(newest_ - oldest_ + 1, FRAMES);
    if (newest_ == 0) return 0;
    return (frames - static_cast<int>(seen_.count())) * 100 / frames;
}

} // namespace net
