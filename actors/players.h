// Players: creation from their profiles, the per-frame player pass, stats and drawing.
#pragma once

struct Entity;

constexpr int PLAYER_DYING_TIME = 120;
constexpr int STUN_TIME = 90;
constexpr int STAT_CAP = 8;
constexpr int SWITCH_CAP = 5;
// The speed level every player starts with on the swift arena.
constexpr int SWIFT_ARENA = 6;
constexpr int SWIFT_SPEED_LEVEL = 5;

Entity* create_player(int number);
// A story player joining a running stage: the press that made it join does not act again.
Entity* join_player(int number);
void update_players();
void set_player_stat(int value, int number, int stat);
// The player's field for the stat, or -1 when the player or the stat does not exist.
int get_player_stat(int number, int stat);
// Pixels walked this frame at a speed level and walk counter.
int walk_speed(int level, int counter);
// The switch's square blast of flames around the player.
void lay_switch_blast(const Entity& player);
void draw_players();
