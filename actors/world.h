// The world's fixed update and draw order, and the lists it walks.
#pragma once

void world_update();
void world_draw();
void free_all_lists();
