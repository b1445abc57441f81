// The hard computer player (and the easy one, which plays on the same model less well): at
// each tile it judges a handful of actions by the ground it could still stand on once every
// blast is over, with each opponent near enough doing its worst, and by what the action does
// to the opponents and how far it brings it on.
#pragma once

#include "com/timeline.h"

struct Entity;

enum ModelAction { ACT_STAY, ACT_STEP, ACT_BOMB, ACT_KICK, ACT_PUNCH, ACT_REMOTE };

struct ModelChoice {
    int action = ACT_STAY;
    int dir = DIR_NONE;
    int score = 0;
    // The ground left to the player after the action, under the worst case looked at.
    int safe_tiles = 0;
};

// How a player plays on the model: whether it looks at what its opponents could do, how
// often it takes a random safe step instead and how many frames it takes to notice a change.
struct ModelStyle {
    bool worst_cases = true;
    bool attacks = true;
    int stroll_percent = 0;
    int notice_frames = 0;
};
extern const ModelStyle HARD_STYLE;
extern const ModelStyle EASY_STYLE;

// The best action for the player on the model now.
ModelChoice choose_action(const Entity& player, const ModelStyle& style);
// The model as it stands after the player's action: its bomb laid, a bomb kicked or punched,
// its oldest remote bomb set off. False for an action it cannot take.
bool model_after(const Entity& player, int action, int dir, Timeline& out);

// What the model's players do in every state: the chosen action.
void model_act(int number);
