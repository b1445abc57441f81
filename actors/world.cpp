/*
 * Runs one frame of the world in a fixed order and draws it back to front. The update animates
 * floors and walls, moves each kind of actor, rebuilds occupancy, runs the computer players, and
 * then runs the contact checks, so contacts are judged after this frame's movement. Drawing paints
 * floors, walls and blocks, then bombs, flames and items, then enemies in two layers around the
 * players, with stage objects below and above everything. The flash drawing used to make sprites
 * glow in a colour is also here.
 */
#include "actors/world.h"

#include "actors/bombs.h"
#include "actors/damage.h"
#include "actors/flames.h"
#include "actors/items.h"
#include "actors/lists.h"
#include "actors/players.h"
#include "actors/shot_patterns.h"
#include "app/debug.h"
#include "com/com.h"
#include "enemies/enemies.h"
#include "field/field.h"
#include "field/stage_objects.h"
#include "field/tileset.h"
#include "ui/texts.h"

namespace {

// 120 is four frames of 30, so the floor wrap lands back on frame 0.
constexpr int FLOOR_CYCLE = 120;
// 240 is a multiple of four frames of 10, so the wall wrap also lands on frame 0 without a jump.
constexpr int WALL_CYCLE = 240;

// Floors show each of their four frames for 30 frames, walls for 10.
void animate(int list, int cycle, int frames_each) {
    const kit::SpriteSheet& tileset = field_tileset();
    for (Entity* e = entity_list(list).head; e; e = e->next) {
        e->counter = e->counter + 1 >= cycle ? 0 : e->counter + 1;
        // dir selects a run of four frames in the tileset. For example, a floor with dir 2 and
        // counter 75 shows frame 8 + (75 / 30) % 4 = 10.
        e->image = tileset_frame(tileset, e->dir * 4 + (e->counter / frames_each) % 4);
    }
}

void draw_danger_box(const Entity& floor) {
    const Tile t = entity_tile(floor);
    // Danger boxes are drawn only in debug mode and only on tiles with positive danger: strong red
    // at DANGER_SPIRAL or above, pale red below it.
    const int danger = danger_at(t.column, t.row);
    if (danger <= 0) return;
    const kit::Colour colour =
        danger >= DANGER_SPIRAL ? kit::rgb(255, 0, 0) : kit::rgb(255, 102, 102);
    kit::fill_box(floor.x, floor.y, floor.x + TILE_SIZE, floor.y + TILE_SIZE, colour);
}

void draw_floors() {
    const bool debug = debug_on();
    for (const Entity* e = entity_list(LIST_FLOORS).head; e; e = e->next) {
        // Shake moves the picture only horizontally. Entries without a loaded image are skipped,
        // not drawn.
        if (e->image != kit::INVALID) kit::draw_image(e->x + shake_offset(), e->y, e->image);
        if (debug) draw_danger_box(*e);
    }
}

void draw_plain(int list) {
    for (const Entity* e = entity_list(list).head; e; e = e->next)
        if (e->image != kit::INVALID) kit::draw_image(e->x + shake_offset(), e->y, e->image);
}

// The glow in the colour, the same again added on top, then the plain sprite at the opacity.
template <typename Draw> void flash_with(kit::Colour colour, int opacity, Draw draw) {
    // The colour is packed as 0xRRGGBB and is split into its channels for the brightness setting.
    kit::set_bright(static_cast<int>((colour >> 16) & 255), static_cast<int>((colour >> 8) & 255),
                    static_cast<int>(colour & 255));
    kit::set_blend(kit::Blend::Glow, 255);
    draw();
    kit::set_blend(kit::Blend::Add, 255);
    draw();
    // Brightness and blend are set back before the last pass and after it, so the sprite's own
    // colours show and later drawing is not tinted.
    kit::set_bright(255, 255, 255);
    kit::set_blend(kit::Blend::Alpha, opacity);
    draw();
    kit::set_blend(kit::Blend::Normal, 255);
}

} // namespace

void flash_draw(int x, int y, int image, kit::Colour colour, int opacity) {
    flash_with(colour, opacity, [&] { kit::draw_image(x, y, image); });
}

void flash_draw_rota(double cx, double cy, double scale, double angle, int image,
                     kit::Colour colour, int opacity) {
    flash_with(colour, opacity, [&] { kit::draw_rota(cx, cy, scale, angle, image); });
}

// Each actor pass moves its kind before rebuild_occupancy. Computer players and every contact
// check run after the rebuild, so they see this frame's positions.
void world_update() {
    animate(LIST_FLOORS, FLOOR_CYCLE, 30);
    animate(LIST_WALLS, WALL_CYCLE, 10);
    update_enemies();
    update_soft_blocks();
    update_bombs();
    update_flames();
    update_items();
    update_players();
    update_stage_objects();
    run_shot_patterns();
    update_bullets();
    rebuild_occupancy();
    com_update_all();
    players_meet_fire();
    players_meet_bullets();
    check_enemy_contacts();
    blocks_meet_fire();
    bombs_meet_fire();
    items_meet_players();
}

void world_draw() {
    draw_floors();
    draw_stage_objects(0);
    draw_plain(LIST_WALLS);
    draw_plain(LIST_SOFT_BLOCKS);
    draw_bombs();
    draw_flames();
    draw_items();
    // Layer 0 enemies are drawn under the players and layer 1 enemies over them.
    draw_enemies(0);
    draw_players();
    draw_enemies(1);
    draw_bullets();
    draw_stage_objects(1);
}
