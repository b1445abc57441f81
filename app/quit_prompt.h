// Escape during a story stage or a battle round asks before quitting; elsewhere it quits at
// once, and during key capture it cancels the capture. The question lives outside the game
// state: while it is asked a local game stands still, and nothing of it reaches a replay.
#pragma once

#include "input/input.h"

// Whether Escape asks first (it does not while a replay plays: nothing is at stake there).
void quit_prompt_enable(bool on);
// Forgets the question and the Escape key's state (tests start from nothing); whether
// Escape asks stays as it was set.
void quit_prompt_reset();
// One frame's Escape key; false when the game must end now.
bool quit_prompt_escape(bool escape_down);
// Whether the question holds this frame: it is asked, it was just answered, or the key that
// answered "no" is still held. Player 1's word answers it.
bool quit_prompt_holds(InputWord player1);
// Whether "yes" was chosen: the game ends.
bool quit_prompt_quits();
bool quit_prompt_open();
void draw_quit_prompt();
