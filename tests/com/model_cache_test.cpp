// The computer players keep one model of time per view while the field it was made from stays
// the same. That must never be seen: a machine that rolls back and plays
// frames again holds another history of the cache than one that played them once, so the
// model it hands out must be the one made afresh from the field, whenever it is asked.
#include "com/strength.h"
#include "com/timeline.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <string>

namespace {

std::string difference(const Timeline& kept, const Timeline& fresh) {
    for (int i = 0; i < FIELD_TILES; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (kept.burn_from[k] != fresh.burn_from[k] || kept.burn_to[k] != fresh.burn_to[k])
            return "burning of tile " + std::to_string(i);
        if (kept.blocked_until[k] != fresh.blocked_until[k])
            return "blocking of tile " + std::to_string(i);
    }
    if (!(kept.walls == fresh.walls) || !(kept.soft_blocks == fresh.soft_blocks))
        return "walls or soft blocks";
    if (!(kept.doomed == fresh.doomed)) return "doomed tiles";
    if (kept.calm_from != fresh.calm_from) return "calm from";
    if (kept.bomb_count != fresh.bomb_count) return "bomb count";
    for (int b = 0; b < kept.bomb_count; ++b)
        if (kept.bombs[static_cast<std::size_t>(b)].off !=
            fresh.bombs[static_cast<std::size_t>(b)].off)
            return "bomb " + std::to_string(b) + " goes off";
    return {};
}

using ModelCache = GameFixture;

// Four computer players of every strength play rounds with sudden death on; the model of
// each view is asked every few frames (so it moves on by several frames at once) and every
// frame in between for the first view, and each time it is the fresh one.
TEST_F(ModelCache, TheKeptModelIsAlwaysTheFreshOne) {
    for (int every : {1, 7}) {
        SCOPED_TRACE(every);
        GameSettings s;
        s.win_count = 3;
        s.sudden_death = true;
        s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_COM, SLOT_COM, SLOT_COM};
        copy_settings_in(s);
        game_state()->com_strength_override = {-1, COM_EASY, COM_NORMAL, COM_HARD, COM_HARD};
        start_battle("stage_1");
        int checked = 0;
        for (int f = 0; f < 12000; ++f) {
            run_frames(1);
            if (f % every != 0) continue;
            for (int view = 1; view <= 4; ++view) {
                const std::string why = difference(timeline_for(view), build_timeline(view));
                ASSERT_EQ(why, "") << "frame " << f << ", view " << view;
                ++checked;
            }
        }
        EXPECT_GT(checked, 1000);
    }
}

} // namespace
