// The heads-up display of the play scenes and the play clock.
#pragma once

#include <string>

void draw_hud();
void draw_clock();
// "m:ss" of the frames left on the clock.
std::string clock_text(int limit, int elapsed);
