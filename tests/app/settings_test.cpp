/*
 * Tests the settings file: round trips and per-entry problem reports through settings_to_text and
 * settings_from_text, path choice from XDG_CONFIG_HOME and HOME, and start_settings and
 * save_settings on real files in a temporary folder per test. start_settings reads the file, moves
 * a damaged one aside under a numbered .damaged name and writes a mended copy in its place, while
 * save_settings replaces the file whole. The KeepSettings tests drive the game's input state and
 * check that keep_settings writes bindings changed since keep_settings_begin, but not while a
 * capture is under way.
 */
#include "app/settings.h"
#include "kit/kit.h"

#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Player numbers start at 1 while bindings is indexed from 0, so binding(s, 1, ACTION_BOMB) is
// s.bindings[0][ACTION_BOMB].
CapturedBinding& binding(Settings& s, int player, int action) {
    return s.bindings[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(action)];
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test its own folder, named by process id and test name and wiped before and after.
// file sits one level down in tarvo/, so tests that write it directly create that folder first.
class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tarvo-settings-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "tarvo" / "settings.toml";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

} // namespace

// Every field gets a non-default value, including an unbound action and pad bindings. Both the
// defaults and the changed settings must read back equal and with no problem.
TEST(Settings, RoundTripOfEveryField) {
    Settings changed = default_settings();
    changed.scale = 3;
    changed.fullscreen = true;
    binding(changed, 1, ACTION_BOMB) = {DEVICE_KEYBOARD, 255};
    binding(changed, 1, ACTION_DEBUG) = {-1, 0};
    binding(changed, 2, ACTION_UP) = {DEVICE_KEYBOARD, 17};
    binding(changed, 3, ACTION_MENU) = {1, 0x10 | 0x200}; // two buttons held at capture
    binding(changed, 4, ACTION_KICK) = {4, 0x40000};
    changed.lobby = "192.0.2.7:27963";
    for (const Settings& s : {default_settings(), changed}) {
        const std::string text = settings_to_text(s);
        const SettingsRead back = settings_from_text(text);
        EXPECT_EQ(back.problem, "") << text;
        EXPECT_TRUE(back.settings == s) << text;
    }
    // Readable by a person: one named entry per action.
    const std::string text = settings_to_text(changed);
    // The mask 0x10 | 0x200 set above is written as buttons = 0x210, the {-1, 0} binding as
    // 'none', and the keyboard binding as { key = 255 } with no pad.
    for (const char* line : {"[window]", "scale = 3", "fullscreen = true", "[player3]",
                             "menu = { buttons = 0x210, pad = 1 }", "debug = 'none'",
                             "bomb = { key = 255 }", "[network]", "lobby = '192.0.2.7:27963'"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Each case reads one text. A failure to parse the whole file leaves every default, while an
// entry-level problem drops only that entry, as the fullscreen and scale-range cases show by
// keeping the other window value.
TEST(Settings, DamagedForeignAndUnknownValues) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;                 // part of the problem; empty: none
        std::function<void(Settings&)> kept; // what is read, the rest being defaults
    };
    // For cases where nothing from the text survives.
    const auto none = [](Settings&) {};
    const Case cases[] = {
        {"empty file", "", "", none},
        {"only a comment", "# nothing here\n", "", none},
        {"garbage", "[[[ ]]] = =", "not a settings file (line 1", none},
        {"json", "{\"window\": {\"scale\": 2}}", "not a settings file", none},
        {"binary", std::string("\x00\xff\xfe\x01tarvo", 9), "not a settings file", none},
        {"ini style", "[window]\nscale=2\nfullscreen=yes\n", "not a settings file (line 3", none},
        {"repeated table", "[window]\n[window]\n", "not a settings file", none},
        {"number too big", "[window]\nscale = 99999999999999999999\n", "not a settings file", none},
        {"fullscreen of the wrong type", "[window]\nscale = 3\nfullscreen = \"yes\"\n",
         "window.fullscreen", [](Settings& s) { s.scale = 3; }},
        {"scale out of range", "[window]\nscale = 17\nfullscreen = true\n", "window.scale",
         [](Settings& s) { s.fullscreen = true; }},
        {"negative scale", "[window]\nscale = -1\n", "window.scale", none},
        {"fractional scale", "[window]\nscale = 2.5\n", "window.scale", none},
        {"unknown window entry", "[window]\nvsync = true\nscale = 2\n",
         "unknown entry window.vsync", [](Settings& s) { s.scale = 2; }},
        {"window not a table", "window = 3\n", "unknown entry window", none},
        {"unknown table", "[sound]\nvolume = 3\n", "unknown entry sound", none},
        {"fifth player", "[player5]\nbomb = { key = 30 }\n", "unknown entry player5", none},
        {"player not a table", "player2 = 4\n", "unknown entry player2", none},
        {"unknown action", "[player1]\njump = { key = 30 }\nbomb = { key = 31 }\n",
         "unknown entry player1.jump",
         [](Settings& s) {
             // The unknown jump entry is reported, but bomb on the next line is still read.
             binding(s, 1, ACTION_BOMB) = {DEVICE_KEYBOARD, 31};
         }},
        {"key code too big", "[player2]\nbomb = { key = 30 }\nkick = { key = 256 }\n",
         "player2.kick",
         [](Settings& s) {
             // Key 256 is refused while key 30 is kept; with 255 accepted in the round trip above,
             // key codes run up to 255.
             binding(s, 2, ACTION_BOMB) = {DEVICE_KEYBOARD, 30};
         }},
        {"key code zero", "[player2]\nkick = { key = 0 }\n", "player2.kick", none},
        {"pad number five", "[player3]\nup = { pad = 5, buttons = 1 }\n", "player3.up", none},
        {"no buttons", "[player3]\nup = { pad = 1, buttons = 0 }\n", "player3.up", none},
        {"buttons past the word", "[player3]\nup = { pad = 1, buttons = 0x80000000 }\n",
         "player3.up", none},
        {"key and pad at once", "[player3]\nup = { key = 30, pad = 1 }\n", "player3.up", none},
        {"key as text", "[player3]\nup = { key = \"A\" }\n", "player3.up", none},
        {"unknown word", "[player4]\nmenu = \"nothing\"\n", "player4.menu", none},
        {"unbound", "[player4]\nmenu = \"none\"\nbomb = { pad = 1, buttons = 0x30 }\n", "",
         [](Settings& s) {
             // "none" is accepted and gives the unbound pair {-1, 0}; a pad binding may hold two
             // buttons at once, as 0x30 does.
             binding(s, 4, ACTION_MENU) = {-1, 0};
             binding(s, 4, ACTION_BOMB) = {1, 0x30};
         }},
        {"options",
         "[options]\nmusic_volume = 3\neffects_volume = 0\nlanguage = \"en\"\n"
         "show_times = false\n",
         "",
         [](Settings& s) {
             // All four options read with no problem: "en" maps to LANG_EN and false to 0.
             s.options[OPTION_MUSIC] = 3;
             s.options[OPTION_EFFECTS] = 0;
             s.options[OPTION_LANGUAGE] = LANG_EN;
             s.options[OPTION_SHOW_TIMES] = 0;
         }},
        {"volume past 10", "[options]\nmusic_volume = 11\n", "options.music_volume", none},
        {"volume below 0", "[options]\neffects_volume = -1\n", "options.effects_volume", none},
        {"unknown language", "[options]\nlanguage = \"fr\"\n", "options.language", none},
        {"language as a number", "[options]\nlanguage = 1\n", "options.language", none},
        {"switch as a number", "[options]\nshow_times = 1\n", "options.show_times", none},
        {"window option in options", "[options]\nscale = 2\n", "unknown entry options.scale", none},
        {"lobby", "[network]\nlobby = \"lobby.example.org:27963\"\n", "",
         [](Settings& s) { s.lobby = "lobby.example.org:27963"; }},
        {"lobby with a space", "[network]\nlobby = \"a b\"\n", "network.lobby", none},
        {"lobby as a number", "[network]\nlobby = 27963\n", "network.lobby", none},
        {"lobby too long", "[network]\nlobby = \"" + std::string(49, 'a') + "\"\n", "network.lobby",
         none},
        {"unknown network entry", "[network]\nrelay = true\n", "unknown entry network.relay", none},
        // One problem is told, and neither entry is read.
        {"two problems", "[window]\nscale = 99\n[player1]\nup = 3\n", "player1.up", none},
    };
    // want starts from the defaults and the case adds what should survive. The whole Settings is
    // compared, so any stray change also fails.
    for (const Case& c : cases) {
        const SettingsRead read = settings_from_text(c.text);
        Settings want = default_settings();
        c.kept(want);
        EXPECT_TRUE(read.settings == want) << c.name;
        if (c.problem.empty())
            EXPECT_EQ(read.problem, "") << c.name;
        else
            EXPECT_NE(read.problem.find(c.problem), std::string::npos)
                << c.name << ": " << read.problem;
    }
}

// Every kept option goes out and comes back; a language nobody chose is not written.
TEST(Settings, OptionsGoOutAndComeBack) {
    Settings s = default_settings();
    EXPECT_EQ(settings_to_text(s).find("language ="), std::string::npos);
    s.options[OPTION_MUSIC] = 0;
    s.options[OPTION_EFFECTS] = 7;
    s.options[OPTION_SHOW_TIMES] = 0;
    // Once a language is set, each one must be written and read back; language_code names the
    // failing one.
    for (const Language l : {LANG_JA, LANG_EN}) {
        s.options[OPTION_LANGUAGE] = l;
        const SettingsRead read = settings_from_text(settings_to_text(s));
        EXPECT_EQ(read.problem, "");
        EXPECT_TRUE(read.settings == s) << language_code(l);
    }
}

// The real values are saved so the loop's changes can be undone at the end.
TEST(Settings, PathFromTheEnvironment) {
    const std::string xdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct Case {
        const char* xdg; // nullptr: not set
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/cfg", "/home/a", "/cfg/tarvo/settings.toml"},
        {nullptr, "/home/a", "/home/a/.config/tarvo/settings.toml"},
        {"", "/home/a", "/home/a/.config/tarvo/settings.toml"},
        {"relative/cfg", "/home/a", "/home/a/.config/tarvo/settings.toml"},
        {"/cfg", nullptr, "/cfg/tarvo/settings.toml"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // A null value unsets the variable, which lets the cases tell "not set" apart from an empty
    // string.
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    // A relative or empty XDG_CONFIG_HOME is passed over for HOME/.config. With neither
    // XDG_CONFIG_HOME nor a usable HOME, the path is empty.
    for (const Case& c : cases) {
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(settings_path(), fs::path(c.path)) << (c.xdg ? c.xdg : "-");
    }
    set("XDG_CONFIG_HOME", xdg.empty() ? nullptr : xdg.c_str());
    set("HOME", home.empty() ? nullptr : home.c_str());
}

// A missing file gives the defaults, prints nothing and is not created.
TEST_F(SettingsFiles, MissingFileGivesDefaultsQuietly) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(start_settings(file, false) == default_settings());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(file));
}

// The warning is exactly one line and names the .damaged copy, which holds the original bytes. The
// file written in its place reads back with no problem and equals the settings returned.
TEST_F(SettingsFiles, DamagedFileIsKeptBesideTheMendedOne) {
    fs::create_directories(file.parent_path());
    const std::string damaged = "[window]\nscale = 2\nfullscreen = maybe\n";
    write_file(file, damaged);
    ::testing::internal::CaptureStderr();
    const Settings got = start_settings(file, false);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("settings.toml.damaged"), std::string::npos) << err;
    // The whole file is unreadable TOML, so everything is back to its default.
    EXPECT_TRUE(got == default_settings());
    EXPECT_EQ(read_file(file.string() + ".damaged"), damaged);
    const SettingsRead mended = settings_from_text(read_file(file));
    EXPECT_EQ(mended.problem, "");
    EXPECT_TRUE(mended.settings == got);

    // A second start reads the mended file without a word.
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(start_settings(file, false) == got);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Unlike the damaged-TOML case, a bad value inside valid TOML keeps scale and the binding. The
// file is rewritten with those values, and the original is still set aside.
TEST_F(SettingsFiles, UnknownValueKeepsTheRestOfTheFile) {
    fs::create_directories(file.parent_path());
    write_file(file, "[window]\nscale = 2\nfullscreen = 7\n[player1]\nbomb = { key = 30 }\n");
    ::testing::internal::CaptureStderr();
    const Settings got = start_settings(file, false);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("window.fullscreen"),
              std::string::npos);
    Settings want = default_settings();
    want.scale = 2;
    binding(want, 1, ACTION_BOMB) = {DEVICE_KEYBOARD, 30};
    EXPECT_TRUE(got == want);
    EXPECT_TRUE(settings_from_text(read_file(file)).settings == want);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
}

