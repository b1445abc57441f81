#include "app/scenes.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <vector>

using SceneProtocol = GameFixture;

// LEAVE lasts one frame and starts a 70-frame wait; SETUP runs once 71 frames later and
// waits again; FADE_IN follows 71 frames later with a 90-frame wait; then INTRO and RUN.
TEST_F(SceneProtocol, TitleReachesRunAfterTheFixedFrameCounts) {
    std::vector<int> states;
    for (int i = 0; i < 240; ++i) {
        run_frames(1);
        states.push_back(game_state()->scene_state);
    }
    auto first_frame_in = [&](int state) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] == state) return static_cast<int>(i) + 1;
        return -1;
    };
    EXPECT_EQ(first_frame_in(SCENE_STATE_SETUP), 1);
    EXPECT_EQ(first_frame_in(SCENE_STATE_FADE_IN), 72);
    EXPECT_EQ(first_frame_in(SCENE_STATE_INTRO), 143);
    EXPECT_EQ(first_frame_in(SCENE_STATE_RUN), 234);
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
}
