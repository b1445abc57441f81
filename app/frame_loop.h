// Start-up, the fixed-order frame loop and its 60 Hz pacing.
#pragma once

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

// One pass of the frame loop. Returns false when the loop must end.
bool run_frame(FrameDraw draw);
// Resets every long-lived record to its state before start-up.
void game_reset_all();
const FrameRate& frame_rate();

// Frame-rate window step: returns the updated meter for the clock value now.
FrameRate frame_rate_step(FrameRate meter, int now);
// Milliseconds to sleep after a frame; 0 or less means no sleep.
int pacing_delay(const FrameRate& meter, int now);
