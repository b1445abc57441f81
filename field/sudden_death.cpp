#include "field/sudden_death.h"

#include "actors/entity.h"
#include "actors/lists.h"
#include "field/stage_objects.h"
#include "modes/game_state.h"
#include "ui/texts.h"

#include <array>

namespace {

// The controller's scratch.
constexpr int SPIRAL_DIR = 0;
constexpr int SPIRAL_COLUMN = 1;
constexpr int SPIRAL_ROW = 2;
constexpr int COLUMN_TURN = 3;
constexpr int ROW_TURN = 4;
constexpr int START_DELAY = 5;

constexpr int DROP_PERIOD = 15;
constexpr Tile STOP_WHEN_DISABLED{4, 5};

// The columns and rows at which the spiral turns, outermost ring first.
constexpr std::array<int, 13> COLUMN_TURNS = {14, 2, 13, 3, 12, 4, 11, 5, 10, 6, 9, 7, 8};
constexpr std::array<int, 13> ROW_TURNS = {3, 13, 4, 12, 5, 11, 6, 10, 7, 9, 8, 0, 0};

Tile spiral_tile(const Entity& o) {
    return {o.scratch[SPIRAL_COLUMN], o.scratch[SPIRAL_ROW]};
}

// With sudden death disabled in the rules the spiral stops at (4, 5), leaving the centre.
bool spiral_stopped(const Entity& o) {
    const GameState* gs = game_state();
    const bool enabled = gs && gs->settings.sudden_death;
    return !enabled && spiral_tile(o) == STOP_WHEN_DISABLED;
}

const Entity* find_controller() {
    for (const Entity* o = entity_list(LIST_STAGE_OBJECTS).head; o; o = o->next)
        if (o->sobj_type == SOBJ_SUDDEN_DEATH && !o->removed) return o;
    return nullptr;
}

void add_hurry_up(int from_x, int direction) {
    ScreenText t = make_message(T_HURRY_UP, from_x, -1, 64, 0xF01E20, -1, 300);
    t.blink_period = 3;
    t.edged = true;
    t.mover = slide_mover;
    t.move_direction = direction;
    t.move_speed = 2;
    ScreenText* added = add_text(std::move(t));
    if (!added) return;
    // The banner reads the same in every language, so its width is too.
    const int w = kit::string_width(added->font->get(), shown_text(*added));
    if (direction == MOVE_LEFT) added->x = kit::SCREEN_W - w;
    added->target_x = (kit::SCREEN_W - w) / 2;
}

void turn(Entity& o) {
    int& dir = o.scratch[SPIRAL_DIR];
    int& ci = o.scratch[COLUMN_TURN];
    int& ri = o.scratch[ROW_TURN];
    const int column = o.scratch[SPIRAL_COLUMN];
    const int row = o.scratch[SPIRAL_ROW];
    if (ci < static_cast<int>(COLUMN_TURNS.size()) &&
        column == COLUMN_TURNS[static_cast<std::size_t>(ci)]) {
        if (dir == DIR_LEFT) dir = DIR_UP;
        if (dir == DIR_RIGHT) dir = DIR_DOWN;
        ++ci;
    } else if (ri < static_cast<int>(ROW_TURNS.size()) &&
               row == ROW_TURNS[static_cast<std::size_t>(ri)]) {
        if (dir == DIR_UP) dir = DIR_RIGHT;
        if (dir == DIR_DOWN) dir = DIR_LEFT;
        ++ri;
    }
}

} // namespace

void start_sudden_death() {
    add_hurry_up(0, MOVE_RIGHT);
    add_hurry_up(0, MOVE_LEFT);
    create_stage_object(SOBJ_SUDDEN_DEATH, 300);
}

void start_spiral(Entity& o, int start_delay) {
    o.scratch[SPIRAL_DIR] = DIR_RIGHT;
    o.scratch[SPIRAL_COLUMN] = 2;
    o.scratch[SPIRAL_ROW] = 3;
    o.scratch[COLUMN_TURN] = 0;
    o.scratch[ROW_TURN] = 0;
    o.scratch[START_DELAY] = start_delay;
}

// Every 15 frames after the start delay: drop a block on the current tile unless it is a
// wall, then step on and turn where the tables say. Past the field's edge the spiral is done.
void update_spiral(Entity& o) {
    ++o.counter;
    if (o.counter <= o.scratch[START_DELAY] || o.counter % DROP_PERIOD != 0) return;
    int& dir = o.scratch[SPIRAL_DIR];
    if (spiral_stopped(o) || dir < DIR_UP || dir > DIR_RIGHT) return;
    const Tile t = spiral_tile(o);
    if (!(mask_at(t.column, t.row) & OCC_WALL))
        create_stage_object(SOBJ_PRESSURE_BLOCK, t.column, t.row);
    o.scratch[SPIRAL_COLUMN] += dir_dx(dir);
    o.scratch[SPIRAL_ROW] += dir_dy(dir);
    turn(o);
    if (!on_field(o.scratch[SPIRAL_COLUMN], o.scratch[SPIRAL_ROW])) dir = DIR_NONE;
}

Tile sudden_death_line() {
    const Entity* o = find_controller();
    if (!o || o->counter <= o->scratch[START_DELAY] || spiral_stopped(*o)) return {};
    const int dir = o->scratch[SPIRAL_DIR];
    if (dir == DIR_LEFT || dir == DIR_RIGHT) return {0, o->scratch[SPIRAL_ROW]};
    if (dir == DIR_UP || dir == DIR_DOWN) return {o->scratch[SPIRAL_COLUMN], 0};
    return {};
}
