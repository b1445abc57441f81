/*
 * Owns the game's picture, sound and music handles: catalogues of file paths relative to the data
 * folder, the tables the handles are loaded into, and the lookup from a numbered image set to a
 * table entry. Start-up finds the data folder and passes it to set_data_dir before load_images and
 * load_sounds, because every path is built from it at load time. Each loader runs once per
 * process. Every table entry starts as kit::INVALID, so a file that fails to load leaves its entry
 * invalid, and each failure is reported once to stderr.
 */
#include "app/assets.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

// The index in this table is the enemy sheet number, so the order matters. A file listed at
// several indices is loaded once for each index. The two numbers are the frame width and height in
// pixels.
const std::array<SheetFile, ENEMY_SHEETS> ENEMY_SHEET_FILES = {{
    {"img/enemy/marumaru.png", 32, 32},       {"img/enemy/marumaru.png", 32, 32},
    {"img/enemy/kokoko.png", 32, 32},         {"img/enemy/slime.png", 32, 32},
    {"img/enemy/goblin.png", 32, 48},         {"img/enemy/batton.png", 48, 48},
    {"img/enemy/rockrock.png", 32, 48},       {"img/enemy/rockrock_ex.png", 32, 48},
    {"img/enemy/pakupaku.png", 32, 32},       {"img/enemy/bombom.png", 32, 32},
    {"img/enemy/bombom_ex.png", 32, 32},      {"img/enemy/kurageru.png", 32, 32},
    {"img/enemy/kurageru_ex.png", 32, 32},    {"img/enemy/undine.png", 32, 48},
    {"img/enemy/merman.png", 32, 48},         {"img/enemy/merman_ex.png", 48, 48},
    {"img/enemy/rabirabi.png", 32, 32},       {"img/enemy/ghost.png", 32, 32},
    {"img/enemy/ghost_ex.png", 32, 32},       {"img/enemy/airwolf.png", 40, 40},
    {"img/enemy/snowman.png", 32, 48},        {"img/enemy/snowman_ex.png", 32, 48},
    {"img/enemy/redbombom.png", 32, 32},      {"img/enemy/redbombom_ex.png", 32, 32},
    {"img/enemy/mach_marumaru.png", 32, 32},  {"img/enemy/pikorobo.png", 32, 32},
    {"img/enemy/surusuru.png", 32, 32},       {"img/enemy/guardknight.png", 50, 60},
    {"img/enemy/guardknight_ex.png", 50, 60}, {"img/enemy/wind.png", 48, 48},
    {"img/enemy/wind_ex.png", 48, 48},        {"img/enemy/golem.png", 50, 60},
    {"img/enemy/golem_ex.png", 50, 60},       {"img/enemy/leviathan.png", 60, 60},
    {"img/enemy/witch.png", 32, 60},          {"img/enemy/witch_ex.png", 32, 48},
    {"img/enemy/witch_ex2.png", 32, 60},      {"img/enemy/witch_ex3.png", 32, 48},
    {"img/enemy/marumaru.png", 32, 32},       {"img/enemy/log.png", 32, 32},
    {"img/enemy/volcano.png", 32, 32},        {"img/enemy/volcano.png", 32, 32},
    {"img/enemy/volcano.png", 32, 32},        {"img/enemy/volcano.png", 32, 32},
    {"img/enemy/snowslide.png", 32, 32},      {"img/enemy/resur_block.png", 32, 32},
    {"img/enemy/trapball.png", 32, 32},
}};

// Indexed by bullet sheet number like the enemy table; the two tornado and crystal entries are
// separate sheets of the same files.
const std::array<SheetFile, BULLET_SHEETS> BULLET_SHEET_FILES = {{
    {"img/bullet/dengeki.png", 32, 32},
    {"img/bullet/yari.png", 48, 48},
    {"img/bullet/bullet.png", 38, 38},
    {"img/bullet/snow.png", 30, 30},
    {"img/bullet/fire.png", 32, 32},
    {"img/bullet/tornado.png", 40, 40},
    {"img/bullet/tornado.png", 40, 40},
    {"img/bullet/log.png", 160, 32},
    {"img/bullet/snowslide.png", 224, 32},
    {"img/bullet/lazer.png", 32, 160},
    {"img/bullet/bubble.png", 32, 32},
    {"img/bullet/crystal.png", 96, 96},
    {"img/bullet/crystal.png", 96, 96},
}};

// Indexed by the effect code that play_se receives.
const std::array<const char*, SE_COUNT> SOUND_FILES = {
    "sound/set_bomb.mp3",     "sound/kick.mp3",          "sound/punch.mp3",
    "sound/1up.mp3",          "sound/explode.mp3",       "sound/item_get.mp3",
    "sound/warp.mp3",         "sound/miss.mp3",          "sound/pressure_block.wav",
    "sound/tarvo_switch.mp3", "sound/tarvo_explode.mp3", "sound/stage_start.mp3",
    "sound/stage_clear.mp3",
};

