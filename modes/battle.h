// Battle play: rounds, wins, draws, the time limit and the result screen.
#pragma once

struct GameState;

int battle_handler(GameState& gs);
int battle_result_handler(GameState& gs);
