/*
 * Builds mock field screens from pictures already made, looking each one up by its asset path so
 * that anything filtered out by --only is quietly missing. Each of six tilesets gets a 17 x 15
 * grid of 32-pixel tiles with walls, soft blocks, a bomb, a blast cross, items, the four players
 * and a group of enemies. The soft-block layout comes from an Rng seeded from the world number.
 * field_mockups tiles the six screens two across and three down.
 */
#include "mockup.h"

#include <map>
#include <string>

#include "paint.h"

namespace {

// The pointers point into the caller's vector and stay valid only while it does.
struct Lookup {
    std::map<std::string, std::pair<const Picture*, const Image*>> by_path;
    // Draws frame n of a sheet with its top-left at (x, y); quietly skips what is missing.
    void draw(Image& dst, const std::string& path, int n, int x, int y, int quarter_turns = 0) const {
        auto it = by_path.find(path);
        if (it == by_path.end()) return;
        const Picture& p = *it->second.first;
        // A single picture is used whole; from a sheet, frame n is cut at column n % 4 and row n /
        // 4.
        Image f = p.single ? *it->second.second
                           : it->second.second->crop((n % 4) * p.fw, (n / 4) * p.fh, p.fw, p.fh);
        dst.paste(f.rotated(quarter_turns), x, y);
    }
};

Image one_field(const Lookup& L, const std::string& set, int world) {
    Image s(544, 480);
    Rng r(uint64_t(world) * 77 + 5);
    bool soft[17][15] = {};
    // Walls are the top three rows, the bottom row, columns 0 to 1 and 15 to 16, plus pillars
    // where the column is odd and the row even: (3, 4) is a wall, (3, 3) is not.
    auto wall = [](int c, int row) {
        return row <= 2 || row == 14 || c <= 1 || c >= 15 || (c % 2 == 1 && row % 2 == 0);
    };
    for (int row = 0; row < 15; ++row)
        for (int c = 0; c < 17; ++c) {
            // The first pass lays floor frame 8 + world % 4 under every cell, so walls and blocks
            // drawn later always sit on floor. Soft blocks get 45% odds, except on walls and in
            // columns 0 to 4 of rows 0 to 5, where player 1 stands.
            L.draw(s, set, 8 + world % 4, c * 32, row * 32);
            if (!wall(c, row) && !(c < 5 && row < 6) && r.f() < 0.45f) soft[c][row] = true;
        }
    for (int row = 0; row < 15; ++row)
        for (int c = 0; c < 17; ++c) {
            // Walls use frame 4 + world % 4. Most soft blocks use frame 0, but where (5c + row) %
            // 9 == 0 one of frames 1 to 3 is picked by c % 3: column 2, row 8 gives frame 3.
            if (wall(c, row)) L.draw(s, set, 4 + world % 4, c * 32, row * 32);
            else if (soft[c][row]) L.draw(s, set, (c * 5 + row) % 9 == 0 ? 1 + (c % 3) : 0, c * 32, row * 32);
        }
    // A bomb, a blast cross, items, players and enemies.
    L.draw(s, "img/bomb.png", world % 4, 4 * 32, 5 * 32);
    // The blast centre uses frame 8 + col; each arm uses the middle piece 4 + col at distance 1
    // and the end piece col at distance 2, turned 0 to 3 quarter turns for up, right, down and
    // left.
    int fx = 8, fy = 7, col = 3;
    L.draw(s, "img/fire.png", 8 + col, fx * 32, fy * 32);
    for (int k = 1; k <= 2; ++k) {
        bool end = k == 2;
        int piece = (end ? 0 : 4) + col;
        L.draw(s, "img/fire.png", piece, fx * 32, (fy - k) * 32, 0);
        L.draw(s, "img/fire.png", piece, (fx + k) * 32, fy * 32, 1);
        L.draw(s, "img/fire.png", piece, fx * 32, (fy + k) * 32, 2);
        L.draw(s, "img/fire.png", piece, (fx - k) * 32, fy * 32, 3);
    }
    static const char* items[] = {"bomb", "fire", "speed", "remcon", "passblk", "passbomb", "kick", "punch", "heart", "1up"};
    // Four consecutive items, starting at (3 * world) % 10, each showing a different glint frame.
    for (int k = 0; k < 4; ++k)
        L.draw(s, std::string("img/item/item_") + items[(world * 3 + k) % 10] + ".png", k % 4, (3 + k * 3) * 32, 3 * 32);
    // Player frames are 40 x 48 with the body's 32 x 32 tile at the bottom centre, so -4 and -16
    // set that tile on the grid cell.
    L.draw(s, "img/player/1.png", 8, 2 * 32 - 4, 3 * 32 - 16);
    L.draw(s, "img/player/2.png", 13, 6 * 32 - 4, 9 * 32 - 16);
    L.draw(s, "img/player/3.png", 5, 12 * 32 - 4, 11 * 32 - 16);
    L.draw(s, "img/player/4.png", 2, 14 * 32 - 4, 13 * 32 - 16);
    struct E {
        const char* path;
        int ox, oy;
    };
    static const std::vector<std::vector<E>> foes = {
        {{"marumaru", 0, 0}, {"kokoko", 0, 0}, {"slime", 0, 0}, {"goblin", 0, -16}},
        {{"batton", -8, -16}, {"rockrock", 0, -16}, {"pakupaku", 0, 0}, {"bombom", 0, 0}},
        {{"kurageru", 0, 0}, {"undine", 0, -16}, {"merman", 0, -16}, {"slime", 0, 0}},
        {{"rabirabi", 0, 0}, {"ghost", 0, 0}, {"airwolf", -4, -8}, {"snowman", 0, -16}},
        {{"pikorobo", 0, 0}, {"surusuru", 0, 0}, {"guardknight", -9, -28}, {"trapball", 0, 0}},
        {{"redbombom", 0, 0}, {"mach_marumaru", 0, 0}, {"volcano", 0, 0}, {"marumaru", 0, 0}},
    };
    // The world number picks one of six enemy groups; each offset aligns a sprite larger than a
    // tile in the same way.
    const auto& fl = foes[size_t(world) % foes.size()];
    for (size_t k = 0; k < fl.size(); ++k)
        L.draw(s, std::string("img/enemy/") + fl[k].path + ".png", 8 + int(k), (4 + int(k) * 3) * 32 + fl[k].ox,
               (k % 2 ? 11 : 13) * 32 + fl[k].oy);
    // A grey band covers the top 48 pixels.
    s.fill_rect(0, 0, 544, 48, Rgba(192, 192, 192));
    return s;
}

}  // namespace

Image field_mockups(const std::vector<std::pair<const Picture*, Image>>& pics) {
    Lookup L;
    for (const auto& [p, img] : pics) L.by_path[p->path] = {p, &img};
    static const char* sets[] = {"img/map/world1.png", "img/map/world2.png", "img/map/world3.png",
                                 "img/map/world4.png", "img/map/world5.png", "img/map/battle1.png"};
    // 544 x 480 per screen, two screens across and three down.
    Image out(544 * 2, 480 * 3);
    for (int k = 0; k < 6; ++k) out.copy_in(one_field(L, sets[k], k), (k % 2) * 544, (k / 2) * 480);
    return out;
}
