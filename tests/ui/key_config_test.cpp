// The key configuration screen: the rows show each player's bindings, 設定 captures ten
// keys with the duplicate rule, 初期化 restores one player's defaults.
#include "app/scenes.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "tests/ui/menu_fixture.h"

#include <string>

namespace {

constexpr int KEY_W = 17;
constexpr int KEY_A = 30;
// The blank after the capture starts, and after each captured key.
constexpr int CAPTURE_START_BLANK = 60;
constexpr int CAPTURE_BLANK = 15;

} // namespace

class KeyConfig : public MenuFixture {
  protected:
    // From the title to the key configuration screen, by keys.
    void reach_key_config() {
        reach_title();
        for (int i = 0; i < 3; ++i) press(KEY_DOWN);
        press(KEY_OK);
        run_until_menu_shows();
        press(KEY_OK);
        ASSERT_EQ(menu_current_id(), MENU_KEY_CONFIG);
    }
    void capture(int code) {
        hold_keys({code}, 1);
        run_frames(CAPTURE_BLANK + 1);
    }
    static std::string shown(const char* row) {
        const MenuItem* entry = item(MENU_KEY_CONFIG, row);
        return entry ? entry->value_text : "(no row)";
    }
    static KeyBinding binding(int player, int action) {
        return input_state()
            ->players[static_cast<std::size_t>(player)]
            .bindings[static_cast<std::size_t>(action)];
    }
};

TEST_F(KeyConfig, RowsShowTheBindingsOfTheChosenPlayer) {
    reach_key_config();
    EXPECT_EQ(cursor(), "1PINIT");
    EXPECT_EQ(shown("1P上"), "上キー");
    EXPECT_EQ(shown("1P爆弾/決定"), "Ｚキー");
    EXPECT_EQ(shown("1Pメニュー"), "Ｍキー");
    EXPECT_EQ(shown("1PINIT"), "");
    press(KEY_RIGHT);
    EXPECT_EQ(cursor(), "2PINIT");
    EXPECT_EQ(shown("2P左"), "JOYPAD2 左ボタン");
    EXPECT_EQ(shown("2Pパンチ/キャンセル"), "JOYPAD2 2ボタン");
    EXPECT_EQ(item(MENU_KEY_CONFIG, "2P上")->value_x, 350);
}

TEST_F(KeyConfig, CaptureBindsPlayerTwoToKeysWithTheDuplicateRule) {
    reach_key_config();
    press(KEY_RIGHT);
    press(KEY_DOWN);
    press(KEY_OK);
    EXPECT_EQ(input_capture_state(), 1);
    EXPECT_EQ(shown("2P上"), "キーを入力してください");
    run_frames(CAPTURE_START_BLANK);

    capture(KEY_W);
    EXPECT_EQ(shown("2P上"), "Ｗキー");
    EXPECT_EQ(shown("2P左"), "キーを入力してください");
    capture(KEY_W);
    EXPECT_EQ(shown("2P左"), "キーが重複しています");
    EXPECT_EQ(binding(2, ACTION_LEFT).device, 2); // the old binding stays
    capture(KEY_A);
    EXPECT_EQ(shown("2P左"), "Ａキー");
    EXPECT_EQ(shown("2P下"), "キーを入力してください");
    // Keys player 1 uses are accepted for player 2.
    const int rest[] = {KEY_DOWN, KEY_RIGHT, KEY_OK, KEY_CANCEL, 46, 42, 47, KEY_MENU};
    for (int code : rest) capture(code);
    EXPECT_EQ(input_capture_state(), 0);
    EXPECT_EQ(shown("2P爆弾/決定"), "Ｚキー");
    EXPECT_EQ(shown("2Pメニュー"), "Ｍキー");

    // Two players on one keyboard.
    kit::script_set_key(KEY_W, true);
    run_frames(1);
    EXPECT_EQ(input_held(2, ACTION_UP), 1);
    kit::script_set_key(KEY_W, false);
    run_frames(1);

    // 初期化 of player 1 leaves player 2 alone; that of player 2 restores its pad.
    press(KEY_LEFT);
    press(KEY_OK);
    EXPECT_EQ(binding(2, ACTION_UP).code, KEY_W);
    press(KEY_RIGHT);
    EXPECT_EQ(cursor(), "2PSET");
    press(KEY_UP);
    press(KEY_OK);
    EXPECT_EQ(shown("2P上"), "JOYPAD2 上ボタン");
    EXPECT_EQ(binding(1, ACTION_UP).code, KEY_UP);
}

TEST_F(KeyConfig, CancelReturnsToTheConfigurationAndMenuDoesNothing) {
    reach_key_config();
    press(KEY_MENU);
    EXPECT_EQ(menu_current_id(), MENU_KEY_CONFIG);
    EXPECT_TRUE(menu_is_open());
    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_CONFIG);
    EXPECT_EQ(game_state()->scene, SCENE_CONFIG);
    press(KEY_OK);
    EXPECT_EQ(menu_current_id(), MENU_KEY_CONFIG);
}
