/*
 * Keeps power-up items on the field. `ITEM_TYPES` gives each kind its stat and sound.
 * `create_item` and `drop_block_item` put items down, and `update_items` animates them and frees
 * those at zero hp. `items_meet_players` spends an item's hp when a player, flame or bomb shares
 * its tile, and gives it to one player standing there. `scatter_power_ups` returns a dying battle
 * player's gathered power-ups by placing items and lowering the matching stats.
 */
#include "actors/items.h"

#include "actors/lists.h"
#include "actors/players.h"
#include "actors/queries.h"
#include "app/assets.h"
#include "field/field.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/texts.h"

#include <vector>

// Indexed by kind in `give_item` and `scatter_power_ups`, so the rows follow `ItemKind` order.
const ItemType ITEM_TYPES[ITEM_KIND_COUNT] = {
    {ITEM_NONE, 0, SE_ITEM_GET},
    {ITEM_BOMB, STAT_BOMBS, SE_ITEM_GET},
    {ITEM_FIRE, STAT_FIRE, SE_ITEM_GET},
    {ITEM_SPEED, STAT_SPEED, SE_ITEM_GET},
    {ITEM_REMOTE, STAT_REMOTE, SE_ITEM_GET},
    {ITEM_PASS_BLOCK, STAT_PASS_BLOCK, SE_ITEM_GET},
    {ITEM_PASS_BOMB, STAT_PASS_BOMB, SE_ITEM_GET},
    {ITEM_KICK, STAT_KICK, SE_ITEM_GET},
    {ITEM_PUNCH, STAT_PUNCH, SE_ITEM_GET},
    {ITEM_HEART, STAT_HEARTS, SE_ITEM_GET},
    {ITEM_1UP, STAT_LIVES, SE_1UP},
};

namespace {

constexpr int ITEM_ANIMATION = 60;
constexpr int SCATTER_ROUNDS = 10;

// `ITEM_NONE` and anything from `ITEM_KIND_COUNT` up are rejected, which keeps the table lookups
// in range.
bool valid_kind(int kind) {
    return kind > ITEM_NONE && kind < ITEM_KIND_COUNT;
}

// Invalid kinds get `kit::INVALID`, which `draw_items` skips.
int item_frame(int kind, int frame) {
    if (!valid_kind(kind)) return kit::INVALID;
    return assets().items[static_cast<std::size_t>(kind)][static_cast<std::size_t>(frame)];
}

// The stat's current value: lives from the profile, everything else from the player.
int current_value(int number, int stat) {
    return stat == STAT_LIVES ? profile_get(number, STAT_LIVES) : get_player_stat(number, stat);
}

// Adds one to the stat; `set_player_stat` applies the caps and writes the profile. A 1UP reads
// lives from the profile because the player record has no lives field.
void give_item(int kind, int number) {
    const ItemType& type = ITEM_TYPES[kind];
    set_player_stat(current_value(number, type.stat) + 1, number, type.stat);
    play_se(type.sound);
}

} // namespace

Entity* create_item(int kind, int column, int row) {
    Entity* item = list_append(LIST_ITEMS, KIND_ITEM);
    if (!item) return nullptr;
    item->x = column * TILE_SIZE;
    item->y = row * TILE_SIZE;
    item->item_kind = kind;
    // Starts the protection count: `update_items` raises it each frame and clears it after 30
    // updates. Until then `items_meet_players` lets flames pass over it.
    item->invuln = 1;
    item->invuln_limit = ITEM_PROTECTION;
    item->image = item_frame(kind, 0);
    return item;
}

void drop_block_item(const Entity& block) {
    if (block.item_kind == ITEM_NONE) return;
    const Tile t = entity_tile(block);
    // A wall standing on the tile keeps the item from appearing.
    if (mask_at(t.column, t.row) & OCC_WALL) return;
    create_item(block.item_kind, t.column, t.row);
}

