// The game binary before its window opens: help, version, bad options, and the one line
// that says what is missing when there is no display or no Japanese font.
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

fs::path scratch() {
    const fs::path dir = fs::temp_directory_path() / ("tarvo-app-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

// Runs the game with env (for env(1): -u NAME first, then assignments) and args.
GameRun run_game(const std::string& env, const std::string& args) {
    const fs::path err = scratch() / "stderr";
    const std::string command = "env " + env +
                                " XDG_CONFIG_HOME=" + (scratch() / "config").string() + " " +
                                TARVO_GAME + " " + args + " 2>" + err.string();
    const ProgramRun run = run_program(command);
    GameRun r{run.status, run.out, {}};
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
}

// A font configuration that finds no fonts at all.
std::string no_fonts_env() {
    const fs::path dir = scratch() / "fonts";
    fs::create_directories(dir / "none");
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "none").string()
        << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    return "FONTCONFIG_FILE=" + (dir / "fonts.conf").string();
}

} // namespace

TEST(GameRuns, StatusAndMessageBeforeTheWindow) {
    const std::string no_display = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    struct Case {
        std::string env, args;
        int status;
        std::string out; // part of stdout
        std::string err; // part of stderr, which then is exactly one line
    };
    const Case cases[] = {
        {no_display, "--help", 0, "  --scale N ", ""},
        {no_display, "--version", 0, "tarvo 0.", ""},
        {no_display, "--bogus", 2, "", "tarvo: unknown option --bogus"},
        {no_display, "--scale 0", 2, "", "tarvo: --scale takes"},
        {no_display, "", 1, "", "tarvo: no display to open the window on"},
        // A named video driver counts as a display; then the font is what is missing.
        {"SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + no_fonts_env(), "", 1, "",
         "tarvo: no Japanese font found; install the Debian package fonts-dotgothic16"},
    };
    for (const Case& c : cases) {
        const GameRun r = run_game(c.env, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
        if (c.err.empty()) continue;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << "\n" << r.err;
        // One line of message (the usage after a bad option goes to stderr too).
        if (c.status == 1) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    fs::remove_all(scratch());
}

// Paths the user named that cannot serve are refused before the window opens, in one line
// naming the user's path, with status 2; with no display, getting further would say so.
TEST(GameRuns, PathsThatCannotServeAreRefusedBeforeTheWindow) {
    const fs::path dir = scratch();
    const std::string folder = (dir / "folder").string(), file = (dir / "file").string(),
                      fifo = (dir / "fifo").string();
    fs::create_directories(folder);
    std::ofstream(file) << "x";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string args, err;
    };
    const Case cases[] = {
        {"--data /nonexistent", "tarvo: --data /nonexistent: No such file or directory"},
        {"--data " + file, "tarvo: --data " + file + ": it is not a folder"},
        {"--data " + fifo, "tarvo: --data " + fifo + ": it is not a folder"},
        {"--replay " + folder, "tarvo: cannot read " + folder + ": it is a folder"},
        {"--replay " + fifo, "tarvo: cannot read " + fifo + ": it is not a plain file"},
        {"--replay /dev/zero", "tarvo: cannot read /dev/zero: it is not a plain file"},
        {"--record /nonexistent/run.rep",
         "tarvo: cannot write /nonexistent/run.rep: No such file or directory"},
        {"--record " + folder, "tarvo: cannot write " + folder + ": it is a folder"},
        {"--record " + fifo, "tarvo: cannot write " + fifo + ": it is not a plain file"},
    };
    for (const Case& c : cases) {
        const GameRun r = run_game("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err, c.err + "\n") << c.args;
    }
    fs::remove_all(dir);
}
