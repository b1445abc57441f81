// Start-up, the fixed-order frame loop and its 60 Hz pacing.
#pragma once

#include "input/input.h"

struct FrameRate {
    int window_start = 0;
    float fps = 0.0f;
    int frames = 0;
};

// Builds the long-lived records and loads the assets (the kit must be running).
void game_startup();
// Whether a pass of the frame loop draws its picture. A frame that is not drawn advances the
// game exactly as a drawn one does; only the back buffer is left untouched.
enum class FrameDraw { No, Yes };

// One pass of the frame loop with the devices' input words. Returns false when the loop
// must end.
bool run_frame(FrameDraw draw);
// The same with input words from elsewhere (a replay, the network).
bool run_frame(FrameDraw draw, const InputWords& words);

// The pieces of a pass, for loops that play several frames per picture:
// window messages, clearing, Escape and the rate meter; false when the loop must end.
bool frame_open(FrameDraw draw);
// The frame's play without drawing: input, timed events, scene, menus, world and the fade's
// settling. Returns false when the game asks to end.
bool frame_update(const InputWords& words);
// The picture of the frame; then presenting it (when drawn) and sleeping to the 60 Hz
// schedule.
void frame_draw();
void frame_show(FrameDraw draw);
// While Escape's question is asked the frame does not play: it only shows the picture (with
// the question) and keeps the pace. Returns whether that was so.
bool frame_held(FrameDraw draw, const InputWords& words);
// Whether the last pass through run_frame was held so.
bool frame_was_held();
// The mark that a replay is playing.
void set_replay_mark(bool on);
// Resets every long-lived record to its state before start-up.
void game_reset_all();
const FrameRate& frame_rate();

// Frame-rate window step: returns the updated meter for the clock value now.
FrameRate frame_rate_step(FrameRate meter, int now);
// Milliseconds to sleep after a frame; 0 or less means no sleep.
int pacing_delay(const FrameRate& meter, int now);
