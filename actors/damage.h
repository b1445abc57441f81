// Hearts lost to fire and bullets.
#pragma once

struct Entity;

// Takes hearts; with hearts left the player blinks, otherwise it starts dying.
void hurt_player(Entity& player, int damage, int cause);
void players_meet_fire();
void players_meet_bullets();
