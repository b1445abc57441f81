#include "app/settings.h"
#include "kit/kit.h"

#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

CapturedBinding& binding(Settings& s, int player, int action) {
    return s.bindings[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(action)];
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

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

TEST(Settings, RoundTripOfEveryField) {
    Settings changed = default_settings();
    changed.scale = 3;
    changed.fullscreen = true;
    binding(changed, 1, ACTION_BOMB) = {DEVICE_KEYBOARD, 255};
    binding(changed, 1, ACTION_DEBUG) = {-1, 0};
    binding(changed, 2, ACTION_UP) = {DEVICE_KEYBOARD, 17};
    binding(changed, 3, ACTION_MENU) = {1, 0x10 | 0x200}; // two buttons held at capture
    binding(changed, 4, ACTION_KICK) = {4, 0x40000};
    for (const Settings& s : {default_settings(), changed}) {
        const std::string text = settings_to_text(s);
        const SettingsRead back = settings_from_text(text);
        EXPECT_EQ(back.problem, "") << text;
        EXPECT_TRUE(back.settings == s) << text;
    }
    // Readable by a person: one named entry per action.
    const std::string text = settings_to_text(changed);
    for (const char* line :
         {"[window]", "scale = 3", "fullscreen = true", "[player3]",
          "menu = { buttons = 0x210, pad = 1 }", "debug = 'none'", "bomb = { key = 255 }"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(Settings, DamagedForeignAndUnknownValues) {
    struct Case {
        const char* name;
        std::string text;
        std::string problem;                 // part of the problem; empty: none
        std::function<void(Settings&)> kept; // what is read, the rest being defaults
    };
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
             binding(s, 1, ACTION_BOMB) = {DEVICE_KEYBOARD, 31};
         }},
        {"key code too big", "[player2]\nbomb = { key = 30 }\nkick = { key = 256 }\n",
         "player2.kick",
         [](Settings& s) {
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
             binding(s, 4, ACTION_MENU) = {-1, 0};
             binding(s, 4, ACTION_BOMB) = {1, 0x30};
         }},
        // One problem is told, and neither entry is read.
        {"two problems", "[window]\nscale = 99\n[player1]\nup = 3\n", "player1.up", none},
    };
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
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(settings_path(), fs::path(c.path)) << (c.xdg ? c.xdg : "-");
    }
    set("XDG_CONFIG_HOME", xdg.empty() ? nullptr : xdg.c_str());
    set("HOME", home.empty() ? nullptr : home.c_str());
}

TEST_F(SettingsFiles, MissingFileGivesDefaultsQuietly) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(start_settings(file, false) == default_settings());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(file));
}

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
    EXPECT_FALSE(save_settings(dir / "plain" / "tarvo" / "settings.toml", s));
    EXPECT_EQ(read_file(dir / "plain"), "x");
}

namespace {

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
    EXPECT_EQ(input_state()->players[2].bindings[ACTION_BOMB].code, 30);
    keep_settings_begin(file, kept);
    keep_settings();
    EXPECT_FALSE(fs::exists(file));

    // A capture in progress is not written.
    input_begin_capture(2);
    input_state()->players[2].bindings[ACTION_UP] = KeyBinding{false, 0, DEVICE_KEYBOARD, 17};
    keep_settings();
    EXPECT_FALSE(fs::exists(file));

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
    for (int p = 1; p <= 4; ++p) {
        text += "[player" + std::to_string(p) + "]\n";
        text += p == 1   ? "bomb = { key = 44 }\nup = { key = 200 }\n"
                : p == 3 ? "bomb = { key = 30 }\nup = { pad = 3, buttons = 0x8 }\n"
                         : "bomb = { pad = " + std::to_string(p) +
                               ", buttons = 0x10 }\nup = { pad = " + std::to_string(p) +
                               ", buttons = 0x8 }\n";
    }
    const SettingsRead read = settings_from_text(text);
    ASSERT_EQ(read.problem, "");
    apply_settings(read.settings);
    input_enable_all(); // the title's scene change holds input back for a moment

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
        if (c.pad > 0)
            kit::script_set_pad(c.pad, 0x10);
        else
            kit::script_set_key(30, true);
        input_poll();
        input_count();
        kit::script_clear();
        for (int player = 1; player <= 4; ++player)
            EXPECT_EQ(input_held(player, ACTION_BOMB), c.bomb[static_cast<std::size_t>(player)])
                << c.what << ": player " << player;
        input_poll();
        input_count();
    }
}