void update_items() {
    for (Entity* item = entity_list(LIST_ITEMS).head; item;) {
        if (item->hp <= 0 || item->removed) {
            item = list_remove(LIST_ITEMS, item);
            continue;
        }
        if (item->invuln > 0 && ++item->invuln > ITEM_PROTECTION) item->invuln = 0;
        // The counter runs 0 to 59, so the frame steps every 15 updates. For example, counter 14
        // gives 15 / 15 = 1, and 59 gives 4 % 4 = 0.
        item->image = item_frame(item->item_kind, item->dir * 4 + ((item->counter + 1) / 15) % 4);
        item->counter = item->counter >= ITEM_ANIMATION - 1 ? 0 : item->counter + 1;
        item = item->next;
    }
}

void items_meet_players() {
    for (Entity* item = entity_list(LIST_ITEMS).head; item; item = item->next) {
        if (item->hp <= 0 || item->removed) continue;
        const Tile t = entity_tile(*item);
        const std::int32_t mask = mask_at(t.column, t.row);
        // A player on the tile always uses up the item. If `random_player_on_tile` returns no
        // player, nothing is given.
        if (mask & OCC_PLAYER) {
            --item->hp;
            const int receiver = random_player_on_tile(t.column, t.row);
            if (valid_kind(item->item_kind) && receiver > 0) give_item(item->item_kind, receiver);
        } else if (mask & (OCC_FLAME | OCC_SWITCH_FLAME)) {
            // Fire burns an item only once its protection has ended; a bomb on the tile crushes it
            // at once.
            if (!item->immune && item->invuln == 0) --item->hp;
        } else if (mask & OCC_BOMB) {
            --item->hp;
        }
    }
}

// Bombs above 1 and fire and speed above 2 each count as one entry, and each ability held adds
// one. For example, bombs 3 and fire 4 give two bomb and two fire entries.
void scatter_power_ups(int number) {
    const PlayerProfile* profile = find_profile(number);
    if (!profile) return;
    std::vector<int> entries;
    for (int i = 1; i < profile->bombs; ++i) entries.push_back(ITEM_BOMB);
    for (int i = 2; i < profile->fire; ++i) entries.push_back(ITEM_FIRE);
    for (int i = 2; i < profile->speed; ++i) entries.push_back(ITEM_SPEED);
    const std::pair<int, int> abilities[] = {{profile->remote, ITEM_REMOTE},
                                             {profile->pass_block, ITEM_PASS_BLOCK},
                                             {profile->pass_bomb, ITEM_PASS_BOMB},
                                             {profile->kick, ITEM_KICK},
                                             {profile->punch, ITEM_PUNCH}};
    for (const auto& [has, kind] : abilities)
        if (has) entries.push_back(kind);

    // A free tile holds none of these, so scattered items never land on walls, blocks, fire,
    // players, items or bombs.
    constexpr std::int32_t TAKEN =
        OCC_WALL | OCC_SOFT_BLOCK | OCC_FLAME | OCC_PLAYER | OCC_ITEM | OCC_BOMB;
    std::vector<Tile> tiles;
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r)
            if (!(mask_at(c, r) & TAKEN)) tiles.push_back({c, r});

    // At most `SCATTER_ROUNDS` items are placed. Each round draws a random entry and a random free
    // tile, then erases both so neither is used twice.
    for (int round = 0; round < SCATTER_ROUNDS; ++round) {
        if (entries.empty() || static_cast<int>(tiles.size()) <= round) break;
        const auto e = static_cast<std::size_t>(kit::random(static_cast<int>(entries.size()) - 1));
        const auto k = static_cast<std::size_t>(kit::random(static_cast<int>(tiles.size()) - 1));
        const int kind = entries[e];
        create_item(kind, tiles[k].column, tiles[k].row);
        const int stat = ITEM_TYPES[kind].stat;
        // Lowers the profile's value by one. For abilities, `set_player_stat` turns a resulting
        // zero into the flag being off.
        set_player_stat(profile_get(number, stat) - 1, number, stat);
        tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(k));
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(e));
    }
}

void draw_items() {
    for (const Entity* item = entity_list(LIST_ITEMS).head; item; item = item->next)
        if (item->image != kit::INVALID)
            kit::draw_image(item->x + shake_offset(), item->y, item->image);
}
