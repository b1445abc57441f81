/*
 * Turns a bomb's blast into a cross of flame records and ages them. `explode` lays a centre piece
 * and walks each of four directions up to the flame length, stopping at walls, bombs and unpierced
 * blocks. `update_flames` times each flame and picks its frame, marking overlapped pieces so
 * `draw_flames` skips them and turns the rest to face their direction. Soft blocks lose hp in
 * `blocks_meet_fire`, count out `BLOCK_BURN_TIME` in `update_soft_blocks`, then drop their item
 * and are freed.
 */
#include "actors/flames.h"

#include "actors/items.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "app/assets.h"
#include "field/field.h"
#include "field/tileset.h"
#include "modes/game_state.h"

#include <array>
#include <numbers>

namespace {

int fire_frame(int frame) {
    return assets().fire[0][static_cast<std::size_t>(frame)];
}

// Quarter turns (clockwise) that point an upward piece in a direction.
int quarter_turns(int flame_dir) {
    // A direction outside up to right gets no turn.
    constexpr int TURNS[] = {0, 3, 2, 1};
    return flame_dir >= DIR_UP && flame_dir <= DIR_RIGHT ? TURNS[flame_dir] : 0;
}

// Size of the flame over its life: grows for 12 frames, holds, shrinks in the last 12.
int growth(int counter) {
    // For example, counter 5 gives 5, counter 20 gives 12 and counter 35 gives 5. Divided by 4 in
    // `update_flames`, growth 0 to 12 selects frame columns 0 to 3.
    if (counter <= 11) return counter;
    if (counter <= 27) return 12;
    return FLAME_LIFETIME - counter;
}

// Each burn takes one hp. A survivor is marked `invuln`, which `blocks_meet_fire` checks before
// burning it again. At zero the counter restarts to time the burn, and the flame owner on the tile
// gets 10 points.
void burn_block(Entity& block, int flame_kind) {
    --block.hp;
    if (block.hp > 0) {
        block.invuln = 1;
        return;
    }
    block.counter = 0;
    const Tile t = entity_tile(block);
    add_score(flame_owner_at(t.column, t.row, flame_kind), 10, nullptr);
}

} // namespace

Entity* create_flame(int column, int row, int flame_dir, int sprite_row, int owner, bool visible,
                     int kind) {
    Entity* f = list_append(LIST_FLAMES, kind);
    if (!f) return nullptr;
    f->x = column * TILE_SIZE;
    f->y = row * TILE_SIZE;
    // An unknown direction falls back to up.
    f->flame_dir = flame_dir >= DIR_UP && flame_dir <= DIR_RIGHT ? flame_dir : DIR_UP;
    // A piece that is invisible or outside the drawable rows gets the hidden row. It is never
    // drawn but still occupies its tile as fire.
    f->dir = visible && sprite_row >= FLAME_ROW_END && sprite_row <= FLAME_ROW_CENTRE
                 ? sprite_row
                 : FLAME_ROW_HIDDEN;
    f->flame_owner = owner;
    f->image = fire_frame(f->dir * 4);
    return f;
}

void explode(const Entity& source) {
    const Tile t = entity_tile(source);
    const int owner = source.bomb_owner;
    create_flame(t.column, t.row, DIR_UP, FLAME_ROW_CENTRE, owner, true, KIND_FLAME);
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
        for (int i = 1; i <= source.flame_length; ++i) {
            const int c = t.column + dir_dx(dir) * i;
            const int r = t.row + dir_dy(dir) * i;
            const std::int32_t mask = mask_at(c, r);
            // A wall stops the arm before a flame is placed on it.
            if (mask & OCC_WALL) break;
            // A flame is still laid on a block or bomb tile so it burns or ignites what is there,
            // but it is hidden. The arm ends there, except that pierce carries it through soft
            // blocks. For example, with length 2 and a block at distance 1, only a hidden flame at
            // distance 1 is laid.
            const bool covered = mask & (OCC_SOFT_BLOCK | OCC_BOMB);
            const int row = i < source.flame_length ? FLAME_ROW_MIDDLE : FLAME_ROW_END;
            create_flame(c, r, dir, row, owner, !covered, KIND_FLAME);
            if ((mask & OCC_BOMB) || ((mask & OCC_SOFT_BLOCK) && !source.pierce)) break;
        }
    }
}

void update_flames() {
    // Flags tiles already holding a flame in this pass. Flames are appended in creation order, so
    // the first one met on a tile is the oldest.
    std::array<bool, FIELD_TILES> taken{};
    for (Entity* f = entity_list(LIST_FLAMES).head; f;) {
        ++f->counter;
        if (f->counter >= FLAME_LIFETIME || f->removed) {
            f = list_remove(LIST_FLAMES, f);
            continue;
        }
        const Tile t = entity_tile(*f);
        bool& seen = taken[static_cast<std::size_t>(tile_index(t.column, t.row))];
        // Where flames overlap only the oldest is drawn; a centre piece always shows.
        if (seen && f->dir != FLAME_ROW_CENTRE)
            f->image = fire_frame(12);
        else
            f->image = fire_frame(f->dir * 4 + growth(f->counter) / 4);
        seen = true;
        f = f->next;
    }
}

void draw_flames() {
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        if (f->dir == FLAME_ROW_HIDDEN || f->image == kit::INVALID) continue;
        bool overlap = false;
        for (int frame = 12; frame < 16; ++frame) overlap |= f->image == fire_frame(frame);
        if (overlap) continue;
        kit::draw_rota(f->x + 16, f->y + 16, 1.0,
                       quarter_turns(f->flame_dir) * std::numbers::pi / 2, f->image);
    }
}

void update_soft_blocks() {
    const kit::SpriteSheet& tileset = field_tileset();
    for (Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b;) {
        if (b->removed) {
            b = list_remove(LIST_SOFT_BLOCKS, b);
            continue;
        }
        // A standing block keeps counter 0 and shows frame `dir*4`; a burning one animates every
        // 10 frames.
        b->image = tileset_frame(tileset, b->dir * 4 + (b->counter / 10) % 4);
        if (b->hp > 0) {
            b = b->next;
            continue;
        }
        ++b->counter;
        if (b->counter < BLOCK_BURN_TIME) {
            b = b->next;
            continue;
        }
        drop_block_item(*b);
        b = list_remove(LIST_SOFT_BLOCKS, b);
    }
}

void blocks_meet_fire() {
    for (Entity* b = entity_list(LIST_SOFT_BLOCKS).head; b; b = b->next) {
        // Blocks that are burnt, immune, marked `invuln` or removed are skipped, so a block loses
        // at most one hp per pass.
        if (b->hp <= 0 || b->immune || b->invuln > 0 || b->removed) continue;
        const Tile t = entity_tile(*b);
        const std::int32_t mask = mask_at(t.column, t.row);
        if (mask & OCC_FLAME)
            burn_block(*b, KIND_FLAME);
        else if (mask & OCC_SWITCH_FLAME)
            burn_block(*b, KIND_SWITCH_FLAME);
    }
}
