#include "actors/lists.h"
#include "actors/world.h"
#include "enemies/enemies.h"
#include "kit/kit.h"
#include "ui/texts.h"

namespace {

constexpr kit::Colour DEATH_RED = kit::rgb(255, 0, 0);
constexpr int DEATH_OPACITY = 128;
constexpr kit::Colour FLASH_WHITE = kit::rgb(255, 255, 255);

// Some player stands beside the sprite or below its top: the enemy is drawn over players.
bool overlaps_a_player(int X, int Y, int width) {
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (!p->removed && p->x + 32 >= X && X + width >= p->x && p->y + 32 >= Y) return true;
    return false;
}

void draw_enemy(const Entity& e, int X, int Y) {
    const int shake = shake_offset();
    const double cx = X + shake + e.width / 2;
    const double cy = Y + e.height / 2;
    if (e.hp <= 0) {
        // Shrinks to 1/2, 1/3 and 1/4 over successive 20-frame spans.
        const double scale = 1.0 / (e.counter / 20 + 1);
        flash_draw_rota(cx, cy, scale, e.angle, e.image, DEATH_RED, DEATH_OPACITY);
    } else if (const int blink = e.invuln % 30; blink >= 1 && blink <= 15) {
        flash_draw_rota(cx, cy, 1.0, e.angle, e.image, FLASH_WHITE, 0);
    } else {
        kit::set_blend(kit::Blend::Alpha, e.alpha);
        if (e.angle == 0.0)
            kit::draw_image(X + shake, Y, e.image);
        else
            kit::draw_rota(cx, cy, 1.0, e.angle, e.image);
        kit::set_blend(kit::Blend::Normal, 255);
    }
}

} // namespace

// Both passes ask the same question of the same positions, so every enemy is drawn once.
void draw_enemies(int pass) {
    for (const Entity* e = entity_list(LIST_ENEMIES).head; e; e = e->next) {
        if (e->removed || e->image == kit::INVALID) continue;
        const int X = e->x + e->draw_dx;
        const int Y = e->y + e->draw_dy;
        if (overlaps_a_player(X, Y, e->width) != (pass == 1)) continue;
        draw_enemy(*e, X, Y);
    }
}
