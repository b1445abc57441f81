// Every picture and sound of the game, loaded once at start-up into handle tables.
#pragma once

#include "kit/kit.h"

#include <array>
#include <string>

enum SoundEffect {
    SE_SET_BOMB = 0,
    SE_KICK,
    SE_PUNCH,
    SE_1UP,
    SE_EXPLODE,
    SE_ITEM_GET,
    SE_WARP,
    SE_MISS,
    SE_PRESSURE_BLOCK,
    SE_TARVO_SWITCH,
    SE_TARVO_EXPLODE,
    SE_STAGE_START,
    SE_STAGE_CLEAR,
    SE_COUNT,
};

constexpr int MUSIC_COUNT = 10;
constexpr int ENEMY_SHEETS = 47;
constexpr int BULLET_SHEETS = 13;

struct AssetTables {
    std::array<kit::SpriteSheet, 10> map_tiles; // world 1-6, 9 = battle
    std::array<kit::SpriteSheet, 2> fire;       // 0 fire, 1 explosion
    std::array<kit::SpriteSheet, 8> players;    // 2(n-1) normal, 2(n-1)+1 ex
    std::array<kit::SpriteSheet, ENEMY_SHEETS> enemies;
    std::array<kit::SpriteSheet, BULLET_SHEETS> bullets;
    std::array<kit::SpriteSheet, 11> items; // item kind 1-10
    kit::SpriteSheet bomb;
    std::array<kit::SpriteSheet, 6> stage_objects;
    kit::SpriteSheet switch_icon;
    int menu_picture = kit::INVALID;
    kit::SpriteSheet title_picture;
    std::array<int, SE_COUNT> sounds;
    std::array<int, MUSIC_COUNT> music;
};

// A picture file of the catalogue: path under data/ and frame size.
struct SheetFile {
    const char* path;
    int frame_w;
    int frame_h;
};

// The picture files of enemy and bullet type ids, in id order.
extern const std::array<SheetFile, ENEMY_SHEETS> ENEMY_SHEET_FILES;
extern const std::array<SheetFile, BULLET_SHEETS> BULLET_SHEET_FILES;
extern const std::array<const char*, SE_COUNT> SOUND_FILES;
extern const std::array<const char*, MUSIC_COUNT> MUSIC_FILES;

// The data folder: next to the executable, one level up (a build folder in the tree), or
// where an install puts it relative to the executable. When none exists, says on stderr
// where it looked and gives the first place.
std::string find_data_dir(const std::string& executable_dir);
// Whether dir is a folder that can be read, as a data folder named by the user must be; on
// failure false with the reason in why.
bool check_data_dir(const std::string& dir, std::string& why);
// The folder of the running program.
std::string executable_dir();
void set_data_dir(const std::string& dir);
const std::string& data_dir();

void load_images();
void load_sounds();
const AssetTables& assets();
// The HUD's lookup: set codes 1, 2, 9 map tiles, 3 fire, 4 players, 5 enemies, 6 bullets,
// 7 items, 8 bomb, 10 stage objects, 11 menu picture, 12 title picture, 13 switch icon.
const kit::SpriteSheet* image_set(int set, int index);
void play_se(int effect);
// While muted, effects and music stay silent: frames played again after a late input
// must not sound twice.
void set_sound_muted(bool muted);
bool sound_muted();
