/*
 * Answers the gameplay's questions about the entity lists by walking each list from its head on
 * every call: which entity stands on a tile, which players are near or nearest, who owns the
 * flames on a tile, and how many players are in a slot mode. All tile matching goes through
 * entity_tile, so an entity counts as standing only on the one tile its position maps to. It also
 * holds small state changes that several rules share (immunity, invulnerability, stun, one point
 * of damage) and the freeing of the fighter lists. Nothing is cached, so each answer reflects the
 * lists as they are at that moment.
 */
#include "actors/queries.h"

#include "actors/lists.h"
#include "kit/kit.h"
#include "modes/game_state.h"

#include <cstdlib>

namespace {

bool stands_on(const Entity& e, int column, int row) {
    const Tile t = entity_tile(e);
    return t.column == column && t.row == row;
}

} // namespace

// Two kind codes can share one list: both flame kinds go to the flames list, and enemies and enemy
// objects go to the enemies list. An unknown kind gives -1, which callers must check before using
// it as a list.
int list_of_kind(int kind) {
    switch (kind) {
    case KIND_FLOOR:
        return LIST_FLOORS;
    case KIND_WALL:
        return LIST_WALLS;
    case KIND_SOFT_BLOCK:
        return LIST_SOFT_BLOCKS;
    case KIND_FLAME:
    case KIND_SWITCH_FLAME:
        return LIST_FLAMES;
    case KIND_PLAYER:
        return LIST_PLAYERS;
    case KIND_ENEMY:
    case KIND_ENEMY_OBJECT:
        return LIST_ENEMIES;
    case KIND_BULLET:
        return LIST_BULLETS;
    case KIND_ITEM:
        return LIST_ITEMS;
    case KIND_BOMB:
        return LIST_BOMBS;
    case KIND_STAGE_OBJECT:
        return LIST_STAGE_OBJECTS;
    default:
        return -1;
    }
}

// The argument order is row then column, unlike the other tile queries here. Switch flames, enemy
// objects and stage objects have lists but always give none here, and entities marked removed are
// skipped.
Entity* find_entity_at(int kind, int row, int column) {
    const int list = list_of_kind(kind);
    if (list < 0 || kind == KIND_SWITCH_FLAME || kind == KIND_ENEMY_OBJECT ||
        kind == KIND_STAGE_OBJECT)
        return nullptr;
    for (Entity* e = entity_list(list).head; e; e = e->next)
        if (!e->removed && stands_on(*e, column, row)) return e;
    return nullptr;
}

Entity* grounded_bomb_at(int column, int row) {
    for (Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        if (!b->removed && b->motion != BOMB_FLYING && stands_on(*b, column, row)) return b;
    return nullptr;
}

PlayersOnTile players_on_tile(int column, int row) {
    PlayersOnTile found;
    // The walk stops at four because the result array has four places, so a fifth player on the
    // tile is never reported.
    for (Entity* p = entity_list(LIST_PLAYERS).head; p && found.count < 4; p = p->next)
        if (stands_on(*p, column, row)) found.players[static_cast<std::size_t>(found.count++)] = p;
    return found;
}

int random_player_on_tile(int column, int row) {
    const PlayersOnTile on = players_on_tile(column, row);
    // Player number 0 doubles as "nobody", so callers can test the result directly.
    if (on.count == 0) return 0;
    // The index comes from kit::random(count - 1), the same bound convention flame_owner_at uses
    // with kit::random(ties).
    return on.players[static_cast<std::size_t>(kit::random(on.count - 1))]->number;
}

// The area is a square, not a circle: with radius 2 around (5, 5), a player at (7, 3) counts and
// one at (8, 5) does not. If the entity is itself a player it counts itself. A null entity gives
// 0.
int count_players_near(int radius, const Entity* entity) {
    if (!entity) return 0;
    const Tile centre = entity_tile(*entity);
    int n = 0;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        const Tile t = entity_tile(*p);
        if (std::abs(t.column - centre.column) <= radius && std::abs(t.row - centre.row) <= radius)
            ++n;
    }
    return n;
}

