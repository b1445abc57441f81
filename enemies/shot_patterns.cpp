/*
 * Binds each shot pattern id to a display name and the program that runs it, and
 * shot_pattern_function looks a program up by index.
 */
#include "enemies/shot_patterns.h"

#include "enemies/enemies.h"

// Ids equal their row index; the closing row has an empty name and a null program.
const ShotPattern SHOT_PATTERNS[PATTERN_COUNT + 1] = {
    {0, "電撃", spark_cross},
    {1, "槍", spear},
    {2, "弾", shot_star},
    {3, "吹雪", snow_stream},
    {4, "十字炎", fire_cross},
    {5, "竜巻", tornado_row},
    {6, "8方向竜巻", tornado_star},
    {7, "丸太", hang_logs},
    {8, "雪崩", avalanche},
    {9, "レーザー", laser},
    {10, "噴火口のマグマ", magma_shot},
    {11, "十字方向マグマ", magma_cross},
    {12, "5方向バブル光線", bubble_fan},
    {13, "3方向雪の結晶発射", crystal_fan},
    {14, "クリスタルフリーズ", crystal_freeze},
    {15, "", nullptr},
};

ShotPatternFn shot_pattern_function(int pattern) {
    // An index outside 0 to PATTERN_COUNT - 1 gives null, so callers must check the result.
    if (pattern < 0 || pattern >= PATTERN_COUNT) return nullptr;
    return SHOT_PATTERNS[pattern].program;
}
