// How well a computer player plays: a table indexed by strength whose rows name how the
// state is chosen, which actions the states run and the habits that set the strengths apart.
#pragma once

#include "com/states.h"

#include <array>

enum ComStrength { COM_EASY = 0, COM_NORMAL = 1, COM_HARD = 2 };
constexpr int COM_STRENGTH_COUNT = 3;

struct ComStrengthRow {
    const char* name;
    int (*choose_state)(int number);
    const ComStateTable* states;
    // Looks at the queue before it runs and may drop it; none to run it as planned.
    void (*watch_queue)(int number);
    // Plans and starts the next command in the frame the last one ends, so a walk goes on
    // from tile to tile without stopping.
    bool plans_without_pause;
    // Keeps the brain's own timers and presses what is not queued (the remote); none for
    // nothing of the kind.
    void (*every_frame)(int number);
};

extern const std::array<ComStrengthRow, COM_STRENGTH_COUNT> COM_STRENGTHS;

// The row of a strength; anything unknown plays at normal.
const ComStrengthRow& com_strength_row(int strength);
// The strength a new brain plays at: the story rival at normal, a computer slot as the
// battle rules say unless a tool chose one for the player.
int com_strength_for(int number, int slot_mode);

int easy_choose_state(int number);
// Steps toward the nearest calm ground that stays open, or stays when that is best.
void easy_flee(int number);
// Drops the queue when its next command would leave the player no ground to live on.
void easy_watch_queue(int number);
int hard_choose_state(int number);
void hard_watch_queue(int number);
void hard_every_frame(int number);
