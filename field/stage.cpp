// Stage layouts and set-up. The layouts arrive with the field; until then every stage is
// empty.
#include "field/stage.h"

void clear_occupancy() {}
void load_stage_layout(int, int, int) {}
void stage_setup() {}
