/*
 * Helpers for story tests that drive the game with run_frames and read the shared game state
 * through gs(). The run_until and run_while loops stop at a frame limit instead of hanging.
 * Callers must therefore check the scene and state afterwards, as start_story_at does with its
 * ASSERTs.
 */
#include "tests/story/story_fixture.h"

#include "actors/damage.h"
#include "actors/lists.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/story.h"

void StoryFixture::start_story_at(int world, int stage, int players) {
    run_until_scene_runs();
    start_story(players);
    // World and stage are written after start_story and before the scene is run to its run state.
    gs().world = world;
    gs().stage = stage;
    run_until_state(SCENE_STORY, SCENE_STATE_RUN);
    ASSERT_EQ(gs().scene, SCENE_STORY);
    ASSERT_EQ(gs().scene_state, SCENE_STATE_RUN);
}

void StoryFixture::defeat(int number) {
    Entity* p = find_player(number);
    ASSERT_NE(p, nullptr);
    p->invuln = 0;
    hurt_player(*p, p->hp, KIND_FLAME);
}

void StoryFixture::press_bomb(int number) {
    constexpr int KEY_Z = 44;
    constexpr int PAD_BUTTON_1 = 0x10;
    if (number == 1)
        kit::script_set_key(KEY_Z, true);
    else
        kit::script_set_pad(number, PAD_BUTTON_1);
    // The press lasts exactly one frame. Player 1 uses the Z key, and other players use button 1
    // on their pad.
    run_frames(1);
    if (number == 1)
        kit::script_set_key(KEY_Z, false);
    else
        kit::script_set_pad(number, 0);
}

void StoryFixture::run_while_state(int limit) {
    // The scene and state are captured once, so the loop stops as soon as either changes.
    const int scene = gs().scene, state = gs().scene_state;
    for (int i = 0; i < limit && gs().scene == scene && gs().scene_state == state; ++i)
        run_frames(1);
}

void StoryFixture::run_until_state(int scene, int state, int limit) {
    for (int i = 0; i < limit && !(gs().scene == scene && gs().scene_state == state); ++i)
        run_frames(1);
}

bool StoryFixture::text_shown(const std::string& text) const {
    for (const ScreenText& t : gs().texts)
        if (text == shown_text(t)) return true;
    return false;
}
