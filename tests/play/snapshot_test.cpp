// A saved moment of play restored after other frames were played gives the very frames of
// a run that was never interrupted.
#include "app/checksum.h"
#include "app/frame_loop.h"
#include "app/snapshot.h"
#include "tests/play/play_fixture.h"
#include "tests/support/game_fixture.h"
#include "tools/sim/sim_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr PlayCase CASES[] = {
    {"battle, three computer players", START_BATTLE, 0, 0, "MCCC", 0, 500, false},
    // Late in a short round of two idle people, so the window sees the closing spiral fall.
    {"battle, the closing spiral", START_BATTLE, 0, 0, "MMOO", 7200, 3800, true},
    {"story, first stage", START_TITLE, 1, 1, "", 0, 800, false},
    {"story, a boss with bullets", START_TITLE, 1, 5, "", 0, 800, false},
};

class SnapshotTest : public ::testing::TestWithParam<PlayCase> {
  protected:
    void SetUp() override { ensure_kit_started(); }
    void TearDown() override { game_reset_all(); }

    void play(int from, int to, std::uint64_t stream, std::vector<std::string>* dumps) {
        for (int f = from; f <= to; ++f) {
            const bool quiet = GetParam().quiet && f <= GetParam().warm;
            frame_update(quiet ? InputWords{} : scripted_words(f, stream));
            if (dumps) dumps->push_back(dump_frame(f) + std::to_string(play_checksum()));
        }
    }
};

TEST_P(SnapshotTest, RestoreAfterOtherFramesReplaysTheUninterruptedRun) {
    const PlayCase& c = GetParam();
    const int warm = c.warm;
    constexpr int WINDOW = 150;
    std::vector<std::string> straight;
    begin_case(c, 7);
    play(1, warm, 1, nullptr);
    play(warm + 1, warm + WINDOW, 1, &straight);

    begin_case(c, 7);
    play(1, warm, 1, nullptr);
    PlaySnapshot saved;
    save_play(saved);
    const std::uint64_t at_save = play_checksum();
    play(warm + 1, warm + WINDOW, 2, nullptr); // a different future: the prediction
    ASSERT_NE(play_checksum(), at_save);
    restore_play(saved);
    ASSERT_EQ(play_checksum(), at_save);
    std::vector<std::string> again;
    play(warm + 1, warm + WINDOW, 1, &again);
    ASSERT_EQ(again.size(), straight.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(again[i], straight[i]) << "frame " << warm + 1 + static_cast<int>(i);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapshotTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace

namespace {

// Machines draw different frames (a rollback plays frames again unseen), so drawing must
// leave the play state alone.
TEST_P(SnapshotTest, DrawingLeavesThePlayStateAlone) {
    const PlayCase& c = GetParam();
    std::vector<std::uint64_t> sums[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        begin_case(c, 3);
        for (int f = 1; f <= std::min(c.warm + 150, 800); ++f) {
            frame_update(scripted_words(f, 1));
            if (drawn) frame_draw();
            if (f % 50 == 0) sums[drawn].push_back(play_checksum());
        }
    }
    EXPECT_EQ(sums[0], sums[1]);
}

} // namespace