// With reset true the saved scale 4 is ignored, and the defaults are both returned and written
// over the file.
TEST_F(SettingsFiles, ResetWritesTheDefaults) {
    Settings custom = default_settings();
    custom.scale = 4;
    ASSERT_TRUE(save_settings(file, custom));
    EXPECT_TRUE(start_settings(file, true) == default_settings());
    EXPECT_TRUE(settings_from_text(read_file(file)).settings == default_settings());
}

TEST_F(SettingsFiles, SaveReplacesTheFileWhole) {
    Settings s = default_settings();
    s.fullscreen = true;
    ASSERT_TRUE(save_settings(file, s)); // the folder is made
    s.scale = 2;
    ASSERT_TRUE(save_settings(file, s));
    EXPECT_TRUE(settings_from_text(read_file(file)).settings == s);
    // Only the file is left: no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator{}),
              1);
    // A folder that cannot be made: false, and nothing else is touched.
    write_file(dir / "plain", "x");
    // dir/plain is a file, so the tarvo folder beneath it cannot be created.
    EXPECT_FALSE(save_settings(dir / "plain" / "tarvo" / "settings.toml", s));
    EXPECT_EQ(read_file(dir / "plain"), "x");
}

// Each round writes a new damaged text over the file mended in the round before. The copies take
// .damaged, then .damaged.1, then .damaged.2, and each keeps its own text.
TEST_F(SettingsFiles, DamagedFilesAreNumberedNeverOverwritten) {
    fs::create_directories(file.parent_path());
    const std::string damaged[] = {"scale = [", "[window]\nscale = 99\n", "fullscreen = 1\n"};
    const char* const kept_as[] = {".damaged", ".damaged.1", ".damaged.2"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        write_file(file, damaged[i]);
        ::testing::internal::CaptureStderr();
        start_settings(file, false);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("kept as " + file.string() + kept_as[i] + "\n"), std::string::npos)
            << err;
    }
    for (std::size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_EQ(read_file(file.string() + kept_as[i]), damaged[i]);
}

