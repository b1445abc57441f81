// The options page: each choice felt at once and kept at once; the controls page.
#include "app/options.h"
#include "app/settings.h"
#include "kit/kit.h"
#include "tests/ui/menu_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Fixture for the options tests: each test starts from default options in Japanese, keeps settings
// in a file of its own, and reaches the options page by walking the menus from the title.
class Options : public MenuFixture {
  protected:
    // The settings file sits in a temp subdirectory named after the process id, so separate test
    // processes use separate files. The directory is removed before keep_settings_begin, so
    // nothing left by an earlier run is there when keeping begins.
    void SetUp() override {
        MenuFixture::SetUp();
        set_options(default_options());
        set_language(LANG_JA);
        file = std::filesystem::temp_directory_path() /
               ("tarvo-options-" + std::to_string(::getpid())) / "settings.toml";
        std::filesystem::remove_all(file.parent_path());
        keep_settings_begin(file, default_settings());
    }
    // Options and language are put back before the base teardown so the next test starts from the
    // same defaults, and the settings directory is deleted.
    void TearDown() override {
        set_options(default_options());
        set_language(LANG_JA);
        std::filesystem::remove_all(file.parent_path());
        MenuFixture::TearDown();
    }
    // From the title: コンフィグ, then オプション.
    void reach_options() {
        // Three DOWNs from the first title item, then OK, open the configuration menu;
        // run_until_menu_shows lets it appear before its id is checked. One DOWN and OK on that
        // page then open the options page.
        reach_title();
        for (int i = 0; i < 3; ++i) press(KEY_DOWN);
        press(KEY_OK);
        run_until_menu_shows();
        ASSERT_EQ(menu_current_id(), MENU_CONFIG);
        press(KEY_DOWN);
        press(KEY_OK);
        ASSERT_EQ(menu_current_id(), MENU_OPTIONS);
    }
    // Calls keep_settings, then reads the whole file back from disk and parses it, so assertions
    // check what was written rather than the options held in memory.
    Settings kept() {
        keep_settings();
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return settings_from_text(text.str()).settings;
    }
    std::filesystem::path file;
};

// Labels of the items the current menu draws, in drawing order; comparing two calls shows whether
// a page's text changed while its items stayed the same.
std::vector<std::string> drawn_labels() {
    std::vector<std::string> out;
    for (const MenuItem* item : menu_drawn_items()) out.push_back(menu_item_label(*item));
    return out;
}

} // namespace

TEST_F(Options, VolumesAreHeardAndKeptAtOnce) {
    reach_options();
    // Music starts at 10; two LEFTs bring it to 8, which the volumes read as 80 while effects stay
    // at 100.
    EXPECT_EQ(cursor(), "music_volume_10");
    press(KEY_LEFT);
    press(KEY_LEFT);
    EXPECT_EQ(option(OPTION_MUSIC), 8);
    EXPECT_EQ(kit::volumes(), (kit::Volumes{80, 100}));
    EXPECT_EQ(kept().options[OPTION_MUSIC], 8);
    press(KEY_DOWN);
    for (int i = 0; i < 11; ++i) press(KEY_LEFT); // past 0 it wraps round to 10
    EXPECT_EQ(cursor(), "effects_volume_10");
    // Effects are back at 10 after the wrap, and RIGHT at 10 wraps round to 0, so effects fall
    // silent and the volumes read {80, 0}.
    press(KEY_RIGHT);
    EXPECT_EQ(option(OPTION_EFFECTS), 0);
    EXPECT_EQ(kit::volumes(), (kit::Volumes{80, 0}));
    const Settings s = kept();
    EXPECT_EQ(s.options[OPTION_MUSIC], 8);
    EXPECT_EQ(s.options[OPTION_EFFECTS], 0);
    EXPECT_EQ(s.options[OPTION_LANGUAGE], -1) << "a language nobody chose stays unchosen";
}

TEST_F(Options, TheLanguageChangesEveryLabelAtOnceAndIsKept) {
    reach_options();
    const std::vector<std::string> japanese = drawn_labels();
    ASSERT_FALSE(japanese.empty());
    EXPECT_EQ(japanese[0], "おんがく");
    // Two DOWNs pass music and effects to reach the language row, whose cursor id ends in 0 while
    // Japanese is chosen; RIGHT then chooses English.
    press(KEY_DOWN);
    press(KEY_DOWN);
    EXPECT_EQ(cursor(), "language_0");
    press(KEY_RIGHT);
    EXPECT_EQ(language(), LANG_EN);
    const std::vector<std::string> english = drawn_labels();
    // The language changes only the text, so the page must draw the same number of items.
    ASSERT_EQ(english.size(), japanese.size());
    EXPECT_EQ(english[0], "Music");
    EXPECT_EQ(kept().options[OPTION_LANGUAGE], LANG_EN);
    // Back to the configuration page, in English too.
    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_CONFIG);
    EXPECT_EQ(drawn_labels(), (std::vector<std::string>{"Keys", "Options"}));
}

TEST_F(Options, TheFrameRateSwitchIsKept) {
    reach_options();
    // show_times_1 is the switch turned on; put_cursor jumps there directly and one frame runs
    // before the key press, and one LEFT then turns it to 0.
    put_cursor(MENU_OPTIONS, "show_times_1");
    run_frames(1);
    press(KEY_LEFT);
    EXPECT_EQ(option(OPTION_SHOW_TIMES), 0);
    EXPECT_EQ(kept().options[OPTION_SHOW_TIMES], 0);
}

TEST_F(Options, TheControlsPageListsEveryBindingOfEachPlayer) {
    reach_options();
    put_cursor(MENU_OPTIONS, "controls_show");
    run_frames(1);
    press(KEY_OK);
    ASSERT_EQ(menu_current_id(), MENU_CONTROLS);
    // Each pass checks one player's page, and the RIGHT at the end moves on to the next player's
    // page.
    for (int player = 1; player <= 4; ++player) {
        SCOPED_TRACE(player);
        run_frames(1);
        const Menu& menu = *menu_current();
        int rows = 0;
        // Rows are the children of the root's chosen item. The first ACTION_COUNT rows must match
        // that player's default bindings action by action, showing "なし" where a binding's name is
        // empty.
        const MenuItem* entry = menu.root->chosen->first_child;
        for (; entry && rows < ACTION_COUNT; entry = entry->next) {
            const CapturedBinding b = input_default_binding(player, rows);
            const std::string name = input_binding_name(b.device, b.code);
            EXPECT_EQ(entry->value_text, name.empty() ? "なし" : name) << rows;
            ++rows;
        }
        EXPECT_EQ(rows, ACTION_COUNT);
        // The last line names the pad that also plays the player: the first pad plays 1P at
        // the keyboard; the others' own bindings already name their pads.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->value_text,
                  player == 1 ? std::string("JOYPAD1 でも 1P を そうさ できます") : std::string());
        // The pad note is the final row; nothing may follow it.
        EXPECT_EQ(entry->next, nullptr);
        press(KEY_RIGHT);
    }
    // CANCEL from the controls page must return to the options page, not to the configuration
    // page.
    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_OPTIONS);
}
