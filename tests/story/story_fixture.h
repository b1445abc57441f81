// A running game with helpers to start story stages, defeat players and press their keys.
#pragma once

#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <string>

class StoryFixture : public GameFixture {
  protected:
    // A story game of 1 or 2 players placed at world and stage, run until the stage runs.
    void start_story_at(int world, int stage, int players = 1);
    void defeat(int number);
    // Player 1 presses on the keyboard, player 2 on joypad 2.
    void press_bomb(int number);
    // Runs frames while the scene and its state stay as they are (at most limit frames).
    void run_while_state(int limit = 1200);
    // Runs frames until the scene reaches the state (at most limit frames).
    void run_until_state(int scene, int state, int limit = 1500);
    bool text_shown(const std::string& text) const;
    int lives(int number) const { return profile_get(number, STAT_LIVES); }
    GameState& gs() const { return *game_state(); }
};
