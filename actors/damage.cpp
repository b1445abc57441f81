/*
 * Takes hearts from players who stand in fire or meet bullets. Both passes skip players who are
 * dying, immune or still counting down invulnerability. `hurt_player` either starts a new blink or
 * records the cause and restarts the counter that `update_players` uses to time the death.
 */
#include "actors/damage.h"

#include "actors/lists.h"
#include "actors/queries.h"
#include "app/scenes.h"
#include "enemies/enemies.h"
#include "field/field.h"
#include "modes/game_state.h"

namespace {

// Requiring hp above zero keeps a dying player from having its death restarted.
bool can_be_hurt(const Entity& p) {
    return p.hp > 0 && !p.immune && p.invuln == 0;
}

// In story mode a human's switch blast never hurts players.
bool harmless_switch_blast(int owner) {
    const GameState* gs = game_state();
    if (!gs || gs->scene != SCENE_STORY) return false;
    const Entity* p = owner > 0 ? find_player(owner) : nullptr;
    return p && p->slot_mode == SLOT_MAN;
}

} // namespace

void hurt_player(Entity& player, int damage, int cause) {
    player.hp -= damage;
    if (player.hp > 0) {
        start_invulnerability(player.number);
        return;
    }
    // `update_players` counts this from zero up to `PLAYER_DYING_TIME`.
    player.death_cause = cause;
    player.counter = 0;
}

void players_meet_fire() {
    for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        if (!can_be_hurt(*p)) continue;
        const Tile t = entity_tile(*p);
        const std::int32_t mask = mask_at(t.column, t.row);
        // A regular flame is tested first, so it hurts even where a switch flame overlaps.
        if (mask & OCC_FLAME) {
            hurt_player(*p, 1, KIND_FLAME);
        } else if (mask & OCC_SWITCH_FLAME) {
            if (!harmless_switch_blast(flame_owner_at(t.column, t.row, KIND_SWITCH_FLAME)))
                hurt_player(*p, 1, KIND_SWITCH_FLAME);
        }
    }
}

void players_meet_bullets() {
    for (const Entity* b = entity_list(LIST_BULLETS).head; b; b = b->next) {
        for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
            if (!can_be_hurt(*p)) continue;
            // Every bullet is checked against every player; `bullet_damage_to` decides the amount.
            const int damage = bullet_damage_to(*b, *p);
            if (damage > 0) hurt_player(*p, damage, KIND_BULLET);
        }
    }
}
