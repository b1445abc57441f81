/*
 * Runs the enemy list each frame. `update_enemies` runs each living enemy's type behaviour and
 * counts dying ones down to removal. `check_enemy_contacts`, once the occupancy masks are rebuilt,
 * hurts players on an enemy's tile and applies flames to the enemy. `damage_enemy` takes one hp
 * and either starts invulnerability or, on death, restarts `counter` for the death animation and
 * scores the flame's owner. Kill chains are kept per killer in the game state's `chain_count`.
 */
#include "actors/damage.h"
#include "actors/lists.h"
#include "actors/queries.h"
#include "actors/shot_patterns.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "field/field.h"
#include "modes/game_state.h"

namespace {

// Each further kill of a chain earns 20 (g + 1)^2 more, g kills already in the chain.
int chain_award(int score, int killer) {
    // With no game state, or a killer outside 1 to 4, the base score is given and no chain moves.
    // For a score of 100, the first kill gives 100 (chain 0), the next 180 (chain 1), then 280.
    GameState* gs = game_state();
    if (!gs || killer < 1 || killer > 4) return score;
    int& chain = gs->chain_count[static_cast<std::size_t>(killer)];
    const int award = chain > 0 ? score + 20 * (chain + 1) * (chain + 1) : score;
    ++chain;
    return award;
}

void run_behaviour(Entity& e) {
    const EnemyType& t = enemy_type(e.type);
    // Speed is reset from the table every frame before the behaviour runs, so a behaviour's change
    // to it lasts only that frame.
    e.speed = t.speed;
    if (t.behaviour) t.behaviour(e);
    // Same count-up as bullets: from 1 to past invuln_limit, then back to 0.
    if (e.invuln > 0 && ++e.invuln > e.invuln_limit) e.invuln = 0;
}

// A dying enemy lets go of its shot patterns (unless all ten are still running) and is gone
// after the death animation; true when it has been removed.
bool run_death(Entity& e) {
    if (find_free_pattern_slot(e) >= 0) stop_shot_patterns(e);
    // counter was set to 0 at the killing blow, so the enemy is removed on the 80th dying frame.
    return ++e.counter >= ENEMY_DEATH_TIME;
}

void touch_players(const Entity& e) {
    const Tile t = entity_tile(e);
    const PlayersOnTile on = players_on_tile(t.column, t.row);
    for (int i = 0; i < on.count; ++i) {
        Entity& p = *on.players[static_cast<std::size_t>(i)];
        // Only living players, not immune and not invulnerable, are hurt, and only by enemies
        // whose contact damage is nonzero.
        if (!p.immune && p.invuln == 0 && e.contact_damage != 0 && p.hp > 0)
            hurt_player(p, e.contact_damage, KIND_ENEMY);
    }
}

void meet_fire(Entity& e) {
    if (e.immune || e.invuln != 0) return;
    const Tile t = entity_tile(e);
    const std::int32_t mask = mask_at(t.column, t.row);
    // A tile with both kinds of flame counts as a plain flame, so that flame's owner is looked up.
    if (mask & OCC_FLAME)
        damage_enemy(e, KIND_FLAME);
    else if (mask & OCC_SWITCH_FLAME)
        damage_enemy(e, KIND_SWITCH_FLAME);
}

} // namespace

Entity* spawn_enemy(int row, int column, int type, int kind) {
    Entity* e = list_append(LIST_ENEMIES, kind);
    if (!e) return nullptr;
    const EnemyType& t = enemy_type(type);
    e->type = type;
    e->hp = t.hp;
    e->contact_damage = t.contact_damage;
    e->invuln = 0;
    e->invuln_limit = ENEMY_INVULN_LIMIT;
    // Only KIND_ENEMY_OBJECT entities start immune, which keeps them from flame damage in
    // meet_fire.
    e->immune = kind == KIND_ENEMY_OBJECT;
    e->pattern_slots.fill(0);
    e->scratch.fill(0);
    e->wander_cooldown = 0;
    e->chase_lock = 0;
    // Rows and columns become pixels at the tile's top-left grid point; draw_dx and draw_dy shift
    // only the sprite.
    e->x = column * TILE_SIZE;
    e->y = row * TILE_SIZE;
    e->width = t.width;
    e->height = t.height;
    e->draw_dx = t.draw_dx;
    e->draw_dy = t.draw_dy;
    e->angle = 0.0;
    e->alpha = 255;
    e->dir = DIR_UP;
    e->moving = 0;
    e->counter = 0;
    e->image = -1;
    return e;
}

void update_enemies() {
    for (Entity* e = entity_list(LIST_ENEMIES).head; e;) {
        // The comma expression runs the behaviour and yields false, so a living enemy is never
        // removed here; dying ones go through run_death.
        const bool gone = e->removed || (e->hp > 0 ? (run_behaviour(*e), false) : run_death(*e));
        e = gone ? list_remove(LIST_ENEMIES, e) : e->next;
    }
}

void check_enemy_contacts() {
    for (Entity* e = entity_list(LIST_ENEMIES).head; e; e = e->next) {
        // Dying enemies neither hurt players nor take more flame damage.
        if (e->removed || e->hp <= 0) continue;
        touch_players(*e);
        meet_fire(*e);
    }
}

void damage_enemy(Entity& enemy, int flame_kind) {
    // An enemy already at 0 hp is ignored, so extra hits during its death neither repeat the score
    // nor restart the animation.
    if (enemy.hp < 1) return;
    --enemy.hp;
    if (enemy.hp > 0) {
        enemy.invuln = 1;
        return;
    }
    enemy.counter = 0;
    const Tile t = entity_tile(enemy);
    // The killer is the owner of the flame of the given kind on the enemy's tile.
    const int killer = flame_owner_at(t.column, t.row, flame_kind);
    add_score(killer, chain_award(enemy_type(enemy.type).score, killer), &enemy);
}

int count_live_enemies() {
    int n = 0;
    for (const Entity* e = entity_list(LIST_ENEMIES).head; e; e = e->next)
        if (e->kind == KIND_ENEMY && !e->removed) ++n;
    return n;
}
