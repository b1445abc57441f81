#include "com/com.h"

#include "actors/lists.h"
#include "actors/queries.h"

Entity* create_com_brain(int number) {
    Entity* brain = list_append(LIST_COM_BRAINS, KIND_COM_BRAIN);
    if (brain) brain->number = number;
    return brain;
}

// Called from the player pass; the brain list is walked only by the computer players' own
// step, so unlinking here cannot disturb a walk.
void remove_com_brain(int number) {
    if (Entity* brain = find_com_brain(number)) list_remove(LIST_COM_BRAINS, brain);
}

void com_update_all() {}
