/*
 * Defines how each type of stage object behaves: an init that places the object from its
 * arguments, an update run once a frame, and a draw. Objects keep their phase in counter, alpha
 * and scratch, and setting done asks the list pass to remove them. The exit reads the enemy list
 * and the occupancy mask. When they finish, the pressure block turns into a wall and the block
 * revival into a soft block.
 */
#include "actors/flames.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "app/assets.h"
#include "field/field.h"
#include "field/stage.h"
#include "field/stage_objects.h"
#include "field/sudden_death.h"
#include "field/tileset.h"
#include "input/input.h"
#include "modes/game_state.h"
#include "ui/menu.h"
#include "ui/texts.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Values of scratch[0] on an exit.
constexpr int EXIT_OPENING = 0;
constexpr int EXIT_OPEN = 1;
// Written to the scene state when a player reaches an open exit.
constexpr int STORY_STATE_CLEAR = 7;
constexpr int DRAWN_ALPHA = 196;
// The pressure block's drawn height, in scratch.
constexpr int FALL_Y = 0;

int object_frame(int type, int frame) {
    return assets().stage_objects[static_cast<std::size_t>(type)][static_cast<std::size_t>(frame)];
}

void place_on_tile(Entity& o, const StageObjectArgs& args) {
    o.x = args.a * TILE_SIZE;
    o.y = args.b * TILE_SIZE;
}

void draw_at_alpha(const Entity& o, int alpha, int y) {
    // An object with no image yet draws nothing; the blend is reset to normal afterwards.
    if (o.image == kit::INVALID) return;
    kit::set_blend(kit::Blend::Alpha, alpha);
    kit::draw_image(o.x + shake_offset(), y, o.image);
    kit::set_blend(kit::Blend::Normal, 255);
}

void draw_own_alpha(const Entity& o) {
    draw_at_alpha(o, o.alpha, o.y);
}

void draw_nothing(const Entity&) {}

bool sudden_death_init(Entity& o, const StageObjectArgs& args) {
    start_spiral(o, args.a);
    return true;
}

bool pressure_block_init(Entity& o, const StageObjectArgs& args) {
    place_on_tile(o, args);
    // Starts 496 pixels above the tile, and drawing stays hidden while the value is negative.
    o.scratch[FALL_Y] = o.y - 496;
    o.image = tileset_frame(0);
    return true;
}

// Falls 16 pixels a frame and lands on its 31st update, leaving a wall and a hidden flame
// that burns whatever stood on the tile.
void pressure_block_update(Entity& o) {
    int& dy = o.scratch[FALL_Y];
    // After k updates dy is o.y - 496 + 16k, so the test first holds at k = 30, the 31st update.
    // dy still advances once more, and the draw clamps it to o.y.
    if (dy + 16 >= o.y) {
        o.done = 1;
        play_se(SE_PRESSURE_BLOCK);
        const Tile t = entity_tile(o);
        create_flame(t.column, t.row, DIR_UP, FLAME_ROW_HIDDEN, 0, false, KIND_FLAME);
        create_wall(t.column, t.row);
    }
    dy += 16;
}

void pressure_block_draw(const Entity& o) {
    const int dy = o.scratch[FALL_Y];
    if (dy < 0 || o.image == kit::INVALID) return;
    kit::draw_image(o.x + shake_offset(), std::min(dy, o.y), o.image);
}

bool exit_init(Entity& o, const StageObjectArgs& args) {
    place_on_tile(o, args);
    o.image = kit::INVALID;
    return true;
}

bool enemies_remain() {
    for (const Entity* e = entity_list(LIST_ENEMIES).head; e; e = e->next)
        if (e->kind == KIND_ENEMY) return true;
    return false;
}

void clear_stage() {
    menu_suspend();
    input_disable_all();
    make_players_immune();
    if (GameState* gs = game_state()) gs->scene_state = STORY_STATE_CLEAR;
}

