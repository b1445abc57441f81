/*
 * Sets up the game that a table row names, and makes the repeatable input that tests feed it.
 */
#include "tests/play/play_fixture.h"

#include "modes/game_state.h"
#include "modes/story.h"

void begin_case(const PlayCase& c, std::uint64_t seed) {
    GameStart start;
    start.kind = c.kind;
    start.seed = seed;
    if (c.kind == START_BATTLE) {
        for (int p = 1; p <= 4; ++p) {
            const char k = c.slots[p - 1];
            // Any letter other than M or C leaves the slot off.
            start.settings.slot_modes[static_cast<std::size_t>(p)] = k == 'M'   ? SLOT_MAN
                                                                     : k == 'C' ? SLOT_COM
                                                                                : SLOT_OFF;
        }
        if (c.time_limit) start.settings.time_limit = c.time_limit;
    }
    begin_game(start);
    if (c.kind == START_TITLE) {
        // A story case begins as a title start, then start_story(1) runs and the row's world and
        // stage replace those in the game state.
        start_story(1);
        game_state()->world = c.world;
        game_state()->stage = c.stage;
    }
}

InputWords scripted_words(int frame, std::uint64_t stream) {
    InputWords words{};
    for (int p = 1; p <= 2; ++p) {
        // A new choice every 12 frames, held in between, from a hash of (stream, block).
        std::uint64_t z =
            stream * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(frame / 12 * 4 + p);
        z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
        z ^= z >> 29;
        InputWord w = static_cast<InputWord>(1u << (z % 4)); // a direction
        // Bit 8 adds a bomb about half the time; four bits all zero add a kick about one time in
        // sixteen.
        if (z >> 8 & 1) w |= 1u << ACTION_BOMB;
        if ((z >> 9 & 15) == 0) w |= 1u << ACTION_KICK;
        // Once every 240 frames player 1 lets go, opens the pause menu and closes it again.
        const int block = frame / 12 % 20;
        // Blocks 7 to 9 are frames 84 to 119 of each 240: frames 84 and 108 press only the menu,
        // and every other frame in that span presses nothing.
        if (p == 1 && block >= 7 && block <= 9)
            w = frame % 12 == 0 && block != 8 ? 1u << ACTION_MENU : 0;
        words[static_cast<std::size_t>(p)] = w;
    }
    return words;
}
