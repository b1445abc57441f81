/*
 * Builds a stage's entities from the layout grid and tracks which layout record is current.
 * load_stage_layout copies a record's cells into the grid. stage_setup then frees every list and
 * creates floors, walls, players, soft blocks, hidden items, enemies and stage objects in that
 * order, marking each group in the occupancy grid so that later groups avoid tiles taken by
 * earlier ones. Soft blocks and random enemies are placed with kit::random, and items go to the
 * soft blocks in their shuffled list order.
 */
#include "field/stage.h"

#include "actors/entity.h"
#include "actors/lists.h"
#include "actors/players.h"
#include "app/scenes.h"
#include "enemies/enemies.h"
#include "field/stage_layouts.h"
#include "field/stage_objects.h"
#include "field/tileset.h"
#include "kit/kit.h"
#include "modes/game_state.h"

#include <utility>
#include <vector>

namespace {

constexpr int MAX_SOFT_BLOCKS = 70;
// Fallback starts, indexed by player number; only indexes 1-4 are read.
constexpr Tile DEFAULT_STARTS[] = {{0, 0}, {2, 3}, {14, 13}, {14, 3}, {2, 13}};

int g_current_layout = 0;

// Scans column by column and keeps the last match. With code 71 at (2,3) and at (6,11), player 1
// starts at (6,11).
bool last_start_code(int number, Tile& out) {
    bool found = false;
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r)
            if (layout_code(c, r) == CODE_START + number) {
                out = {c, r};
                found = true;
            }
    return found;
}

std::uint32_t& occupancy_word(int column, int row) {
    return field_grids().occupancy[tile_index(column, row)];
}

void create_floor_tiles() {
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c) create_floor_tile(c, r);
}

void create_walls() {
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLUMNS; ++c)
            if (is_wall_code(layout_code(c, r))) create_wall(c, r);
    mark_occupancy(OCC_WALL, LIST_WALLS);
}

void create_players() {
    for (int n = 1; n <= 4; ++n) create_player(n);
    mark_occupancy(OCC_PLAYER, LIST_PLAYERS);
}

// Start areas kept free of soft blocks: each start point and its four neighbours. In story
// mode player 2's area stays open even when absent, for a later join.
std::vector<Tile> reserved_tiles() {
    const GameState* gs = game_state();
    std::vector<Tile> reserved;
    for (int n = 1; n <= 4; ++n) {
        int mode = gs ? gs->roster_modes[static_cast<std::size_t>(n)] : SLOT_OFF;
        // Story mode forces slot 2 on, so its area is reserved even when the roster has it off;
        // with no game state, every slot counts as off.
        if (gs && gs->scene == SCENE_STORY && n == 2) mode = SLOT_MAN;
        Tile start{};
        if (!last_start_code(n, start)) {
            if (mode == SLOT_OFF) continue;
            start = DEFAULT_STARTS[n];
        }
        // A start on column 0 or row 0 reserves nothing.
        if (start.column <= 0 || start.row <= 0) continue;
        reserved.push_back(start);
        for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir)
            reserved.push_back({start.column + dir_dx(dir), start.row + dir_dy(dir)});
    }
    return reserved;
}

// Puts the list's records in the given order.
void relink(int list, const std::vector<Entity*>& order) {
    entity_list(list) = EntityList{};
    for (Entity* e : order) list_link_tail(list, e);
}