const std::array<const char*, MUSIC_COUNT> MUSIC_FILES = {
    "music/top.mp3",     "music/world_1.mp3",   "music/world_2.mp3", "music/world_3.mp3",
    "music/world_4.mp3", "music/world_5.mp3",   "music/battle.mp3",  "music/ending.mp3",
    "music/boss.mp3",    "music/last_boss.mp3",
};

namespace {

// Every handle starts as kit::INVALID, so drawing and playback can tell "not loaded" apart from a
// real handle, whether or not loading has run.
AssetTables g_assets = [] {
    AssetTables t;
    kit::SpriteSheet none;
    none.fill(kit::INVALID);
    t.map_tiles.fill(none);
    t.fire.fill(none);
    t.players.fill(none);
    t.enemies.fill(none);
    t.bullets.fill(none);
    t.items.fill(none);
    t.bomb = none;
    t.stage_objects.fill(none);
    t.switch_icon = none;
    t.title_picture = none;
    t.sounds.fill(kit::INVALID);
    t.music.fill(kit::INVALID);
    return t;
}();

// Until set_data_dir is called, paths are relative to the working folder.
std::string g_data_dir = "data";

// Item kind k uses entry k - 1 here; items[0] is never loaded.
constexpr const char* ITEM_FILES[] = {
    "img/item/item_bomb.png",   "img/item/item_fire.png",    "img/item/item_speed.png",
    "img/item/item_remcon.png", "img/item/item_passblk.png", "img/item/item_passbomb.png",
    "img/item/item_kick.png",   "img/item/item_punch.png",   "img/item/item_heart.png",
    "img/item/item_1up.png",
};

// The files already reported as not loaded: several tables share a file.
std::vector<std::string> g_reported;

std::string path_of(const char* relative) {
    return g_data_dir + "/" + relative;
}

// Says once per file, in one line, why the kit's last load of it failed. Nothing is said per
// file when the data folder itself is missing: start-up has said that once already.
void report_failure(const std::string& path) {
    std::string why = kit::load_error();
    std::error_code ec;
    // An empty kit error counts as success. A missing data folder and a file already reported both
    // stay silent.
    if (why.empty() || !std::filesystem::is_directory(g_data_dir, ec) ||
        std::find(g_reported.begin(), g_reported.end(), path) != g_reported.end())
        return;
    g_reported.push_back(path);
    // The kit's message is replaced when the file is simply absent, and any newlines are turned
    // into spaces so each failure takes one line.
    if (!std::filesystem::exists(path, ec)) why = "no such file";
    std::replace(why.begin(), why.end(), '\n', ' ');
    std::fprintf(stderr, "tarvo: cannot load %s: %s\n", path.c_str(), why.c_str());
}

// Loads one file of the catalogue through the kit, reporting a failure.
template <typename Load> auto load_file(const char* relative, Load&& load) {
    const std::string path = path_of(relative);
    auto handles = load(path);
    // This relies on kit::load_error describing the load just made, so nothing may load between
    // the two calls.
    report_failure(path);
    return handles;
}

kit::SpriteSheet sheet(const char* relative, int w, int h) {
    return load_file(relative,
                     [w, h](const std::string& path) { return kit::load_sheet(path, w, h); });
}

} // namespace

// The first candidate that is a directory wins. When none is, the folder next to the program is
// still returned after one warning, and the later per-file failures stay silent because
// report_failure checks for the folder.
std::string find_data_dir(const std::string& executable_dir) {
    namespace fs = std::filesystem;
    const fs::path base(executable_dir);
    // Next to the program, one level up (a build folder in the tree), or where an install
    // puts it (share/games/tarvo beside games/).
    const fs::path candidates[] = {base / "data", base.parent_path() / "data",
                                   (base / TARVO_INSTALLED_DATA).lexically_normal()};
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    std::fprintf(stderr,
                 "tarvo: no data folder at %s, %s or %s; running without pictures and sound\n",
                 candidates[0].c_str(), candidates[1].c_str(), candidates[2].c_str());
    return candidates[0].string();
}

// Succeeds only if the path exists, is a directory and can be opened for listing. On failure why
// holds the errno text or the reason.
bool check_data_dir(const std::string& dir, std::string& why) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "it is not a folder";
        return false;
    }
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) {
        why = std::strerror(errno);
        return false;
    }
    ::closedir(listing);
    return true;
}

std::string executable_dir() {
    std::error_code ec;
    // This reads the Linux /proc link. If that fails it falls back to the working folder, and to
    // an empty string if that fails too.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return self.parent_path().string();
}

void set_data_dir(const std::string& dir) {
    g_data_dir = dir;
}
const std::string& data_dir() {
    return g_data_dir;
}

