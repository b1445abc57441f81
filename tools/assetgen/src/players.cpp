// Player sheets: the walk sheet by facing, and the extra sheet with the
// dying spin and the switch move.
#include "catalogue.h"
#include "hero.h"

namespace {

constexpr int FW = 40, FH = 48;

HeroPose walk_pose(int dir, int col) {
    HeroPose q;
    q.dir = dir;
    static const float bob[4] = {0, 1, 0, 1};
    q.bob = bob[col];
    q.scarf = col;
    if (dir == LEFT || dir == RIGHT) {
        static const float stride[4] = {0, 3.2f, 0, -3.2f};
        q.stride = stride[col];
        q.swing = -stride[col] * 0.8f;
    } else {
        q.lift_l = col == 1 ? 2.0f : 0.0f;
        q.lift_r = col == 3 ? 2.0f : 0.0f;
        q.swing = col == 1 ? 1.2f : (col == 3 ? -1.2f : 0.0f);
    }
    return q;
}

Image walk_sheet(int player) {
    const Colorway& c = HERO_COLORS[player];
    return dir_sheet(FW, FH, [&c](Painter& p, int dir, int col) { draw_hero(p, c, walk_pose(dir, col)); });
}

HeroPose dying_pose(int f) {
    // Spinning through the four facings, knees buckled and arms flung up.
    static const int dirs[4] = {DOWN, LEFT, UP, RIGHT};
    HeroPose q;
    q.dir = dirs[f];
    q.crouch = 0.7f;
    q.dizzy = true;
    q.posed_hands = true;
    static const float wave[4] = {0, 1.5f, 0, -1.5f};
    q.hand_l = {8, 24 + wave[f]};
    q.hand_r = {32, 24 - wave[f]};
    return q;
}

HeroPose switch_pose(int step) {
    HeroPose q;
    q.dir = DOWN;
    q.posed_hands = true;
    switch (step) {
    case 0:  // reach behind for the box
        q.hand_l = {11, 37};
        q.hand_r = {33, 33};
        q.bob = 0.5f;
        break;
    case 1:  // pull it out, held low at the side
        q.hand_l = {11, 37};
        q.hand_r = {31, 38};
        q.box = true;
        q.box_at = {31, 36};
        break;
    case 2:  // raise it in both hands
        q.hand_l = {15, 34};
        q.hand_r = {25, 34};
        q.box = true;
        q.box_at = {20, 33};
        q.bob = 1;
        break;
    case 3:  // flip the safety cap
        q.hand_l = {15, 35};
        q.hand_r = {25, 27};
        q.box = true;
        q.box_at = {20, 34};
        q.cap_open = true;
        q.bob = 1;
        break;
    case 4:  // thumb over the plunger
        q.hand_l = {15, 35};
        q.hand_r = {22, 28};
        q.box = true;
        q.box_at = {20, 34};
        q.cap_open = true;
        q.thumb_over = true;
        q.bob = 1;
        break;
    case 5:  // wind up: hand high, leaning back
        q.hand_l = {15, 35};
        q.hand_r = {29, 16};
        q.box = true;
        q.box_at = {20, 34};
        q.cap_open = true;
        q.bob = 2;
        break;
    case 6:  // press
        q.hand_l = {15, 36};
        q.hand_r = {21, 28};
        q.box = true;
        q.box_at = {20, 35};
        q.cap_open = true;
        q.plunger = 0.5f;
        q.crouch = 0.3f;
        break;
    default:  // plunger fully down, braced
        q.hand_l = {15, 37};
        q.hand_r = {21, 31};
        q.box = true;
        q.box_at = {20, 37};
        q.cap_open = true;
        q.plunger = 1;
        q.crouch = 0.6f;
        break;
    }
    return q;
}

Image extra_sheet(int player) {
    const Colorway& c = HERO_COLORS[player];
    Sheet s(FW, FH);
    s.img = frame_sheet(
        FW, FH,
        [&c](Painter& p, int f) {
            if (f < 4) draw_hero(p, c, dying_pose(f));
            else draw_hero(p, c, switch_pose(f - 4));
        },
        [](int f) { return f < 12; });
    // The spin's right-facing step is its left-facing one mirrored, so the hero turns round.
    s.put(3, s.frame(1).mirrored());
    return s.img;
}

}  // namespace

void add_players(Pictures& out) {
    for (int k = 0; k < 4; ++k) {
        std::string n = std::to_string(k + 1);
        out.push_back({"img/player/" + n + ".png", FW, FH, false, [k] { return walk_sheet(k); }});
    }
    for (int k = 0; k < 4; ++k) {
        std::string n = std::to_string(k + 1);
        out.push_back({"img/player/" + n + "_ex.png", FW, FH, false, [k] { return extra_sheet(k); }});
    }
}
