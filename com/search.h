// The look-ahead of computer players: depth-first walks of at most ten steps over the field
// that read the occupancy mask and the danger map, and the checks they rely on.
#pragma once

#include "field/field.h"

#include <array>

struct Entity;

// A working grid, column-major like the field's: 0 not yet on this path, 20 the cell being
// searched from, 1-11 cells the path has passed, 50 and more a tile of the player's own
// planned blast (the danger of the player's tile + 50).
using SearchGrid = std::array<int, FIELD_TILES>;

constexpr int SEARCH_HERE = 20;
constexpr int SEARCH_PLANNED = 50;
constexpr int SEARCH_DEPTH = 10;
// The cost of stepping onto open ground, where three sides are free.
constexpr int OPEN_GROUND_COST = 120;

struct SearchResult {
    Entity* first_step = nullptr; // the floor tile to walk to first
    int depth = 0;
    int cost = 0;
    bool no_bomb_moves = false; // bombs may not be kicked or punched on this path
    int punch_dir = DIR_NONE;   // where to punch a bomb lying next to the player first
    Entity* target = nullptr;   // the opponent or soft block the path leads to
};

// Frames the player needs per tile.
int step_time(const Entity& player);
// Tiles the player's queued bomb would burn, marked with its danger + 50.
SearchGrid planned_blast_overlay(const Entity& brain);
// The same for a bomb about to come, requested or only queued.
SearchGrid blast_overlay(const Entity& brain, bool bomb_coming);
// Whether a bomb laid on the tile with the flame length would reach the target.
bool cross_reaches(const Entity& target, Tile from, int length);
bool item_nearby(int number);
bool three_sides_open(int dir, int column, int row, int mask);
Entity* next_waypoint(const Entity& player, const Entity& target);
bool bomb_would_hit(int number, const Entity* target, int delay);
bool can_kick_bomb(int dir, int column, int row);
bool can_punch_bomb(int dir, int column, int row);
// The first step toward safety, pretending a bomb of the given reach were laid now; may
// queue a punch at a bomb in the way.
Entity* find_escape(int number, int range, int delay);

SearchResult search_escape(int number, const SearchGrid& grid, const SearchResult& incoming);
SearchResult search_attack(int number, const SearchGrid& grid, const SearchResult& incoming);
SearchResult search_block(int number, const SearchGrid& grid, const SearchResult& incoming);
SearchResult search_item(int number, const SearchGrid& grid, int depth);