void load_images() {
    // Loaded once per process: a second start-up (tests) keeps the tables it has.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // 64 bytes is enough for the longest pattern here; snprintf truncates rather than overruns.
    char path[64];
    for (int w = 1; w <= 6; ++w) {
        std::snprintf(path, sizeof path, "img/map/world%d.png", w);
        // Only worlds 1 to 6 and index 9 (battle) get tiles; indices 0, 7 and 8 stay invalid.
        g_assets.map_tiles[static_cast<std::size_t>(w)] = sheet(path, 32, 32);
    }
    g_assets.map_tiles[9] = sheet("img/map/battle1.png", 32, 32);
    g_assets.fire[0] = sheet("img/fire.png", 32, 32);
    g_assets.fire[1] = sheet("img/explosion.png", 32, 48);
    for (int n = 1; n <= 4; ++n) {
        std::snprintf(path, sizeof path, "img/player/%d.png", n);
        // Each player number has two sheets side by side: player 3 uses indices 4 and 5 for its
        // plain and _ex sheets.
        g_assets.players[static_cast<std::size_t>(2 * (n - 1))] = sheet(path, 40, 48);
        std::snprintf(path, sizeof path, "img/player/%d_ex.png", n);
        g_assets.players[static_cast<std::size_t>(2 * (n - 1) + 1)] = sheet(path, 40, 48);
    }
    for (std::size_t i = 0; i < ENEMY_SHEET_FILES.size(); ++i) {
        const SheetFile& f = ENEMY_SHEET_FILES[i];
        g_assets.enemies[i] = sheet(f.path, f.frame_w, f.frame_h);
    }
    for (std::size_t i = 0; i < BULLET_SHEET_FILES.size(); ++i) {
        const SheetFile& f = BULLET_SHEET_FILES[i];
        g_assets.bullets[i] = sheet(f.path, f.frame_w, f.frame_h);
    }
    for (std::size_t k = 1; k <= 10; ++k) g_assets.items[k] = sheet(ITEM_FILES[k - 1], 32, 32);
    g_assets.bomb = sheet("img/bomb.png", 32, 32);
    // Entries 0 and 1 load the dummy picture with a frame size of 0 by 0.
    g_assets.stage_objects[0] = sheet("img/obj/dummy.png", 0, 0);
    g_assets.stage_objects[1] = sheet("img/obj/dummy.png", 0, 0);
    g_assets.stage_objects[2] = sheet("img/obj/exit.png", 32, 40);
    g_assets.stage_objects[3] = sheet("img/obj/current.png", 32, 32);
    g_assets.stage_objects[4] = sheet("img/obj/caution.png", 32, 32);
    g_assets.stage_objects[5] = sheet("img/map/world4.png", 32, 32);
    // One-frame pictures: the frame is the whole file.
    g_assets.switch_icon = kit::SpriteSheet{};
    g_assets.switch_icon.fill(kit::INVALID);
    g_assets.switch_icon[0] = load_file("img/stage/switch.png", kit::load_image);
    g_assets.menu_picture = load_file("img/menu/game_start.png", kit::load_image);
    g_assets.title_picture.fill(kit::INVALID);
    g_assets.title_picture[0] = load_file("img/title_tarvo.png", kit::load_image);
}

void load_sounds() {
    // Sounds, like images, are loaded only once per process.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (std::size_t i = 0; i < SOUND_FILES.size(); ++i)
        g_assets.sounds[i] = load_file(SOUND_FILES[i], kit::load_sound);
    for (std::size_t i = 0; i < MUSIC_FILES.size(); ++i)
        g_assets.music[i] = load_file(MUSIC_FILES[i], kit::load_music);
}

const AssetTables& assets() {
    return g_assets;
}

// Sets 1, 2 and 9 all point into the map tile table, so set 9 with index 9 gives the battle tiles.
// Single-sheet sets accept only index 0. An out-of-range index or an unknown set gives null, so
// callers must check it. For example, set 4 with index 5 gives player 3's _ex sheet.
const kit::SpriteSheet* image_set(int set, int index) {
    auto pick = [index](const auto& table) -> const kit::SpriteSheet* {
        if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
        return &table[static_cast<std::size_t>(index)];
    };
    switch (set) {
    case 1:
    case 2:
    case 9:
        return pick(g_assets.map_tiles);
    case 3:
        return pick(g_assets.fire);
    case 4:
        return pick(g_assets.players);
    case 5:
        return pick(g_assets.enemies);
    case 6:
        return pick(g_assets.bullets);
    case 7:
        return pick(g_assets.items);
    case 8:
        return index == 0 ? &g_assets.bomb : nullptr;
    case 10:
        return pick(g_assets.stage_objects);
    case 12:
        return index == 0 ? &g_assets.title_picture : nullptr;
    case 13:
        return index == 0 ? &g_assets.switch_icon : nullptr;
    default:
        return nullptr;
    }
}

namespace {

// This flag only stops sound effects; music playback does not read it here.
bool g_muted = false;

} // namespace

void set_sound_muted(bool muted) {
    g_muted = muted;
}

bool sound_muted() {
    return g_muted;
}

void play_se(int effect) {
    // When muted, or when the effect code is outside the sound table, the call does nothing.
    if (g_muted || effect < 0 || effect >= SE_COUNT) return;
    kit::play_sound(g_assets.sounds[static_cast<std::size_t>(effect)]);
}
