// Bombs: laying, the fuse and the remote, kicked slides, punched flights and ignition by fire.
#pragma once

struct Entity;

constexpr int FUSE_LIMIT = 180;
constexpr int REMOTE_FUSE_CYCLE = 60;
constexpr int FIRE_IGNITION = 175;
constexpr int SLIDE_SPEED = 4;
constexpr int FLIGHT_SPEED = 6;
constexpr int THROW_DISTANCE = 96;

Entity* lay_bomb(int column, int row, int number);
void kick_bomb(Entity& bomb, const Entity& player);
// The kicker's sliding bomb kicked first, or none.
Entity* oldest_sliding_bomb(int number);
void punch_bomb(Entity& bomb, const Entity& player);
void update_bombs();
void bombs_meet_fire();
void draw_bombs();
