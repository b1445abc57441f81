// The hero: a young demolition engineer, one design drawn in four colourways for
// players 1-4 (player 4 doubles as the masked rival), also used for the 1UP item and the
// title emblem. Drawn in a 40 x 48 frame whose bottom 32 x 32 is the body's tile.
// Signature shapes: a big head under a work cap with goggles pushed up on it, and a
// scarf whose ends trail behind.
#pragma once
#include "paint.h"
#include "sprite.h"

// The players differ by their outfit (cap, scarf, vest and overalls); skin, hair, shirt, belt,
// gloves and boots are the same for all four.
struct Colorway {
    const Ramp* vest;
    const Ramp* scarf;
    float vest_bias;
    bool rival; // a mask over the lower face and stern brows
};

extern const Colorway HERO_COLORS[4];

struct HeroPose {
    int dir = DOWN;
    float bob = 0;                // whole body raised by this many px
    float lift_l = 0, lift_r = 0; // feet raised (front and back views)
    float stride = 0;             // near foot forward (side view)
    float swing = 0;              // arm swing
    float crouch = 0;             // 0 standing .. 1 squashed down
    int scarf = 0;                // phase 0-3 of the scarf ends' flutter
    bool dizzy = false;
    // Hands placed by hand (switch move and title pose); otherwise they hang at the sides.
    bool posed_hands = false;
    Pt hand_l{10, 37}, hand_r{30, 37};
    // The detonator box, held at box_at when box > 0.
    bool box = false;
    Pt box_at{20, 34};
    bool cap_open = false;
    float plunger = 0; // 0 up .. 1 pressed fully down
    bool thumb_over = false;
    bool head_only = false; // just the head with cap and goggles (1UP icon)
};

void draw_hero(Painter& p, const Colorway& c, const HeroPose& pose);
// The detonator box on its own (also the HUD icon's design), centred on (x, y).
void draw_detonator(Painter& p, float x, float y, bool cap_open, float plunger);
