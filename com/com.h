// Computer players as the world sees them. Their decisions have not arrived yet: a brain is
// kept for every computer-controlled player, and it presses nothing.
#pragma once

struct Entity;

Entity* create_com_brain(int number);
void remove_com_brain(int number);
void com_update_all();
