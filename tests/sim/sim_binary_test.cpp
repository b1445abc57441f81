// The simulator as a user runs it: its output, its pictures and its exit status.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

ProgramRun run_sim(const std::string& binary, const std::string& args) {
    return run_program(binary + " " + args + " 2>/dev/null");
}

// The simulator's messages instead of its output.
ProgramRun run_sim_messages(const std::string& args) {
    return run_program(std::string(TARVO_SIM) + " " + args + " 2>&1 >/dev/null");
}

std::filesystem::path temp_dir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("tarvo-sim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

} // namespace

TEST(SimBinary, TitleDumpAndPicture) {
    const auto shot = temp_dir() / "title.png";
    const ProgramRun r =
        run_sim(TARVO_SIM, "--frames 400 --dump-at 400 --shot 400:" + shot.string());
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"frame\":400,\"scene\":0,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"text\":\"TARVO\""), std::string::npos) << r.out;
    EXPECT_EQ(png_size(shot), std::make_pair(544, 480));
}

TEST(SimBinary, SameSeedAndInputGiveIdenticalOutput) {
    const auto input = temp_dir() / "input.txt";
    std::ofstream(input) << "240-250 key 208\n251-260 key 44\n300 pad 2 0x10\n";
    const std::string args = "--seed 99 --frames 420 --dump-every 30 --input " + input.string();
    const ProgramRun a = run_sim(TARVO_SIM, args);
    const ProgramRun b = run_sim(TARVO_SIM, args);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 14);
    EXPECT_EQ(a.out, b.out);
}

TEST(SimBinary, BadArgumentsAndUnreadableInputExitWithStatus2) {
    EXPECT_EQ(run_sim(TARVO_SIM, "--frames nope").status, 2);
    EXPECT_EQ(run_sim(TARVO_SIM, "--input /nonexistent/tarvo-input.txt").status, 2);
}

