// The world's update and draw passes. The entity kinds arrive with the field and actors;
// until then the world is empty.
#include "actors/world.h"

void world_update() {}
void world_draw() {}
