// A fixture with the platform layer in a real window, on SDL's dummy video and audio
// drivers: no display is needed, and the devices SDL makes up (virtual pads) are read as
// real ones would be.
#pragma once

#include "app/assets.h"
#include "app/frame_loop.h"
#include "kit/kit.h"

#include <gtest/gtest.h>

#include <cstdlib>

class WindowKit : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy window never has the focus, and pads speak only to a window that has.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        kit::Options options;
        options.scale = 1;
        ASSERT_TRUE(kit::init(options));
        set_data_dir(TARVO_DATA_DIR);
    }
    void TearDown() override {
        game_reset_all();
        kit::shutdown();
    }
    // The game from its start, as the program starts it.
    static void start_game() {
        game_reset_all();
        kit::seed_random(1);
        game_startup();
    }
};
