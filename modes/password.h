// The password screen.
#pragma once

struct GameState;

int password_handler(GameState& gs);
// Hands the number entered on the password screen to the scene.
void password_enter(int value);