Entity* nearest_player(const Entity* entity) {
    if (!entity) return nullptr;
    const Tile centre = entity_tile(*entity);
    int bx = FIELD_COLUMNS;
    int by = FIELD_ROWS;
    Entity* best = nullptr;
    for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        const Tile t = entity_tile(*p);
        const int dc = std::abs(t.column - centre.column);
        const int dr = std::abs(t.row - centre.row);
        // A player replaces the current best only when it is strictly closer on both axes at once.
        // With a best at distances (1, 5), a player at (3, 0) does not win. Ties keep the earlier
        // player in the list.
        if (dc < bx && dr < by) {
            best = p;
            bx = dc;
            by = dr;
        }
    }
    return best;
}

// The youngest flame is the one with the smallest counter. Equal counters are settled at random,
// so shared kills are credited to one owner without favouring list order.
int flame_owner_at(int column, int row, int flame_kind) {
    const Entity* best = nullptr;
    int ties = 0;
    auto on_tile = [&](const Entity& f) {
        return f.kind == flame_kind && stands_on(f, column, row);
    };
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        if (!on_tile(*f)) continue;
        if (!best) {
            best = f;
        } else if (f->counter < best->counter) {
            best = f;
        } else if (f->counter == best->counter) {
            ++ties;
        }
    }
    if (!best) return 0;
    if (ties == 0) return best->flame_owner;
    // The second pass walks only the flames that have the best counter and returns the owner of
    // the one the pick lands on. For example, with counters 2, 2 and 5 there is one tie, and
    // kit::random(1) chooses between the two flames with counter 2.
    int pick = kit::random(ties);
    for (const Entity* f = entity_list(LIST_FLAMES).head; f; f = f->next) {
        if (!on_tile(*f) || f->counter != best->counter) continue;
        if (pick-- == 0) return f->flame_owner;
    }
    // Reached when the pick runs past every matching flame; the first youngest flame's owner is
    // returned then.
    return best->flame_owner;
}

Tile player_tile(int number) {
    const Entity* p = find_player(number);
    // A missing player gives a default Tile, which cannot be told apart from a real tile of the
    // same value.
    return p ? entity_tile(*p) : Tile{};
}

Entity* find_com_brain(int number) {
    for (Entity* b = entity_list(LIST_COM_BRAINS).head; b; b = b->next)
        if (b->number == number) return b;
    return nullptr;
}

int count_players_with_mode(int mode) {
    int n = 0;
    // Entries numbered 0 or below are not counted as players.
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->number > 0 && p->slot_mode == mode) ++n;
    return n;
}

int count_fighters() {
    int n = 0;
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->number > 0 && p->hp > 0 && (p->slot_mode == SLOT_MAN || p->slot_mode == SLOT_COM))
            ++n;
    return n;
}

void make_players_immune() {
    for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        if (p->slot_mode == SLOT_MAN || p->slot_mode == SLOT_COM || p->slot_mode == SLOT_RIVAL)
            p->immune = true;
}

Entity* start_invulnerability(int number) {
    Entity* p = find_player(number);
    if (!p) return nullptr;
    // Invulnerability counts up from 1 towards a limit of 180. The player is returned so callers
    // can change it further; null when there is no such player.
    p->invuln_limit = 180;
    p->invuln = 1;
    return p;
}

void stun_player(int number) {
    for (Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next) {
        // Only a player in the normal state can be stunned, so a stun cannot restart itself or
        // interrupt another state. Resetting the timer makes the stun start from its first frame.
        if (p->number != number || p->scratch[PLAYER_STATE] != PLAYER_NORMAL) continue;
        p->scratch[PLAYER_STATE] = PLAYER_STUNNED;
        p->scratch[PLAYER_STATE_TIMER] = 0;
        return;
    }
}

// Entities at 0 hp or below take no damage. The blow that takes hp from 1 to 0 resets counter to
// 0; any other blow starts invulnerability instead. For example, hp 3 becomes 2 with invuln set to
// 1.
void damage_entity(Entity& e) {
    if (e.hp <= 0) return;
    const int old = e.hp;
    --e.hp;
    if (old == 1)
        e.counter = 0;
    else
        e.invuln = 1;
}

void damage_bomb(Entity& bomb) {
    if (bomb.fly_dir == DIR_NONE) damage_entity(bomb);
}

void free_fighters() {
    list_free(LIST_PLAYERS);
    list_free(LIST_COM_BRAINS);
    list_free(LIST_ENEMIES);
    list_free(LIST_BULLETS);
}
