// The share of a player's input packets that did not arrive, over its most recent frames.
//
// Every player sends one Input message per frame, so the frames of the messages that did
// arrive show which were lost. Packets still on their way count as lost until they come,
// which reordering makes brief.
#pragma once

#include <bitset>

namespace net {

class LossWindow {
  public:
    static constexpr int FRAMES = 120; // two seconds of play

    // Notes the arrival of the message of a frame (1 or more).
    void arrived(int frame);
    // Lost messages per hundred among the frames of the window; 0 before any arrival.
    int loss_percent() const;

  private:
    int oldest_ = 0; // the first frame heard of; the window does not reach before it
    int newest_ = 0;
    std::bitset<FRAMES> seen_; // bit k: the message of frame newest_ - k arrived
};

} // namespace net