// Every bad argument or script line stops the run before it starts, with one line naming it.
TEST(SimBinary, EachBadArgumentGivesOneLineAndStatus2) {
    const auto dir = temp_dir();
    const auto fifo = dir / "fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string args;
        std::string script; // written to a file given with --input when not empty
        std::string named;  // what the message must mention
    };
    const Case cases[] = {
        {"--dump-at 4294967301", "", "'4294967301' is out of range"},
        {"--dump-at 5,", "", "'' is not a whole number"},
        {"--dump-every 4294967296", "", "'4294967296' is out of range"},
        {"--frames 100000001", "", "--frames: '100000001' is out of range"},
        {"--shot 4294967297:a.png", "", "'4294967297' is out of range"},
        {"--seed 18446744073709551616", "", "--seed: '18446744073709551616' is out of range"},
        {"--seed -1", "", "'-1' is not a whole number"},
        {"--start story:1:6", "", "no story stage 1:6"},
        {"--start story:5:7", "", "no story stage 5:7"},
        {"--start story:6:1", "", "no story stage 6:1"},
        {"--start story:1:99999999999", "", "'99999999999' is out of range"},
        {"--input " + dir.string(), "", "is a folder"},
        {"--input " + fifo.string(), "", "it is not a plain file"},
        {"--input /dev/zero", "", "cannot read /dev/zero: it is not a plain file"},
        {"--replay " + dir.string(), "", "cannot read " + dir.string() + ": it is a folder"},
        {"--replay " + fifo.string(), "", "it is not a plain file"},
        {"--replay /dev/zero", "", "cannot read /dev/zero: it is not a plain file"},
        // What is to be written is checked before the run, not at its end.
        {"--record /nonexistent/run.rep", "",
         "cannot write /nonexistent/run.rep: No such file or directory"},
        {"--record " + dir.string(), "", "cannot write " + dir.string() + ": it is a folder"},
        {"--shot 1:/nonexistent/shot.png", "",
         "cannot write /nonexistent/shot.png: No such file or directory"},
        {"--input /nonexistent/tarvo-input.txt", "", "No such file"},
        {"--slots MAN,COM,OFF,OFF", "", "--slots needs --start battle or --host"},
        {"--slots MAN,COM,OFF,OFF --start story:1:1", "", "--slots needs --start battle or --host"},
        {"", "1 key 044", "line 1: scan code '044' has a leading zero"},
        {"", "# a\n1-4294967297 key 44", "line 2: frame '4294967297' is out of range"},
        {"", "1 pad 1 0x80000000", "'0x80000000' is out of range"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string args = c.args;
        if (!c.script.empty()) {
            const auto file = dir / ("script" + std::to_string(++n) + ".txt");
            std::ofstream(file) << c.script << '\n';
            args += " --input " + file.string();
        }
        const ProgramRun r = run_sim_messages(args + " --frames 1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << args << ": " << r.out;
    }
}

// Without data/ next to it the game still starts and shows its texts.
TEST(SimBinary, RunsWithoutItsDataFolder) {
    const auto dir = temp_dir() / "nodata";
    std::filesystem::create_directories(dir);
    const auto copy = dir / "tarvo-sim";
    std::filesystem::copy_file(TARVO_SIM, copy, std::filesystem::copy_options::overwrite_existing);
    const ProgramRun r = run_sim(copy.string(), "--frames 300 --dump-at 300");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"text\":\"TARVO\""), std::string::npos) << r.out;
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the simulator beside a data folder with only the pictures (the simulator plays
// no sound); its messages are written to messages.txt.
struct DataCopy {
    std::filesystem::path dir;
    ProgramRun run(const std::string& args) const {
        return run_program((dir / "tarvo-sim").string() + " " + args + " 2>" +
                           (dir / "messages.txt").string());
    }
    std::string messages() const { return read_file(dir / "messages.txt"); }
};

DataCopy copy_sim(const std::string& name, bool with_pictures) {
    namespace fs = std::filesystem;
    DataCopy c{temp_dir() / name};
    fs::remove_all(c.dir);
    fs::create_directories(c.dir);
    fs::copy_file(TARVO_SIM, c.dir / "tarvo-sim");
    if (with_pictures) {
        fs::create_directories(c.dir / "data");
        fs::copy(fs::path(TARVO_DATA_DIR) / "img", c.dir / "data" / "img",
                 fs::copy_options::recursive);
    }
    return c;
}

// Each damaged or missing picture is named once, in one line, and the game still runs.
TEST(SimBinary, DamagedAndMissingPicturesAreNamedOncePerFile) {
    namespace fs = std::filesystem;
    const DataCopy c = copy_sim("damaged", true);
    const fs::path img = c.dir / "data" / "img";
    struct Damage {
        const char* file;
        const char* reason; // the decoder's own words when empty
    };
    // marumaru.png serves three enemy types and world4.png two tables: still one line each.
    // The cut files lose their PNG header, so even a run that decodes pictures only when they
    // are drawn finds them at start-up.
    const Damage damages[] = {
        {"fire.png", ""},
        {"enemy/marumaru.png", ""},
        {"map/world4.png", ""},
        {"bomb.png", "no such file"},
        {"item/item_bomb.png", "the picture is 15 x 10, smaller than 4 x 4 frames of 32 x 32"},
        {"map/world2.png", "the picture is 16384 x 16384, larger than 2048 x 2048"},
    };
    const auto cut = [](const fs::path& file) { fs::resize_file(file, 16); };
    cut(img / "fire.png");
    cut(img / "enemy/marumaru.png");
    cut(img / "map/world4.png");
    fs::remove(img / "bomb.png");
    fs::copy_file(img / "stage/switch.png", img / "item/item_bomb.png",
                  fs::copy_options::overwrite_existing);
    // A header that declares 16384 x 16384 is refused before the picture is decoded.
    {
        std::fstream huge(img / "map/world2.png", std::ios::in | std::ios::out | std::ios::binary);
        huge.seekp(16);
        huge.write("\0\0\x40\0\0\0\x40\0", 8);
    }

    const ProgramRun r = c.run("--frames 300 --dump-at 300");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"text\":\"TARVO\""), std::string::npos) << r.out;
    const std::string messages = c.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'),
              static_cast<std::ptrdiff_t>(std::size(damages)))
        << messages;
    for (const Damage& d : damages) {
        const std::string line = (img / d.file).string() + ": " + d.reason;
        EXPECT_NE(messages.find(line), std::string::npos) << line << "\n" << messages;
    }
}

