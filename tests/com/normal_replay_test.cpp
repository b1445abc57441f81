// Computer players at normal strength must keep playing exactly as they always have: seeded
// four-player battles are hashed frame by frame and compared with hashes recorded before the
// other strengths existed.
#include "actors/lists.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int FRAMES = 3000;
constexpr int CHECK_EVERY = 500;

struct Checkpoint {
    unsigned seed;
    int frame;
    std::uint64_t hash;
};

// Recorded from the computer players as they were before strengths acted.
constexpr Checkpoint RECORDED[] = {
#include "tests/com/normal_replay_hashes.inc"
};

void mix(std::uint64_t& h, int value) {
    h = (h ^ static_cast<std::uint32_t>(value)) * 1099511628211ull;
}

// What the players and bombs are at the end of the frame.
void hash_frame(std::uint64_t& h) {
    mix(h, game_state()->scene);
    for (const Entity* p = entity_list(LIST_PLAYERS).head; p; p = p->next)
        for (int v : {p->number, p->x, p->y, p->hp, p->dir, p->bombs, p->fire, p->speed_level,
                      p->kick, p->punch, p->remote})
            mix(h, v);
    for (const Entity* b = entity_list(LIST_BOMBS).head; b; b = b->next)
        for (int v : {b->x, b->y, b->counter, b->bomb_owner}) mix(h, v);
}

class NormalReplay : public GameFixture {};

TEST_F(NormalReplay, SeededFourComputerBattlesPlayAsRecorded) {
    std::vector<Checkpoint> seen;
    for (unsigned seed : {1u, 2u, 3u}) {
        SetUp();
        kit::seed_random(seed);
        GameSettings s;
        s.com_strength = 1;
        s.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_COM, SLOT_COM, SLOT_COM};
        copy_settings_in(s);
        start_battle("stage_1");
        std::uint64_t h = 14695981039346656037ull;
        for (int f = 1; f <= FRAMES; ++f) {
            run_frames(1);
            hash_frame(h);
            if (f % CHECK_EVERY == 0) seen.push_back({seed, f, h});
        }
    }
    ASSERT_EQ(seen.size(), std::size(RECORDED));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].hash, RECORDED[i].hash)
            << "seed " << seen[i].seed << " frame " << seen[i].frame << ": {" << seen[i].seed
            << ", " << seen[i].frame << ", " << seen[i].hash << "ull},";
    }
}

} // namespace
