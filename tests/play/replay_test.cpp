// Replay files: a run recorded by the simulator plays back to the same dumps, and a file
// that is damaged, cut short or not ours is refused with one line and exit status 2.
#include "app/replay.h"
#include "net/protocol.h"

#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one simulator run left behind: its output, its error text and its exit status.
struct SimResult {
    std::string out;
    std::string err;
    int status = -1;
};

// One directory per test process, named by its process id, so parallel runs of the test binary
// keep their files apart; it is made if missing and reused within the process.
std::filesystem::path temp_dir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("tarvo-replay-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the simulator through the shell with args appended and standard error sent to a file that
// each run truncates, then reads that file back whole, since getline stops only at a NUL or at the
// end.
SimResult run_sim(const std::string& args) {
    const auto err_file = temp_dir() / "stderr.txt";
    const ProgramRun run =
        run_program(std::string(TARVO_SIM) + " " + args + " 2>" + err_file.string());
    SimResult r;
    r.out = run.out;
    r.status = run.status;
    std::ifstream e(err_file);
    std::getline(e, r.err, '\0');
    return r;
}

// Writes the bytes exactly, replacing any older content.
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(ReplayRun, ARecordedRunReplaysToTheSameDumps) {
    const auto dir = temp_dir();
    {
        std::ofstream keys(dir / "keys.txt");
        // Both starts read the same key script, so the two recorded runs differ only in how they
        // begin.
        keys << "20-60 key 205\n70 key 44\n80-140 key 208\n150 key 44\n200-260 pad 2 4\n210 pad 2 "
                "16\n";
    }
    const char* const starts[] = {
        "--start battle --slots MAN,MAN,COM,COM --seed 3 --frames 600",
        // From the title through the menus.
        "--seed 4 --frames 600",
    };
    for (const char* s : starts) {
        // The one file name is reused, so each start records over the previous start's file before
        // replaying it.
        const auto file = dir / "run.tarvo-replay";
        const SimResult recorded =
            run_sim(std::string(s) + " --dump-every 100 --input " + (dir / "keys.txt").string() +
                    " --record " + file.string());
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        const SimResult replayed = run_sim("--dump-every 100 --replay " + file.string());
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        // The replay must print exactly six lines and match the recording byte for byte, so a
        // replay that ends early or drifts fails.
        EXPECT_EQ(std::count(replayed.out.begin(), replayed.out.end(), '\n'), 6);
        EXPECT_EQ(replayed.out, recorded.out) << s;
    }
    std::filesystem::remove_all(dir);
}

TEST(ReplayRun, BadFilesGiveOneLineAndStatusTwo) {
    Replay good;
    good.start.kind = START_BATTLE;
    // Thirty identical frames give a file whose tail the offsets below can find by arithmetic.
    good.frames.assign(30, InputWords{0, 1, 2, 0, 16});
    const std::vector<std::uint8_t> bytes = encode_replay(good);
    // Returns a copy of the good bytes with one byte set, leaving the original for the next case.
    auto with = [&bytes](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = bytes;
        b[at] = value;
        return b;
    };
    // Rewrites the closing checksum, so only the checks of the content can catch the fault.
    auto resealed = [](std::vector<std::uint8_t> b) {
        // Drops the old 8-byte checksum, hashes every remaining byte, and appends the new 64-bit
        // value low byte first.
        b.resize(b.size() - 8);
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (std::uint8_t v : b) h = (h ^ v) * 0x100000001B3ull;
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
        return b;
    };
    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // The frames sit as 30 words of 8 bytes just before the 8-byte checksum, so this is the first
    // frame's first byte, and first_word - 1 is the byte just before it.
    const std::size_t first_word = bytes.size() - 8 - 30 * 8;
    // Unsealed cases keep the old checksum, so the flipped bit is reported as damaged; resealed
    // ones pass the checksum and must be refused by range or length checks on the content.
    const Bad cases[] = {
        {"empty", {}, "not a replay file"},
        {"foreign", std::vector<std::uint8_t>(100, 'x'), "not a replay file"},
        {"header cut", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20), "truncated"},
        {"frames cut", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 9), "truncated"},
        {"one byte more",
         [&] {
             auto b = bytes;
             b.push_back(0);
             return b;
         }(),
         "wrong length"},
        {"newer version", with(8, 2), "version 2"},
        {"flipped input bit", with(first_word, 0x41), "damaged"},
        {"kind out of range", resealed(with(10, 7)), "out of range"},
        {"slot out of range", resealed(with(8 + 2 + 1 + 8 + 12 + 1, 9)), "out of range"},
        {"word beyond the actions", resealed(with(first_word + 1, 0xF8)), "out of range"},
        {"frame count beyond a day", resealed(with(first_word - 1, 0xFF)), "truncated"},
    };
    const auto dir = temp_dir();
    // Each bad file is checked twice: in process by decode_replay, and from disk by the simulator,
    // which must exit 2 with exactly one line on standard error and nothing on standard output.
    for (const Bad& c : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(decode_replay(c.bytes, out, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // The one file is rewritten for each case.
        const auto file = dir / "bad.tarvo-replay";
        write_bytes(file, c.bytes);
        const SimResult r = run_sim("--replay " + file.string());
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
    // A file that is not there is refused with status 2 too; its message is not checked.
    const SimResult missing = run_sim("--replay " + (dir / "none").string());
    EXPECT_EQ(missing.status, 2);
    std::filesystem::remove_all(dir);
}

TEST(ReplayRun, EncodeDecodeRoundTrip) {
    Replay r;
    r.start.kind = START_BATTLE;
    // The seed's eight bytes all differ, so a swapped byte order would change it.
    r.start.seed = 0x0123456789ABCDEFull;
    r.start.settings.win_count = 3;
    r.start.settings.com_strength = 2;
    r.start.settings.time_limit = 7200;
    r.start.settings.sudden_death = true;
    r.start.settings.slot_modes = {SLOT_OFF, SLOT_COM, SLOT_MAN, SLOT_OFF, SLOT_COM};
    r.start.settings.start_lives = {0, -1, 9, 0, 3};
    r.start.settings.battle_stage = 4;
    // Different players press in the two frames, so the decoder must keep both the frame order and
    // the player columns.
    r.frames = {InputWords{0, 0x7FF, 0, 1, 0x400}, InputWords{0, 0, 0x10, 0, 0}};
    const std::vector<std::uint8_t> bytes = encode_replay(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(decode_replay(bytes, back, error)) << error;
    // Every byte comes back, so no field is lost or changed on the way.
    EXPECT_EQ(encode_replay(back), bytes);
    EXPECT_EQ(back.start.seed, r.start.seed);
    EXPECT_EQ(back.start.kind, r.start.kind);
    EXPECT_EQ(back.start.settings.win_count, 3);
    EXPECT_EQ(back.start.settings.com_strength, 2);
    EXPECT_EQ(back.start.settings.time_limit, 7200);
    EXPECT_TRUE(back.start.settings.sudden_death);
    EXPECT_EQ(back.start.settings.slot_modes, r.start.settings.slot_modes);
    EXPECT_EQ(back.start.settings.start_lives, r.start.settings.start_lives);
    EXPECT_EQ(back.start.settings.battle_stage, 4);
    EXPECT_EQ(back.frames, r.frames);
}

// A replay's settings keep the ranges a host's start must keep: the edges are taken, one
// past them refused, by the replay reader and the message decoder alike.
TEST(ReplayRun, SettingsRangesAgreeWithTheNetworkStart) {
    // A change to the default settings, and whether both readers must accept it.
    struct Case {
        const char* name;
        void (*set)(GameSettings&);
        bool ok;
    };
    // Each case but the first changes one field from the defaults to a limit or to one past it.
    const Case cases[] = {
        {"defaults", [](GameSettings&) {}, true},
        {"wins 0", [](GameSettings& s) { s.win_count = 0; }, false},
        {"wins at most", [](GameSettings& s) { s.win_count = MAX_WIN_COUNT; }, true},
        {"wins past", [](GameSettings& s) { s.win_count = MAX_WIN_COUNT + 1; }, false},
        {"strength -1", [](GameSettings& s) { s.com_strength = -1; }, false},
        {"strength past", [](GameSettings& s) { s.com_strength = MAX_COM_STRENGTH + 1; }, false},
        {"time 0", [](GameSettings& s) { s.time_limit = 0; }, false},
        {"time at most", [](GameSettings& s) { s.time_limit = MAX_TIME_LIMIT; }, true},
        {"time past", [](GameSettings& s) { s.time_limit = MAX_TIME_LIMIT + 1; }, false},
        {"stage 0", [](GameSettings& s) { s.battle_stage = 0; }, false},
        {"last stage", [](GameSettings& s) { s.battle_stage = BATTLE_ARENAS; }, true},
        {"stage past", [](GameSettings& s) { s.battle_stage = BATTLE_ARENAS + 1; }, false},
        {"lives endless", [](GameSettings& s) { s.start_lives[2] = MIN_START_LIVES; }, true},
        {"lives below", [](GameSettings& s) { s.start_lives[2] = MIN_START_LIVES - 1; }, false},
        {"lives at most", [](GameSettings& s) { s.start_lives[4] = MAX_START_LIVES; }, true},
        {"lives past", [](GameSettings& s) { s.start_lives[4] = MAX_START_LIVES + 1; }, false},
        {"rival slot", [](GameSettings& s) { s.slot_modes[3] = SLOT_RIVAL; }, false},
        {"slot past", [](GameSettings& s) { s.slot_modes[1] = SLOT_OFF + 1; }, false},
    };
    for (const Case& c : cases) {
        Replay r;
        r.start.kind = START_BATTLE;
        c.set(r.start.settings);
        Replay back;
        std::string error;
        // The replay reader and net::valid are held to the same verdict, so a range widened in one
        // but not the other fails here.
        EXPECT_EQ(decode_replay(encode_replay(r), back, error), c.ok) << c.name << ": " << error;
        EXPECT_EQ(net::valid(net::Start{1, r.start.settings, {}}), c.ok) << c.name;
    }
}

} // namespace
