#include "enemies/bullets.h"

// clang-format off
const BulletType BULLET_TYPES[BULLET_TYPE_COUNT] = {
    // id name                   w    h  radius alpha hp dmg speed walls  blocks bombs  rule
    {0,  "電撃",               32,  32,  8, 255, 1, 1, 1, true,  true,  true,  fly_straight},
    {1,  "槍",                 48,  48,  4, 255, 1, 1, 3, false, false, false, fly_straight},
    {2,  "弾",                 38,  38,  8, 255, 1, 1, 3, true,  true,  true,  fly_straight},
    {3,  "吹雪",               30,  30,  8, 255, 1, 1, 3, true,  true,  true,  roll_snowball},
    {4,  "炎",                 32,  32,  8, 255, 1, 1, 3, false, true,  true,  fly_fireball},
    {5,  "竜巻",               40,  40, 10, 255, 1, 1, 3, true,  true,  true,  fly_straight_animated},
    {6,  "竜巻8",              40,  40, 10, 255, 1, 1, 3, true,  true,  true,  fly_in_bursts},
    {7,  "丸太",              160,  32, 15, 255, 1, 1, 3, true,  true,  true,  drop_log},
    {8,  "雪崩",              224,  32, 15, 255, 1, 1, 5, true,  true,  true,  slide_avalanche},
    {9,  "レーザー",           32, 160, 15, 255, 1, 1, 3, true,  true,  true,  sweep_laser},
    {10, "バブル",             32,  32, 10, 128, 1, 1, 1, true,  true,  true,  drift_bubble},
    {11, "クリスタル3",        96,  96, 40, 224, 1, 1, 2, true,  true,  true,  home_crystal},
    {12, "クリスタルフリーズ", 96,  96, 40, 224, 1, 1, 2, true,  true,  true,  grow_freeze_crystal},
};
// clang-format on