// toml++ makes a table per dot of a key, and a key of tens of thousands of them exhausted
// its stack. Such a file is refused before parsing, set aside, and the next start is quiet.
TEST_F(SettingsFiles, DeeplyDottedKeysAreRefusedBeforeParsing) {
    // key(2) gives a.a.a = 1 and a line end: one a plus two .a, so dots counts the dots in the
    // key.
    auto key = [](int dots) {
        std::string k = "a";
        for (int i = 0; i < dots; ++i) k += ".a";
        return k + " = 1\n";
    };
    // A key with MAX_SETTINGS_DOTS dots still parses and fails only as an unknown entry, so the
    // limit is inclusive; one dot more is refused with its line number.
    const std::pair<std::string, std::string> texts[] = {
        {"[window]\n" + key(MAX_SETTINGS_DOTS), "unknown entry window.a"},
        {"[window]\n" + key(MAX_SETTINGS_DOTS + 1),
         "not a settings file (line 2: more than " + std::to_string(MAX_SETTINGS_DOTS) + " dots)"},
        // U+3001 where white space may stand: toml++ 3.3 reached code it assumes unreachable.
        {"scale = 1\n\xe3\x80\x81", "not a settings file (line 2: a character outside ASCII)"},
    };
    for (const auto& [text, problem] : texts) EXPECT_EQ(settings_from_text(text).problem, problem);

    fs::create_directories(file.parent_path());
    // 30000 dots make a key of 60001 characters before " = 1" and the line end. The size check
    // must pass so that the dot limit, not MAX_SETTINGS_BYTES, is what refuses the file.
    const std::string deep = key(30000); // within the size limit
    ASSERT_LT(deep.size(), MAX_SETTINGS_BYTES);
    write_file(file, deep);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(start_settings(file, false) == default_settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("more than " + std::to_string(MAX_SETTINGS_DOTS) + " dots"),
              std::string::npos)
        << err;
    // The set-aside copy holds the deep key unchanged, and the quiet second start shows that a
    // readable file was left in its place.
    EXPECT_EQ(read_file(file.string() + ".damaged"), deep);
    ::testing::internal::CaptureStderr();
    start_settings(file, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A symbolic link already sits at settings.toml.new and points at another file. save_settings must
// succeed, leave that file's text alone and leave no .new behind.
TEST_F(SettingsFiles, APlantedTemporaryLinkIsNotWrittenThrough) {
    fs::create_directories(file.parent_path());
    write_file(dir / "victim", "keep me");
    fs::create_symlink(dir / "victim", file.string() + ".new");
    Settings s = default_settings();
    s.scale = 5;
    ASSERT_TRUE(save_settings(file, s));
    EXPECT_EQ(read_file(dir / "victim"), "keep me");
    EXPECT_TRUE(settings_from_text(read_file(file)).settings == s);
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".new")));
}

