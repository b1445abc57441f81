// What the benchmarks share: the platform layer off screen and a freshly started game.
#pragma once

// Starts the platform layer once, then resets the game and starts it with a fixed seed.
void fresh_game();
