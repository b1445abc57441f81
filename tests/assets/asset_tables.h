// What the game loads, as the asset catalogue lists it: every picture with its
// frame size and the frames that are drawn in play, every effect with the
// length it must keep, and every music track.
#pragma once

#include <cstdint>

// A sheet is four frames across and four down, so frame n sits at column n % 4 and row n / 4,
// counted in frame sizes.
struct PictureEntry {
    const char* path;
    // For a sheet, the file must be exactly four times these in each direction: 40 by 48 frames
    // mean a 160 by 192 picture.
    int frame_w, frame_h;  // the whole picture when single
    bool single;
    // One bit per frame of the 4 by 4 grid; a frame counts as not empty when at least three of its
    // pixels have any alpha. Zero asks nothing of any frame, and a single picture is checked as
    // one frame, bit 0.
    std::uint16_t drawn;   // bit n set: frame n is drawn in play and must not be empty
};

// All sixteen frames, every row and column.
constexpr std::uint16_t ALL = 0xffff;
// Bits 0 to 11: frames 0-11, the first three rows of four; the floor test reads row 2, frames 8 to
// 11.
constexpr std::uint16_t FIELD = 0x0fff;  // tileset rows 0-2
// Bits 0 to 3: the top row only.
constexpr std::uint16_t ROW0 = 0x000f;
// Only the first frame, which for a single picture is the whole image.
constexpr std::uint16_t FRAME0 = 0x0001;

// Masks written as numbers pick frames by bit: 0x00f1 is frame 0 plus frames 4 to 7, the second
// row; 0x6666 is columns 1 and 2 of every row; 0x0600 is frames 9 and 10 of the third row.
inline constexpr PictureEntry PICTURES[] = {
    {"img/map/world1.png", 32, 32, false, FIELD},
    {"img/map/world2.png", 32, 32, false, FIELD},
    {"img/map/world3.png", 32, 32, false, FIELD},
    {"img/map/world4.png", 32, 32, false, FIELD},
    {"img/map/world5.png", 32, 32, false, FIELD},
    {"img/map/world6.png", 32, 32, false, 0},
    {"img/map/battle1.png", 32, 32, false, FIELD},
    {"img/fire.png", 32, 32, false, FIELD},
    {"img/explosion.png", 32, 48, false, 0},
    {"img/bomb.png", 32, 32, false, ROW0},
    {"img/player/1.png", 40, 48, false, ALL},
    {"img/player/2.png", 40, 48, false, ALL},
    {"img/player/3.png", 40, 48, false, ALL},
    {"img/player/4.png", 40, 48, false, ALL},
    {"img/player/1_ex.png", 40, 48, false, 0x0fff},
    {"img/player/2_ex.png", 40, 48, false, 0x0fff},
    {"img/player/3_ex.png", 40, 48, false, 0x0fff},
    {"img/player/4_ex.png", 40, 48, false, 0x0fff},
    {"img/item/item_bomb.png", 32, 32, false, ROW0},
    {"img/item/item_fire.png", 32, 32, false, ROW0},
    {"img/item/item_speed.png", 32, 32, false, ROW0},
    {"img/item/item_remcon.png", 32, 32, false, ROW0},
    {"img/item/item_passblk.png", 32, 32, false, ROW0},
    {"img/item/item_passbomb.png", 32, 32, false, ROW0},
    {"img/item/item_kick.png", 32, 32, false, ROW0},
    {"img/item/item_punch.png", 32, 32, false, ROW0},
    {"img/item/item_heart.png", 32, 32, false, ROW0},
    {"img/item/item_1up.png", 32, 32, false, ROW0},
    {"img/obj/exit.png", 32, 40, false, 0x00ff},
    {"img/obj/current.png", 32, 32, false, ALL},
    {"img/obj/caution.png", 32, 32, false, FRAME0},
    {"img/obj/dummy.png", 1, 1, true, 0},
    {"img/stage/switch.png", 15, 10, true, FRAME0},
    {"img/title_tarvo.png", 177, 195, true, FRAME0},
    {"img/menu/game_start.png", 160, 32, true, 0},
    {"img/enemy/marumaru.png", 32, 32, false, ALL},
    {"img/enemy/kokoko.png", 32, 32, false, ALL},
    {"img/enemy/slime.png", 32, 32, false, ALL},
    {"img/enemy/goblin.png", 32, 48, false, ALL},
    {"img/enemy/batton.png", 48, 48, false, ALL},
    {"img/enemy/rockrock.png", 32, 48, false, ALL},
    {"img/enemy/rockrock_ex.png", 32, 48, false, 0x00f1},
    {"img/enemy/pakupaku.png", 32, 32, false, ALL},
    {"img/enemy/bombom.png", 32, 32, false, ALL},
    {"img/enemy/bombom_ex.png", 32, 32, false, FRAME0},
    {"img/enemy/kurageru.png", 32, 32, false, ALL},
    {"img/enemy/kurageru_ex.png", 32, 32, false, ROW0},
    {"img/enemy/undine.png", 32, 48, false, ALL},
    {"img/enemy/merman.png", 32, 48, false, ALL},
    {"img/enemy/merman_ex.png", 48, 48, false, ALL},
    {"img/enemy/rabirabi.png", 32, 32, false, ALL},
    {"img/enemy/ghost.png", 32, 32, false, ALL},
    {"img/enemy/ghost_ex.png", 32, 32, false, 0x001f},
    {"img/enemy/airwolf.png", 40, 40, false, ALL},
    {"img/enemy/snowman.png", 32, 48, false, ALL},
    {"img/enemy/snowman_ex.png", 32, 48, false, ALL},
    {"img/enemy/redbombom.png", 32, 32, false, ALL},
    {"img/enemy/redbombom_ex.png", 32, 32, false, FRAME0},
    {"img/enemy/mach_marumaru.png", 32, 32, false, ALL},
    {"img/enemy/pikorobo.png", 32, 32, false, ALL},
    {"img/enemy/surusuru.png", 32, 32, false, ALL},
    {"img/enemy/guardknight.png", 50, 60, false, ALL},
    {"img/enemy/guardknight_ex.png", 50, 60, false, 0x0600},
    {"img/enemy/wind.png", 48, 48, false, ALL},
    {"img/enemy/wind_ex.png", 48, 48, false, 0x6666},
    {"img/enemy/golem.png", 50, 60, false, ALL},
    {"img/enemy/golem_ex.png", 50, 60, false, 0x0fff},
    {"img/enemy/leviathan.png", 60, 60, false, ALL},
    {"img/enemy/witch.png", 32, 60, false, ALL},
    {"img/enemy/witch_ex.png", 32, 48, false, ALL},
    {"img/enemy/witch_ex2.png", 32, 60, false, ALL},
    {"img/enemy/witch_ex3.png", 32, 48, false, ROW0},
    {"img/enemy/log.png", 32, 32, false, 0},
    {"img/enemy/volcano.png", 32, 32, false, ALL},
    {"img/enemy/snowslide.png", 32, 32, false, 0},
    {"img/enemy/resur_block.png", 32, 32, false, 0},
    {"img/enemy/trapball.png", 32, 32, false, ALL},
    {"img/bullet/dengeki.png", 32, 32, false, FRAME0},
    {"img/bullet/yari.png", 48, 48, false, FRAME0},
    {"img/bullet/bullet.png", 38, 38, false, 0},
    {"img/bullet/snow.png", 30, 30, false, ROW0},
    {"img/bullet/fire.png", 32, 32, false, FRAME0},
    {"img/bullet/tornado.png", 40, 40, false, ROW0},
    {"img/bullet/log.png", 160, 32, false, ROW0},
    {"img/bullet/snowslide.png", 224, 32, false, ROW0},
    {"img/bullet/lazer.png", 32, 160, false, 0},
    {"img/bullet/bubble.png", 32, 32, false, FRAME0},
    {"img/bullet/crystal.png", 96, 96, false, FRAME0},
};