// In a folder the user may not write, the damaged file cannot be moved aside: the warning
// says so instead of naming a kept copy that does not exist. Run as another user when the
// tests run as root, who may write anywhere.
TEST_F(SettingsFiles, AFileThatCannotBeMovedAsideIsSaidToStay) {
    fs::create_directories(file.parent_path());
    write_file(file, "scale = [");
    // With read and execute only, the folder's entries can be read, but nothing can be renamed or
    // created in it, so the move to .damaged fails.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    // The child's stderr is sent to this pipe so the parent can read the warning.
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, root drops to NOBODY so the folder permissions apply: group first, since after
    // setuid the group can no longer be changed, and exit code 3 marks a failed switch. _exit
    // skips the test framework's shutdown in the forked copy.
    if (child == 0) {
        constexpr uid_t NOBODY = 65534;
        if (::geteuid() == 0 && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) ::_exit(3);
        ::dup2(pipe_ends[1], STDERR_FILENO);
        start_settings(file, false);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    char buffer[1024];
    // The parent's write end is already closed and the child has exited, so read returns what the
    // child wrote or 0 instead of waiting.
    const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
    ::close(pipe_ends[0]);
    // Permissions are restored before the ASSERT so that TearDown can still remove the folder when
    // the assertion fails.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    // A status of 0 means the child exited normally with code 0 rather than 3.
    ASSERT_EQ(status, 0);
    // n is -1 when read fails; clamping it to 0 gives an empty string.
    const std::string err(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_NE(err.find("cannot be moved aside (Permission denied) and is left as it is\n"),
              std::string::npos)
        << err;
    // No kept copy is claimed or made, and the file keeps its text.
    EXPECT_EQ(err.find("kept as"), std::string::npos) << err;
    EXPECT_EQ(read_file(file), "scale = [");
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
}

namespace {

// A GameFixture with a settings path in a folder for this process, cleared before and after each
// test so that no earlier file is seen.
class KeepSettings : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        file = fs::temp_directory_path() / ("tarvo-keep-test-" + std::to_string(getpid())) /
               "settings.toml";
        fs::remove_all(file.parent_path());
    }
    void TearDown() override {
        fs::remove_all(file.parent_path());
        GameFixture::TearDown();
    }
    fs::path file;
};

} // namespace

