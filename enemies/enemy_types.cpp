/*
 * Defines the enemy type table. It has 48 rows, and each row's id equals its index, so
 * `enemy_type` can index it directly. A row gives the hit box size, the sprite offset from the
 * grid point, hp, contact damage, the speed reset each frame by the engine, the kill score,
 * whether soft blocks and bombs can be passed, and the behaviour the engine calls each frame. Tall
 * types have negative offsets so their sprites rise above their tile. Rows 38 to 46 score 0, and
 * row 47 has zero stats and no behaviour, which the engine skips.
 */
#include "enemies/enemy_types.h"

#include "enemies/behaviours.h"

// clang-format off
const EnemyType ENEMY_TYPES[ENEMY_TYPE_COUNT + 1] = {
    // id  name                    w   h   dx   dy  hp contact speed score  soft   bombs  behaviour
    {0,  "マルマル",             32, 32,   0,   0,   1, 1, 1,   100, false, false, chase_player},
    {1,  "マルマルNEO",          32, 32,   0,   0,   3, 1, 1,   100, false, false, laser_walk},
    {2,  "コココ",               32, 32,   0,   0,   1, 1, 2,   150, false, false, walk_straight},
    {3,  "スライム",             32, 32,   0,   0,   1, 1, 1,   200, true,  false, wander},
    {4,  "ゴブリン",             32, 48,   0, -16,   2, 1, 1,   400, false, false, wander},
    {5,  "バットン",             48, 48,  -8, -16,   1, 1, 2,   300, false, false, wander},
    {6,  "ロックロック",         32, 48,   0, -16,   1, 1, 1,   500, false, false, ambush},
    {7,  "ロックロックex",       32, 48,   0, -16,   1, 1, 1,   500, false, false, ambush},
    {8,  "パクパク",             32, 32,   0,   0,   1, 1, 1,   300, false, true,  eat_bombs},
    {9,  "ボムボム",             32, 32,   0,   0,   1, 1, 1,   300, false, false, self_destruct},
    {10, "ボムボムex",           32, 32,   0,   0,   1, 1, 1,   300, false, false, self_destruct},
    {11, "クラゲル",             32, 32,   0,   0,   1, 1, 1,   700, false, false, shock_burst},
    {12, "クラゲルex",           32, 32,   0,   0,   1, 1, 1,   700, false, false, shock_burst},
    {13, "ウンディーネ",         32, 48,   0, -16,   1, 1, 1,   700, false, false, flicker},
    {14, "マーマン",             32, 48,   0, -16,   1, 1, 1,   800, false, false, throw_spear},
    {15, "マーマンex",           48, 48,  -8, -16,   1, 1, 1,   800, false, false, throw_spear},
    {16, "ラビラビ",             32, 32,   0,   0,   1, 1, 1,   800, false, false, hop},
    {17, "ゴースト",             32, 32,   0,   0,   1, 1, 1,   400, false, false, vanish},
    {18, "ゴーストex",           32, 32,   0,   0,   1, 0, 1,   400, false, false, vanish},
    {19, "エアウルフ",           40, 40,  -4,  -8,   1, 1, 2,   800, false, false, charge},
    {20, "スノーマン",           32, 48,   0, -16,   2, 1, 1,  1000, false, false, blizzard},
    {21, "スノーマン_EX",        32, 48,   0, -16,   2, 1, 1,  1000, false, false, blizzard},
    {22, "レッドボムボム",       32, 32,   0,   0,   2, 1, 1,   700, false, false, self_destruct},
    {23, "レッドボムボムex",     32, 32,   0,   0,   2, 1, 1,   700, false, false, self_destruct},
    {24, "マッハマルマル",       32, 32,   0,   0,   2, 1, 4,   600, false, false, walk_straight},
    {25, "ピコロボ",             32, 32,   0,   0,   2, 1, 1,  1000, false, false, chase_avoiding_danger},
    {26, "スルスル",             32, 32,   0,   0,   1, 1, 4,  1200, true,  false, chase_player},
    {27, "ガードナイト",         50, 60,  -9, -28,   3, 1, 1,  1500, false, false, cross_fire},
    {28, "ガードナイトEX",       50, 60,  -9, -28,   3, 1, 1,  1500, false, false, cross_fire},
    {29, "ウインド",             48, 48,  -8, -16,   5, 1, 1, 10000, false, false, wind_boss},
    {30, "ウインドEX",           48, 48,  -8, -16,   5, 1, 1, 10000, false, false, wind_boss},
    {31, "ゴーレム",             50, 60,  -9, -28,   7, 1, 1, 15000, false, false, golem_boss},
    {32, "ゴーレムEX",           50, 60,  -9, -28,   7, 1, 1, 15000, false, false, golem_boss},
    {33, "リバイアサン",         60, 60, -14, -14,   7, 1, 1, 20000, false, false, leviathan_boss},
    {34, "ウィッチ",             32, 60,   0, -28,   7, 1, 1, 25000, false, false, witch_boss},
    {35, "ウィッチEX",           32, 48,   0, -16,   7, 1, 1, 25000, false, false, witch_boss},
    {36, "ウィッチ着地",         32, 60,   0, -28,   7, 1, 1, 25000, false, false, witch_boss},
    {37, "ウィッチEX3",          32, 48,   0, -16,   7, 1, 1, 25000, false, false, witch_boss},
    {38, "敵オブジェクト",       32, 32,   0,   0,   1, 1, 1,     0, false, false, tornado_turret},
    {39, "丸太コントロール",     32, 32,   0,   0,   1, 1, 1,     0, false, false, log_source},
    {40, "マグマ発射口_上",      32, 32,   0,   0,   1, 1, 1,     0, false, false, magma_vent},
    {41, "マグマ発射口_左",      32, 32,   0,   0,   1, 1, 1,     0, false, false, magma_vent},
    {42, "マグマ発射口_下",      32, 32,   0,   0,   1, 1, 1,     0, false, false, magma_vent},
    {43, "マグマ発射口_右",      32, 32,   0,   0,   1, 1, 1,     0, false, false, magma_vent},
    {44, "雪崩コントロール",     32, 32,   0,   0,   1, 1, 1,     0, false, false, avalanche_source},
    {45, "ブロック復活",         32, 32,   0,   0,   1, 1, 1,     0, false, false, revive_blocks},
    {46, "トラップボール",       32, 32,   0,   0, 100, 1, 2,     0, false, false, trap_ball},
    {47, "",                      0,  0,   0,   0,   0, 0, 0,     0, false, false, nullptr},
};
// clang-format on

const EnemyType& enemy_type(int id) {
    // Ids below 0 or above 47 read the closing row, while 47 itself reads it directly. With an id
    // of -1 or 99, spawn_enemy would give an enemy with 0 hp, which update_enemies treats as
    // already dying.
    if (id < 0 || id > ENEMY_TYPE_COUNT) id = ENEMY_TYPE_END;
    return ENEMY_TYPES[id];
}