void generate_soft_blocks() {
    const GameState* gs = game_state();
    if (gs && is_boss_stage(gs->world, gs->stage)) return;
    // Counts the fully unoccupied tiles after walls and players are marked; with fewer than 70,
    // the stage gets no soft blocks at all.
    int free_tiles = 0;
    for (std::uint32_t word : field_grids().occupancy)
        if (word == 0) ++free_tiles;
    if (free_tiles < MAX_SOFT_BLOCKS) return;

    const std::vector<Tile> reserved = reserved_tiles();
    auto is_reserved = [&](Tile t) {
        for (const Tile& r : reserved)
            if (r == t) return true;
        return false;
    };
    std::vector<Entity*> blocks;
    for (int c = 0; c < FIELD_COLUMNS; ++c) {
        for (int r = 0; r < FIELD_ROWS; ++r) {
            const int code = layout_code(c, r);
            // Takes only empty tiles whose code is 0 or above the start base. Codes 1-70 (walls
            // and enemy spots) never get a block, while start, conveyor and exit cells can.
            if (occupancy_word(c, r) != 0 || (code != 0 && code <= CODE_START)) continue;
            if (is_reserved({c, r})) continue;
            if (Entity* b = create_soft_block(c, r)) blocks.push_back(b);
        }
    }
    const int n = static_cast<int>(blocks.size());
    // Each block swaps with one at a later index chosen by kit::random, which shuffles the list
    // order before the cut.
    for (int i = 0; i + 1 < n; ++i) {
        const int r = kit::random(n - 2 - i);
        std::swap(blocks[static_cast<std::size_t>(i)], blocks[static_cast<std::size_t>(i + 1 + r)]);
    }
    relink(LIST_SOFT_BLOCKS, blocks);
    // Drops blocks from the head until 70 remain, so which blocks survive follows the shuffle.
    while (list_count(LIST_SOFT_BLOCKS) > MAX_SOFT_BLOCKS)
        list_remove(LIST_SOFT_BLOCKS, entity_list(LIST_SOFT_BLOCKS).head);
    mark_occupancy(OCC_SOFT_BLOCK, LIST_SOFT_BLOCKS);
}

void hide_items() {
    std::vector<int> sequence;
    for (const CountPair& p : current_stage_layout().items) {
        if (p.kind == ITEM_LIST_END) break;
        // Expands each (kind, count) pair into that many copies, at most 70 in all; items
        // {{1,1},{2,1}} give the sequence [1,2].
        for (int i = 0; i < p.count && sequence.size() < MAX_SOFT_BLOCKS; ++i)
            sequence.push_back(p.kind);
    }
    std::size_t i = 0;
    // Hands out kinds in list order; because the list was shuffled, items sit under random blocks,
    // and blocks beyond the sequence are left as created.
    for (Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b && i < sequence.size(); b = b->next)
        b->item_kind = sequence[i++];
    mark_occupancy(OCC_ITEM, LIST_ITEMS);
}

int enemy_kind(int type) {
    // Kinds below 38 count as enemies, which the exit waits for; the rest are enemy objects.
    return type < 38 ? KIND_ENEMY : KIND_ENEMY_OBJECT;
}

// Whether a tile lies in one of the two start corners, where no random enemy appears.
bool in_start_corner(int c, int r) {
    return (c <= 5 && r <= 6) || (c >= 11 && r >= 10);
}

void place_enemies() {
    const auto& pairs = current_stage_layout().enemies;
    for (int c = 0; c < FIELD_COLUMNS; ++c) {
        for (int r = 0; r < FIELD_ROWS; ++r) {
            const int code = layout_code(c, r);
            // Fixed spawns: a code's tens digit k picks pair k-1, and only when that pair's count
            // is 0. With pairs {{3,0},{39,0},...}, code 10 spawns kind 3 and code 21 spawns kind
            // 39, and code 21 also makes a wall because it is odd.
            if (code < CODE_ENEMY_LOW) continue;
            for (std::size_t j = 0; j < pairs.size() && pairs[j].kind != ENEMY_LIST_END; ++j)
                if (pairs[j].count == 0 && code / 10 == static_cast<int>(j) + 1)
                    spawn_enemy(r, c, pairs[j].kind, enemy_kind(pairs[j].kind));
        }
    }
    // Random spawns draw from tiles that are free when this list is built and lie outside both
    // start corners, and every pick draws from this same list. Pairs with count 0 add nothing
    // here.
    std::vector<Tile> candidates;
    for (int c = 0; c < FIELD_COLUMNS; ++c)
        for (int r = 0; r < FIELD_ROWS; ++r)
            if (occupancy_word(c, r) == 0 && !in_start_corner(c, r)) candidates.push_back({c, r});
    for (const CountPair& p : pairs) {
        if (p.kind == ENEMY_LIST_END) break;
        for (int i = 0; i < p.count && !candidates.empty(); ++i) {
            const int n = static_cast<int>(candidates.size());
            const Tile t = candidates[static_cast<std::size_t>(kit::random(n - 1))];
            spawn_enemy(t.row, t.column, p.kind, enemy_kind(p.kind));
        }
    }
    mark_occupancy(OCC_ENEMY, LIST_ENEMIES);
}

