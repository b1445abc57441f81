// Questions the gameplay asks of the entity lists, and the small changes many rules share.
#pragma once

#include "actors/entity.h"
#include "field/field.h"

#include <array>

// The list holding entities of a kind code (floor 0, walls 1, ... bombs 12), or -1.
int list_of_kind(int kind);
// The first entity of the list of that kind code standing on the tile, or none.
Entity* find_entity_at(int kind, int row, int column);
// The first bomb on the tile that lies on the ground (not in flight), or none.
Entity* grounded_bomb_at(int column, int row);

struct PlayersOnTile {
    std::array<Entity*, 4> players{};
    int count = 0;
};
PlayersOnTile players_on_tile(int column, int row);
// The number of one of the players on the tile, chosen at random; 0 when none.
int random_player_on_tile(int column, int row);
int count_players_near(int radius, const Entity* entity);
Entity* nearest_player(const Entity* entity);
// The owner of the youngest flame of the kind on the tile, 0 when none.
int flame_owner_at(int column, int row, int flame_kind);
Tile player_tile(int number);
Entity* find_com_brain(int number);
int count_players_with_mode(int mode);
// Players still standing whose slot is a human or a computer player.
int count_fighters();
void make_players_immune();
Entity* start_invulnerability(int number);
void stun_player(int number);
void damage_entity(Entity& e);
// The same for a bomb, which only takes damage while it is not in flight.
void damage_bomb(Entity& bomb);
// Frees the players, computer brains, enemies and bullets.
void free_fighters();
