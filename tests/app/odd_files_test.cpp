// The files a user names (replays, input scripts, settings) are read only when they are
// plain files of a sane size: a folder, a FIFO, a device or an oversized file is refused with
// its reason, at once and without reading it through. A link to a plain file is followed,
// as a user who keeps such files elsewhere would expect.
#include "app/replay.h"
#include "app/settings.h"
#include "tools/sim/sim_args.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Kind {
    const char* name;
    std::string good; // the text of a file that reads
    std::size_t cap;
    // Reads the file at path: empty when it was read, otherwise what was said.
    std::function<std::string(const fs::path&)> read;
};

struct Odd {
    const char* name;
    std::function<void(const fs::path& at, const Kind& kind)> make;
    const char* reason; // part of the message; empty when the file is read
};

std::string replay_text() {
    Replay r;
    r.start.kind = START_BATTLE;
    r.frames.assign(3, InputWords{0, 1, 0, 0, 16});
    const std::vector<std::uint8_t> bytes = encode_replay(r);
    return {bytes.begin(), bytes.end()};
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(OddFiles, OnlyPlainFilesOfASaneSizeAreRead) {
    const Kind kinds[] = {
        {"replay", replay_text(), MAX_REPLAY_BYTES,
         [](const fs::path& p) {
             Replay out;
             std::string error;
             return load_replay(p, out, error) ? std::string() : error;
         }},
        {"input", "1-5 key 44\n", MAX_SCRIPT_BYTES,
         [](const fs::path& p) {
             std::vector<ScriptLine> lines;
             std::string error;
             return read_script_file(p, lines, error) ? std::string() : error;
         }},
        {"settings", settings_to_text(default_settings()), MAX_SETTINGS_BYTES,
         [](const fs::path& p) {
             ::testing::internal::CaptureStderr();
             const Settings got = start_settings(p, false);
             const std::string said = ::testing::internal::GetCapturedStderr();
             EXPECT_TRUE(got == default_settings()) << p;
             // What could not be read is moved aside, whatever it was.
             if (!said.empty()) {
                 EXPECT_TRUE(fs::exists(fs::symlink_status(p.string() + ".damaged")));
             }
             return said;
         }},
    };
    const Odd odds[] = {
        {"folder", [](const fs::path& at, const Kind&) { fs::create_directory(at); },
         "it is a folder"},
        {"FIFO with no writer",
         [](const fs::path& at, const Kind&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "it is not a plain file"},
        {"device", [](const fs::path& at, const Kind&) { fs::create_symlink("/dev/zero", at); },
         "it is not a plain file"},
        {"oversize",
         [](const fs::path& at, const Kind& k) {
             write_file(at, k.good);
             fs::resize_file(at, k.cap + 1);
         },
         "it is larger than"},
        {"link to a plain file",
         [](const fs::path& at, const Kind& k) {
             write_file(at.string() + ".target", k.good);
             fs::create_symlink(at.string() + ".target", at);
         },
         ""},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("tarvo-odd-files-" + std::to_string(getpid()));
    for (const Kind& kind : kinds) {
        for (const Odd& odd : odds) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            const fs::path at = dir / kind.name;
            odd.make(at, kind);
            const std::string said = kind.read(at);
            const std::string where = std::string(kind.name) + ", " + odd.name + ": " + said;
            if (*odd.reason == '\0') {
                EXPECT_EQ(said, "") << where;
                continue;
            }
            EXPECT_NE(said.find(odd.reason), std::string::npos) << where;
            EXPECT_NE(said.find(at.string()), std::string::npos) << where;
            // One line: the settings' warning ends with its line end, the others are messages.
            const std::string line = said.ends_with('\n') ? said.substr(0, said.size() - 1) : said;
            EXPECT_EQ(line.find('\n'), std::string::npos) << where;
        }
    }
    fs::remove_all(dir);
}
