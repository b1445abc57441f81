// The simulator's view of the entities on the field.
#pragma once

class Json;

// Writes the keys players, bombs, flames, items, soft_blocks, walls, enemies, bullets and
// stage_objects into the open object.
void dump_entities(Json& j);