TEST(SimBinary, AMissingDataFolderIsNamedOnceWithWhereItWasLookedFor) {
    const DataCopy c = copy_sim("nofolder", false);
    const ProgramRun r = c.run("--frames 60");
    EXPECT_EQ(r.status, 0);
    // Beside the program, one level up, and where an install puts it, on one line.
    const std::string said = c.messages();
    EXPECT_TRUE(said.starts_with("tarvo: no data folder at " + (c.dir / "data").string() + ", " +
                                 (c.dir.parent_path() / "data").string() + " or "))
        << said;
    EXPECT_TRUE(said.ends_with("; running without pictures and sound\n")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(SimBinary, OnePadAlonePlaysFromTheTitle) {
    struct Case {
        const char* what;
        const char* input; // pad 1 only: D-pad 0x1 down 0x4 right 0x8 up, 0x10 A, 0x200 Start
        const char* dump_at;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"story: ストーリー, 1P, then down, a bomb, back up",
         "300 pad 1 0x10\n330 pad 1 0x10\n1000-1030 pad 1 0x1\n1040 pad 1 0x10\n",
         "1045",
         {"\"scene\":3,", "\"players\":[{\"number\":1,\"x\":64,\"y\":128",
          "{\"x\":64,\"y\":128,\"owner\":1,"}},
        {"battle: たいせん, ローカル, the rules, 2P-4P made COM, the arena; a bomb; the pause menu",
         "300 pad 1 0x1\n330 pad 1 0x10\n360 pad 1 0x10\n600 pad 1 0x10\n630 pad 1 0x1\n640 pad 1 "
         "0x4\n"
         "650 pad 1 0x1\n660 pad 1 0x4\n670 pad 1 0x1\n680 pad 1 0x4\n700 pad 1 0x10\n"
         "760 pad 1 0x10\n1100-1130 pad 1 0x1\n1140 pad 1 0x10\n1250 pad 1 0x200\n",
         "1145,1260",
         {"\"scene\":5,", "\"slot_modes\":[0,1,1,1]",
          "\"players\":[{\"number\":1,\"x\":64,\"y\":158", "{\"x\":64,\"y\":160,\"owner\":1,",
          "\"menu\":{\"id\":2,\"open\":true"}},
    };
    for (const Case& c : cases) {
        const auto input = temp_dir() / "one_pad.txt";
        std::ofstream(input) << c.input;
        const ProgramRun r = run_sim(TARVO_SIM, std::string("--frames 1300 --dump-at ") +
                                                    c.dump_at + " --input " + input.string());
        ASSERT_EQ(r.status, 0) << c.what;
        for (const std::string& s : c.seen)
            EXPECT_NE(r.out.find(s), std::string::npos) << c.what << ": " << s << "\n" << r.out;
    }
}

// The dump lists the open menu's labels as drawn: Japanese unless --lang en.
TEST(SimBinary, TheDumpListsTheMenuLabelsInTheLanguageShown) {
    struct Case {
        const char* lang;
        const char* labels;
    };
    const Case cases[] = {
        {"", R"("labels":["ストーリー","たいせん","パスワード","コンフィグ","ゲームをおわる"])"},
        {"--lang ja",
         R"("labels":["ストーリー","たいせん","パスワード","コンフィグ","ゲームをおわる"])"},
        {"--lang en", R"("labels":["Story","Battle","Password","Settings","Quit game"])"},
    };
    for (const Case& c : cases) {
        const ProgramRun r =
            run_sim(TARVO_SIM, std::string(c.lang) + " --frames 400 --dump-at 400");
        EXPECT_EQ(r.status, 0) << c.lang;
        EXPECT_NE(r.out.find(c.labels), std::string::npos) << c.lang << ": " << r.out;
    }
    EXPECT_EQ(run_sim(TARVO_SIM, "--lang de --frames 1").status, 2);
}

// The language reaches no game state: a story stage and a battle dump the same in both,
// once the texts and labels are set aside.
TEST(SimBinary, BothLanguagesPlayTheSameGame) {
    auto without_texts = [](std::string dump) {
        for (const char* field : {"\"texts\":[", "\"labels\":["}) {
            for (std::size_t at = dump.find(field); at != std::string::npos;
                 at = dump.find(field, at + 1)) {
                const std::size_t end = dump.find(']', at);
                dump.erase(at, end - at + 1);
            }
        }
        return dump;
    };
    for (const char* start : {"--start story:1:1", "--start battle --slots MAN,COM,COM,COM"}) {
        const std::string args = std::string(start) + " --seed 9 --frames 900 --dump-every 150";
        const ProgramRun ja = run_sim(TARVO_SIM, args + " --lang ja");
        const ProgramRun en = run_sim(TARVO_SIM, args + " --lang en");
        ASSERT_EQ(ja.status, 0);
        ASSERT_EQ(en.status, 0);
        EXPECT_FALSE(ja.out.empty());
        EXPECT_EQ(without_texts(ja.out), without_texts(en.out)) << start;
    }
}