void exit_update(Entity& o) {
    // Only KIND_ENEMY entries keep the exit shut; enemy objects do not.
    if (enemies_remain()) return;
    const Tile t = entity_tile(o);
    // A wall or soft block on the tile hides the exit without touching its state.
    if (mask_at(t.column, t.row) & (OCC_WALL | OCC_SOFT_BLOCK)) {
        o.image = kit::INVALID;
        return;
    }
    int& state = o.scratch[0];
    if (state == EXIT_OPENING) {
        ++o.counter;
        // Shows frames 0-4 over 120 updates; counter 75 shows frame 2, and the frame stays at 4
        // from counter 120 on.
        o.image = object_frame(SOBJ_EXIT, std::min(o.counter / 30, 4));
        if (o.counter >= 120) {
            state = EXIT_OPEN;
            o.counter = 0;
        }
        return;
    }
    const PlayersOnTile on = players_on_tile(t.column, t.row);
    for (int i = 0; i < on.count; ++i) {
        const Entity& p = *on.players[static_cast<std::size_t>(i)];
        // A living player within 8 pixels on both axes clears the stage.
        if (p.hp > 0 && std::abs(p.x - o.x) < 8 && std::abs(p.y - o.y) < 8) {
            clear_stage();
            break;
        }
    }
    // The counter cycles 0-59, showing frames 4-7 for 15 updates each.
    o.counter = o.counter >= 59 ? 0 : o.counter + 1;
    o.image = object_frame(SOBJ_EXIT, 4 + o.counter / 15);
}

void exit_draw(const Entity& o) {
    draw_at_alpha(o, DRAWN_ALPHA, o.y - 8);
}

bool conveyor_init(Entity& o, const StageObjectArgs& args) {
    place_on_tile(o, args);
    o.dir = args.c;
    o.image = kit::INVALID;
    o.layer = 0;
    return true;
}

void conveyor_update(Entity& o) {
    // Four frames per direction, eight updates each, over a 32-update cycle.
    o.image = object_frame(SOBJ_CONVEYOR, (o.dir & 3) * 4 + o.counter / 8);
    o.counter = o.counter >= 31 ? 0 : o.counter + 1;
}

void conveyor_draw(const Entity& o) {
    draw_at_alpha(o, DRAWN_ALPHA, o.y);
}

bool caution_init(Entity& o, const StageObjectArgs& args) {
    place_on_tile(o, args);
    o.image = kit::INVALID;
    o.alpha = 0;
    return true;
}

// Fades in over a second, holds a second and fades out over a second.
void caution_update(Entity& o) {
    o.image = object_frame(SOBJ_CAUTION, 0);
    const int c = o.counter;
    // Alpha rises from 3 to 177 over updates 0-58 and holds at 200. It then falls from 200 at
    // update 119 to 23 at update 178, and update 179 ends the object.
    if (c < 59)
        o.alpha = 3 * c + 3;
    else if (c < 119)
        o.alpha = 200;
    else if (c < 179)
        o.alpha = 557 - 3 * c;
    else
        o.done = 1;
    o.counter = c + 1;
}

bool block_revival_init(Entity& o, const StageObjectArgs& args) {
    place_on_tile(o, args);
    o.image = kit::INVALID;
    o.alpha = 0;
    o.layer = 0;
    return true;
}

// A blinking ghost of a block for two seconds, then a real soft block.
void block_revival_update(Entity& o) {
    o.image = object_frame(SOBJ_BLOCK_REVIVAL, 0);
    ++o.counter;
    // Alpha alternates between 50 for 7 updates and 220 for 8.
    o.alpha = o.counter % 15 < 7 ? 50 : 220;
    if (o.counter >= 120) {
        const Tile t = entity_tile(o);
        create_soft_block(t.column, t.row);
        o.done = 1;
    }
}

} // namespace

// create_stage_object indexes this table by type, so each row must sit at the index of its own id.
const StageObjectType STAGE_OBJECT_TYPES[SOBJ_COUNT] = {
    {SOBJ_SUDDEN_DEATH, sudden_death_init, update_spiral, draw_nothing},
    {SOBJ_PRESSURE_BLOCK, pressure_block_init, pressure_block_update, pressure_block_draw},
    {SOBJ_EXIT, exit_init, exit_update, exit_draw},
    {SOBJ_CONVEYOR, conveyor_init, conveyor_update, conveyor_draw},
    {SOBJ_CAUTION, caution_init, caution_update, draw_own_alpha},
    {SOBJ_BLOCK_REVIVAL, block_revival_init, block_revival_update, draw_own_alpha},
};
