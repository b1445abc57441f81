// Story play: stages, lives, joining, clears and misses.
#pragma once

struct GameState;

int story_handler(GameState& gs);
int game_over_handler(GameState& gs);
int congratulations_handler(GameState& gs);
// The scene step's first sub-step: the sound of every story character going down.
void story_all_down_sound();

// The title menu's story items, with 1 or 2 players.
void start_story(int players);
// The game-over menu's continue item.
void continue_story();
// The back-to-title items of the pause, game-over and congratulations menus.
void back_to_title();
