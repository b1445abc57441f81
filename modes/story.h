// Story play: stages, lives, joining, clears and misses.
#pragma once

struct GameState;

int story_handler(GameState& gs);
int game_over_handler(GameState& gs);
int congratulations_handler(GameState& gs);
// The scene step's first sub-step: the sound of every story character going down.
void story_all_down_sound();
