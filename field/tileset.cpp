#include "field/tileset.h"

#include "app/assets.h"
#include "modes/game_state.h"

namespace {

constexpr int BATTLE_WORLD = 9;

// The arenas of the battle stage list: the usual arena, grassland, volcano, sea, snowy
// mountain, and the swift arena drawn like the usual one.
constexpr int ARENA_TILESETS[] = {BATTLE_WORLD, BATTLE_WORLD, 1, 2, 3, 4, BATTLE_WORLD};

} // namespace

int tileset_index(int world, int battle_stage) {
    if (world >= 1 && world <= 6) return world;
    if (world == BATTLE_WORLD && battle_stage >= 1 && battle_stage <= 6)
        return ARENA_TILESETS[battle_stage];
    return BATTLE_WORLD;
}

const kit::SpriteSheet& field_tileset() {
    const GameState* gs = game_state();
    const int index = gs ? tileset_index(gs->world, gs->settings.battle_stage) : BATTLE_WORLD;
    return assets().map_tiles[static_cast<std::size_t>(index)];
}

int tileset_frame(int frame) {
    return tileset_frame(field_tileset(), frame);
}

int tileset_frame(const kit::SpriteSheet& tileset, int frame) {
    if (frame < 0 || frame >= 16) return kit::INVALID;
    return tileset[static_cast<std::size_t>(frame)];
}
