// The heads-up display of the play scenes and the play clock.
#pragma once

#include <string>

void draw_hud();
void draw_clock();
// A dark band from top to the bottom edge under the status lines of a network game (and the
// replay mark), so that they read on every arena; it ends short of the frame rate's corner.
constexpr int STATUS_BAND_RIGHT = 490;
void draw_status_band(int top);
// The colours of those lines: a player's link, and a lost player or a desync.
constexpr unsigned STATUS_GOOD = 0xA0FFA0;
constexpr unsigned STATUS_BAD = 0xFF6060;
// "m:ss" of the frames left on the clock.
std::string clock_text(int limit, int elapsed);
