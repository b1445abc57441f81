/*
 * Picks what a computer player wants this frame. It flees when its tile is in danger. Otherwise it
 * rolls a die against a block-breaking desire that grows with the soft blocks left, taking a near
 * and reachable item first, then blocks, then near or far by how many players are close.
 */
#include "actors/lists.h"
#include "actors/queries.h"
#include "com/brain.h"
#include "com/com.h"
#include "com/search.h"
#include "kit/kit.h"

namespace {

constexpr int NEAR_RADIUS = 5;

// The wish to break blocks grows with their number, to about 100 at 112 blocks.
double block_desire(int blocks) {
    // For example, 50 blocks give 90 - 20 = 70.
    return 1.8 * blocks - 0.008 * blocks * blocks;
}

bool dice_favour_item(double desire, int dice) {
    return (desire >= 60 && dice <= 90) || (desire >= 25 && dice <= 70) ||
           (desire >= 0 && dice <= 30);
}

} // namespace

int com_choose_state(int number) {
    const Entity* player = find_player(number);
    if (!player || !find_com_brain(number)) return COM_NONE;
    const Tile t = entity_tile(*player);
    if (danger_at(t.column, t.row) > 0) return COM_FLEE;
    const double desire = block_desire(list_count(LIST_SOFT_BLOCKS));
    const int dice = kit::random(99) + 1;
    if (item_nearby(number) && dice_favour_item(desire, dice) &&
        com_act_item(number) != COM_NO_ACTION)
        return COM_ITEM;
    if (dice <= static_cast<int>(desire)) return COM_BLOCKS;
    // A count of at most one picks COM_FAR.
    return count_players_near(NEAR_RADIUS, player) <= 1 ? COM_FAR : COM_NEAR;
}