TEST_F(KeepSettings, ChangedBindingsAreWrittenOnceTheCaptureIsDone) {
    // The file asks for scale 3; the window has another (here none): that alone is no change.
    Settings kept = default_settings();
    kept.scale = 3;
    binding(kept, 2, ACTION_BOMB) = {DEVICE_KEYBOARD, 30};
    apply_settings(kept);
    // players is indexed by player number here, since binding player 2 lands in players[2].
    EXPECT_EQ(input_state()->players[2].bindings[ACTION_BOMB].code, 30);
    // kept becomes the baseline; keep_settings writes once the live bindings differ from it.
    keep_settings_begin(file, kept);
    keep_settings();
    EXPECT_FALSE(fs::exists(file));

    // A capture in progress is not written.
    input_begin_capture(2);
    // Player 2's up binding is changed by hand while the capture is active.
    input_state()->players[2].bindings[ACTION_UP] = KeyBinding{false, 0, DEVICE_KEYBOARD, 17};
    keep_settings();
    EXPECT_FALSE(fs::exists(file));

    // Setting capture.state to 0 ends the capture directly, after which the changed binding is
    // written.
    input_state()->capture.state = 0;
    keep_settings();
    ASSERT_TRUE(fs::exists(file));
    Settings want = kept;
    binding(want, 2, ACTION_UP) = {DEVICE_KEYBOARD, 17};
    EXPECT_TRUE(settings_from_text(read_file(file)).settings == want);

    // The defaults button of the key configuration is a change too.
    input_reset_player(2);
    keep_settings();
    binding(want, 2, ACTION_UP) = input_default_binding(2, ACTION_UP);
    binding(want, 2, ACTION_BOMB) = input_default_binding(2, ACTION_BOMB);
    EXPECT_TRUE(settings_from_text(read_file(file)).settings == want);
}

