// The built-in stage layouts and the set-up of a stage's entities.
#pragma once

void clear_occupancy();
void load_stage_layout(int world, int stage, int variant);
void stage_setup();
