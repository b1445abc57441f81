// A test fixture that starts the game headless, with scripted input and a fixed seed, and
// runs whole frames of the real frame loop.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of the frame loop with the scripted input as it stands.
    void run_frames(int n);
    // Holds the keys (scan codes) for n frames, then releases them.
    void hold_keys(std::initializer_list<int> codes, int frames);
    // Runs frames until the scene reaches the run state (at most limit frames).
    void run_until_scene_runs(int limit = 400);
    // Runs frames until the given scene is in its run state (at most 1500 frames) and
    // asserts that it got there.
    void run_until_playing(int scene);
    int frame = 0;
};

// Starts the platform layer off screen once per test program.
void ensure_kit_started();
