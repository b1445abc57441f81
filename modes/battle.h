// Battle play: rounds, wins, draws, the time limit and the result screen.
#pragma once

struct GameState;

enum BattleState {
    BATTLE_STATE_WIN = 7,
    BATTLE_STATE_ROUND_FADE = 8,
    BATTLE_STATE_NEXT = 9,
    BATTLE_STATE_DRAW = 10,
};
constexpr int STORY_STATE_TIME_UP = 13;

int battle_handler(GameState& gs);
int battle_result_handler(GameState& gs);
// The stage menu's items: item_id "stage_%d" carries the arena number.
void start_battle(const char* item_id);
