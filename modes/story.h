// Story play: stages, lives, joining, clears and misses.
#pragma once

struct GameState;

// The story's own states of SCENE_STORY; the time-up (13) is shared with the battle.
enum StoryState {
    STORY_STATE_START = 4,
    STORY_STATE_CLEAR = 7,
    STORY_STATE_CLEAR_FADE = 8,
    STORY_STATE_ADVANCE = 9,
    STORY_STATE_MISS = 10,
    STORY_STATE_FAIL_FADE = 11,
    STORY_STATE_RETRY = 12,
};

int story_handler(GameState& gs);
int game_over_handler(GameState& gs);
int congratulations_handler(GameState& gs);
// The scene step's first sub-step: the sound of every story character going down.
void story_all_down_sound();
// Ten points per whole second left on the clock for every human still standing.
void add_time_bonus();
// Whether the stage table holds a story stage at this place.
bool story_stage_exists(int world, int stage);

// The title menu's story items, with 1 or 2 players.
void start_story(int players);
// The game-over menu's continue item.
void continue_story();
// The back-to-title items of the pause, game-over and congratulations menus.
void back_to_title();
