/*
 * Puts the game's global play state under the rollback session: snapshots by ring index, undrawn
 * frame updates, muted sound while replaying.
 */
#include "net/play_game.h"

#include "app/assets.h"
#include "app/checksum.h"
#include "app/frame_loop.h"

void PlayGame::save(int slot) {
    save_play(ring_[static_cast<std::size_t>(slot)]);
}

void PlayGame::restore(int slot) {
    restore_play(ring_[static_cast<std::size_t>(slot)]);
}

void PlayGame::advance(const InputWords& words) {
    frame_update(words);
}

std::uint64_t PlayGame::checksum() {
    return play_checksum();
}

void PlayGame::replaying(bool on) {
    set_sound_muted(on);
}
