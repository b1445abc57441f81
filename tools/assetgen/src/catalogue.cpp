/*
 * Builds the full picture list by running each add_ group in turn, tiles first and bullets last.
 */
#include "catalogue.h"

Pictures all_pictures() {
    Pictures p;
    add_tiles(p);
    add_effects(p);
    add_players(p);
    add_items(p);
    add_objects(p);
    add_enemies_small(p);
    add_enemies_tall(p);
    add_bosses(p);
    add_bullets(p);
    return p;
}