void place_stage_objects() {
    for (int c = 0; c < FIELD_COLUMNS; ++c) {
        for (int r = 0; r < FIELD_ROWS; ++r) {
            const int code = layout_code(c, r);
            // Codes 90-99 become an exit; for conveyor codes, the offset from 80 is passed as the
            // direction.
            if (code >= CODE_EXIT_LOW && code <= CODE_EXIT_LOW + 9)
                create_stage_object(SOBJ_EXIT, c, r);
            else if (code >= CODE_CONVEYOR && code <= CODE_CONVEYOR + DIR_RIGHT)
                create_stage_object(SOBJ_CONVEYOR, c, r, code - CODE_CONVEYOR);
        }
    }
}

} // namespace

const StageLayout& current_stage_layout() {
    return STAGE_LAYOUTS[static_cast<std::size_t>(g_current_layout)];
}

int current_layout_index() {
    return g_current_layout;
}

// An out-of-range index is ignored and the current record is kept.
void set_current_layout_index(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < STAGE_LAYOUTS.size())
        g_current_layout = index;
}

int layout_code(int column, int row) {
    if (!on_field(column, row)) return 0;
    return field_grids().layout[tile_index(column, row)];
}

bool is_boss_stage(int world, int stage) {
    // True for stages 5 and 6 of worlds 1-5; such stages get no soft blocks.
    return world >= 1 && world <= 5 && (stage == 5 || stage == 6);
}

Tile player_start_tile(int number) {
    Tile t{};
    if (last_start_code(number, t)) return t;
    return number >= 1 && number <= 4 ? DEFAULT_STARTS[number] : Tile{};
}

void load_stage_layout(int world, int stage, int variant) {
    // Occupancy is cleared even when no record matches; in that case the layout grid and the
    // current index keep their previous values.
    clear_occupancy();
    for (std::size_t i = 0; i < STAGE_LAYOUTS.size(); ++i) {
        const StageLayout& s = STAGE_LAYOUTS[i];
        if (s.world == LAYOUT_TABLE_END) return;
        if (s.world != world || s.stage != stage || s.variant != variant) continue;
        g_current_layout = static_cast<int>(i);
        // The table stores rows one after another, so cell (c, r) sits at r * FIELD_COLUMNS + c,
        // while the grid is addressed through tile_index.
        for (int c = 0; c < FIELD_COLUMNS; ++c)
            for (int r = 0; r < FIELD_ROWS; ++r)
                field_grids().layout[tile_index(c, r)] =
                    s.layout[static_cast<std::size_t>(r * FIELD_COLUMNS + c)];
        return;
    }
}

Entity* create_floor_tile(int column, int row) {
    Entity* e = list_append(LIST_FLOORS, KIND_FLOOR);
    if (!e) return nullptr;
    e->x = column * TILE_SIZE;
    e->y = row * TILE_SIZE;
    // Direction 2 selects tileset frame 8 for the floor.
    e->dir = 2;
    e->image = tileset_frame(e->dir * 4);
    return e;
}

Entity* create_wall(int column, int row) {
    // A wall joins the others' animation in step, so every wall shows the same frame.
    const Entity* first = entity_list(LIST_WALLS).head;
    Entity* e = list_append(LIST_WALLS, KIND_WALL);
    if (!e) return nullptr;
    e->x = column * TILE_SIZE;
    e->y = row * TILE_SIZE;
    e->immune = true;
    e->invuln_limit = 180;
    e->dir = 1;
    // first is read before the append, so the very first wall has no partner and starts at counter
    // 0 with frame 4.
    e->counter = first ? first->counter : 0;
    e->image = first ? first->image : tileset_frame(e->dir * 4);
    return e;
}

Entity* create_soft_block(int column, int row) {
    Entity* e = list_append(LIST_SOFT_BLOCKS, KIND_SOFT_BLOCK);
    if (!e) return nullptr;
    e->x = column * TILE_SIZE;
    e->y = row * TILE_SIZE;
    e->invuln_limit = 180;
    e->image = tileset_frame(0);
    return e;
}

void stage_setup() {
    const GameState* gs = game_state();
    // Only story and battle scenes build a field; in any other scene nothing is freed or created.
    if (!gs || (gs->scene != SCENE_STORY && gs->scene != SCENE_BATTLE)) return;
    for (int list = 0; list < LIST_COUNT; ++list) list_free(list);
    create_floor_tiles();
    create_walls();
    create_players();
    // Soft blocks must follow walls and players, which they avoid through occupancy, and
    // hide_items must follow the soft blocks; enemies come after both so that random spawns land
    // on free tiles.
    generate_soft_blocks();
    hide_items();
    place_enemies();
    reset_bullets();
    place_stage_objects();
}
