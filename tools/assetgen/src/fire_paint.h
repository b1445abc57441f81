// Fire as a heat field: each pixel's heat (0 cold .. 1 white-hot) picks a
// colour from one flame ramp, so every fire in the game looks alike.
#pragma once
#include "image.h"

// Transparent below the flame's edge; deep red, orange, yellow, then a white core.
Rgba fire_color(float heat, int x, int y);

// A licking flame blob: heat falls off from the centre, stretched upward and
// broken up by noise. Painted over what is there.
void fire_blob(Image& img, float cx, float cy, float rx, float ry, float strength, uint32_t seed);
