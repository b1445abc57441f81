// Power-ups lying on the field: taken by players, burnt by fire, crushed by bombs.
#pragma once

struct Entity;

enum ItemKind {
    ITEM_NONE = 0,
    ITEM_BOMB = 1,
    ITEM_FIRE = 2,
    ITEM_SPEED = 3,
    ITEM_REMOTE = 4,
    ITEM_PASS_BLOCK = 5,
    ITEM_PASS_BOMB = 6,
    ITEM_KICK = 7,
    ITEM_PUNCH = 8,
    ITEM_HEART = 9,
    ITEM_1UP = 10,
    ITEM_KIND_COUNT = 11,
};

// What taking an item does: the stat it raises and the sound it makes.
struct ItemType {
    int kind;
    int stat;
    int sound;
};
extern const ItemType ITEM_TYPES[ITEM_KIND_COUNT];

constexpr int ITEM_PROTECTION = 30;

Entity* create_item(int kind, int column, int row);
// The item hidden in a burnt-out block, unless a wall now stands on its tile.
void drop_block_item(const Entity& block);
void update_items();
void items_meet_players();
// A battle player's death scatters the power-ups it had gathered over free tiles.
void scatter_power_ups(int number);
void draw_items();
