// The simulator as a user runs it: its output, its pictures and its exit status.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

ProgramRun run_sim(const std::string& binary, const std::string& args) {
    return run_program(binary + " " + args + " 2>/dev/null");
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
