// Passwords: the code table, testing and decoding a number, and the password screen.
#pragma once

struct GameState;

enum PasswordState {
    PASSWORD_STATE_OK = 7,
    PASSWORD_STATE_WRONG = 10,
};

struct PasswordRow {
    int world;
    int stage;
    int code; // shown and typed as four digits
};

constexpr int PASSWORD_TABLE_END = 99;
// One row per world 1-4, then the end row (world 99).
extern const PasswordRow PASSWORD_TABLE[5];

int password_handler(GameState& gs);
// Hands the number entered on the password screen to the scene.
void password_enter(int value);
// 1 when the entered number is valid, 0 when it is not, -1 when nothing was entered.
int password_test();
// The place the entered number names; clears the entry. False when it names none.
bool password_decode(int& world, int& stage);
// The code shown after a game over in the world; 0 when the world has none.
int password_for_world(int world);
