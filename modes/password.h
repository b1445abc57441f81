// The password screen.
#pragma once

struct GameState;

int password_handler(GameState& gs);
