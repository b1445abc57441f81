// The frame on which the play clock runs out: a pause press on that very frame must not
// leave the pause menu open over "TIME OUT" and the fade that follows.
#include "app/scenes.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "tests/support/game_fixture.h"
#include "ui/menu.h"

namespace {

constexpr int KEY_M = 50;

using TimeUp = GameFixture;

TEST_F(TimeUp, APausePressOnTheLastFrameOpensNoMenuOverTimeOut) {
    struct Case {
        const char* name;
        void (*start)();
        int scene;
    };
    const Case cases[] = {
        {"story", [] { start_story(1); }, SCENE_STORY},
        {"battle",
         [] {
             GameSettings s;
             s.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_MAN, SLOT_OFF, SLOT_OFF};
             copy_settings_in(s);
             start_battle("stage_1");
         },
         SCENE_BATTLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        run_until_scene_runs();
        c.start();
        for (int i = 0; i < 1200 && !(game_state()->scene == c.scene &&
                                      game_state()->scene_state == SCENE_STATE_RUN);
             ++i)
            run_frames(1);
        GameState& gs = *game_state();
        ASSERT_EQ(gs.scene_state, SCENE_STATE_RUN);
        gs.clock_elapsed = gs.clock_limit;
        hold_keys({KEY_M}, 1);
        ASSERT_EQ(gs.scene_state, STORY_STATE_TIME_UP);
        EXPECT_FALSE(menu_is_open());
        // Held on through the message and the fade: the menu stays shut until the next stage.
        hold_keys({KEY_M}, 1);
        EXPECT_FALSE(menu_is_open());
        int frames = 0;
        for (; frames < 800 && gs.scene_state != SCENE_STATE_SETUP; ++frames) {
            hold_keys({KEY_M}, 1);
            run_frames(1);
            EXPECT_FALSE(menu_is_open()) << "state " << gs.scene_state;
        }
        EXPECT_LT(frames, 800);
        TearDown();
    }
}

} // namespace