TEST_F(KeepSettings, AFileKeptBeforeTheFirstPadPlayedPlayerOne) {
    // As such files were written: player 1 on keys, the others on their pads, and player 3
    // here with bomb moved to the A key.
    std::string text;
    // Player 1 is on keys, player 3 has bomb on key 30 and up on pad 3, and players 2 and 4 use
    // their own pad numbers.
    for (int p = 1; p <= 4; ++p) {
        text += "[player" + std::to_string(p) + "]\n";
        text += p == 1   ? "bomb = { key = 44 }\nup = { key = 200 }\n"
                : p == 3 ? "bomb = { key = 30 }\nup = { pad = 3, buttons = 0x8 }\n"
                         : "bomb = { pad = " + std::to_string(p) +
                               ", buttons = 0x10 }\nup = { pad = " + std::to_string(p) +
                               ", buttons = 0x8 }\n";
    }
    // The old file must read with no problem before its bindings are applied.
    const SettingsRead read = settings_from_text(text);
    ASSERT_EQ(read.problem, "");
    apply_settings(read.settings);
    input_enable_all(); // the title's scene change holds input back for a moment

    // bomb is indexed by player number, with entry 0 unused.
    struct Case {
        const char* what;
        int pad; // pressing button 1, or 0 for the A key
        std::array<int, 5> bomb;
    };
    const Case cases[] = {
        {"the first pad plays player 1 beside the keys", 1, {0, 1, 0, 0, 0}},
        {"pad 2 still plays player 2", 2, {0, 0, 1, 0, 0}},
        {"player 3's bindings name pad 3: button 1 is not their bomb", 3, {0, 0, 0, 0, 0}},
        {"player 3's bomb is the A key", 0, {0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // 0x10 is the mask the file binds to bomb for pads 2 and 4.
        if (c.pad > 0)
            kit::script_set_pad(c.pad, 0x10);
        else
            kit::script_set_key(30, true);
        // Poll and count so the scripted press is seen before input_held is asked.
        input_poll();
        input_count();
        kit::script_clear();
        for (int player = 1; player <= 4; ++player)
            EXPECT_EQ(input_held(player, ACTION_BOMB), c.bomb[static_cast<std::size_t>(player)])
                << c.what << ": player " << player;
        // Another poll and count with nothing scripted, so the next case does not start with this
        // case's press still held.
        input_poll();
        input_count();
    }
}
