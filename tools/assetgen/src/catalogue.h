// Every picture the game loads: where it goes, how the game cuts it, and
// the function that draws it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "image.h"

struct Picture {
    std::string path;  // relative to the data folder
    int fw, fh;        // frame size; for a single picture, the picture size
    bool single;       // a single picture rather than a 4 x 4 sheet
    std::function<Image()> make;
};

using Pictures = std::vector<Picture>;

void add_tiles(Pictures& out);
void add_effects(Pictures& out);
void add_players(Pictures& out);
void add_items(Pictures& out);
void add_objects(Pictures& out);
void add_enemies_small(Pictures& out);
void add_enemies_tall(Pictures& out);
void add_bosses(Pictures& out);
void add_bullets(Pictures& out);

Pictures all_pictures();

// Frame f (0-3) of the bomb, 32 x 32; the game's icon is drawn from it.
Image bomb_frame(int f);