// Lower and upper bounds, in seconds, on how long the decoded effect lasts.
struct EffectEntry {
    const char* path;
    double min_s, max_s;
};

// At a 44100 Hz mixer rate, tarvo_switch's 0.7 to 0.87 s is 30870 to about 38367 first-channel
// samples from load_samples.
inline constexpr EffectEntry EFFECTS[] = {
    {"sound/set_bomb.mp3", 0.05, 0.3},       {"sound/kick.mp3", 0.05, 1.0},
    {"sound/punch.mp3", 0.05, 0.3},          {"sound/1up.mp3", 0.6, 1.0},
    {"sound/explode.mp3", 0.6, 1.0},         {"sound/item_get.mp3", 0.05, 0.4},
    {"sound/warp.mp3", 0.5, 0.8},            {"sound/miss.mp3", 0.3, 2.0},
    {"sound/pressure_block.wav", 0.05, 0.4}, {"sound/tarvo_switch.mp3", 0.7, 0.87},
    {"sound/tarvo_explode.mp3", 1.5, 2.5},   {"sound/stage_start.mp3", 0.5, 5.0},
    {"sound/stage_clear.mp3", 0.5, 5.0},
};

// Each track is a loop of whole 4/4 bars at its tempo: played again from the
// start, the next bar comes exactly on the beat.
struct TrackEntry {
    // Tracks go through the same loader as effects, so their length is measured at the mixer's
    // rate too.
    const char* path;
    // Beats per minute; with four beats a bar, one loop lasts bars * 4 * 60 / bpm seconds.
    double bpm;
    // Whole bars in one loop; with bpm this fixes the length the track must have.
    int bars;
};

// battle is 40 bars at 160 bpm, 160 beats, exactly 60 s; world_1 is 32 bars at 124 bpm, 128 beats,
// 7680 / 124, about 61.94 s.
inline constexpr TrackEntry TRACKS[] = {
    {"music/top.mp3", 132, 32},     {"music/world_1.mp3", 124, 32}, {"music/world_2.mp3", 152, 40},
    {"music/world_3.mp3", 96, 24},  {"music/world_4.mp3", 144, 36}, {"music/world_5.mp3", 112, 28},
    {"music/battle.mp3", 160, 40},  {"music/ending.mp3", 92, 24},   {"music/boss.mp3", 170, 40},
    {"music/last_boss.mp3", 144, 36},
};
