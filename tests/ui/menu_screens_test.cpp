// What the menus' entries do: the settings they write and the scenes they lead to.
#include "app/scenes.h"
#include "modes/game_state.h"
#include "tests/ui/menu_fixture.h"

using MenuScreens = MenuFixture;

namespace {

// Returns a copy of the settings block as it stands now, so each check reads a snapshot taken
// after the confirm.
GameSettings settings() {
    GameSettings s;
    copy_settings_out(s);
    return s;
}

// Confirms whatever the current menu's cursor is on, straight through the engine and without
// running a frame of input.
void confirm_current() {
    menu_navigate(*menu_current(), MENU_CMD_CONFIRM);
}

} // namespace

// Both story entries set slots 1 and 2 to players and slots 3 and 4 off, give 1P two lives, and
// start at world 1 stage 1. They differ only in 2P's lives.
TEST_F(MenuScreens, StoryEntriesSetTheSlotsAndLives) {
    struct Case {
        const char* entry;
        int lives_of_2p;
    };
    // story1P leaves 2P with -1 lives and story2P gives 2P two lives, which tells the one-player
    // start from the two-player one.
    for (const Case& c : {Case{"story1P", -1}, Case{"story2P", 2}}) {
        SCOPED_TRACE(c.entry);
        // The title is reopened each round, so the second entry also starts from a freshly opened
        // menu.
        menu_open(MENU_TITLE);
        put_cursor(MENU_TITLE, c.entry);
        confirm_current();
        const GameSettings s = settings();
        EXPECT_EQ(s.slot_modes[1], SLOT_MAN);
        EXPECT_EQ(s.slot_modes[2], SLOT_MAN);
        EXPECT_EQ(s.slot_modes[3], SLOT_OFF);
        EXPECT_EQ(s.slot_modes[4], SLOT_OFF);
        EXPECT_EQ(s.start_lives[1], 2);
        EXPECT_EQ(s.start_lives[2], c.lives_of_2p);
        EXPECT_EQ(game_state()->scene, SCENE_STORY);
        EXPECT_EQ(game_state()->world, 1);
        EXPECT_EQ(game_state()->stage, 1);
    }
}

TEST_F(MenuScreens, EntriesLeadToTheirScenes) {
    struct Case {
        int menu;
        const char* label;
        int scene;
    };
    // Each entry is found by the label the player sees drawn, not by its id.
    const Case cases[] = {
        {MENU_TITLE, "ローカル", SCENE_BATTLE_SETUP},
        {MENU_TITLE, "パスワード", SCENE_PASSWORD},
        {MENU_TITLE, "コンフィグ", SCENE_CONFIG},
        {MENU_GAME_OVER, "タイトルにもどる", SCENE_TITLE},
        {MENU_CONGRATULATIONS, "タイトルにもどる", SCENE_TITLE},
        {MENU_PAUSE, "タイトルにもどる", SCENE_TITLE},
        {MENU_RESULT, "ルールをえらぶ", SCENE_BATTLE_SETUP},
        {MENU_RESULT, "もういちど", SCENE_BATTLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameState& gs = *game_state();
        // The scene starts on one that no case leads to, and in the run state. A matching scene
        // and the switch to the leave state afterwards can then only come from the entry.
        gs.scene = SCENE_BATTLE_RESULT;
        gs.scene_state = SCENE_STATE_RUN;
        menu_open(c.menu);
        Menu& menu = *menu_current();
        MenuItem* entry = labelled(menu.root->first_child, c.label);
        ASSERT_NE(entry, nullptr);
        // Setting the cursor is enough for the confirm, and the parent's remembered choice is left
        // untouched.
        menu.cursor = entry;
        confirm_current();
        EXPECT_EQ(gs.scene, c.scene);
        EXPECT_EQ(gs.scene_state, SCENE_STATE_LEAVE);
    }
}

TEST_F(MenuScreens, TheBattlePagesWriteTheSettingsBlock) {
    reach_title();
    // Down and OK open the battle entry's list, and the second OK takes its first item. The new
    // scene then needs its run state and one more frame before the rules page shows.
    press(KEY_DOWN);
    press(KEY_OK);
    press(KEY_OK); // ローカル
    run_until_menu_shows();
    ASSERT_EQ(menu_current_id(), MENU_BATTLE_RULES);
    // The first visit shows the start-up settings.
    EXPECT_EQ(cursor(), "battle_2");
    // The other three groups also start on their start-up choices: normal COM, three minutes and
    // no sudden death.
    for (const char* id : {"com_normal", "time_3_00", "sudden_disable"})
        EXPECT_EQ(item(MENU_BATTLE_RULES, id)->parent->chosen, item(MENU_BATTLE_RULES, id)) << id;

    // On this page Down steps to the next group and Right to the next choice within it. This moves
    // COM from normal to hard, then the time from 3:00 to 4:00.
    press(KEY_DOWN);
    press(KEY_RIGHT); // つよい
    press(KEY_DOWN);
    press(KEY_RIGHT); // 4:00
    press(KEY_OK);
    EXPECT_EQ(menu_current_id(), MENU_PLAYER_SLOTS);
    GameSettings s = settings();
    // Confirming the rules writes every group's choice. Wins stay 2, hard is strength 2 and 4:00
    // is 4 * 3600. The per-player wins and the stage are cleared.
    EXPECT_EQ(s.win_count, 2);
    EXPECT_EQ(s.com_strength, 2);
    EXPECT_EQ(s.time_limit, 14400);
    EXPECT_FALSE(s.sudden_death);
    EXPECT_EQ(s.wins, (PerPlayer{}));
    EXPECT_EQ(s.battle_stage, 0);

    // Every slot starts as MAN after the rules have zeroed the block.
    EXPECT_EQ(cursor(), "1_MAN");
    // Right turns slot 2 from MAN to COM. Left turns slot 3 from MAN to OFF by wrapping back past
    // the first choice. Slot 4 is left on MAN.
    press(KEY_DOWN);
    press(KEY_RIGHT); // 2P COM
    press(KEY_DOWN);
    press(KEY_LEFT); // 3P OFF
    press(KEY_OK);
    EXPECT_EQ(menu_current_id(), MENU_STAGE_SELECT);
    s = settings();
    EXPECT_EQ(s.slot_modes[1], SLOT_MAN);
    EXPECT_EQ(s.slot_modes[2], SLOT_COM);
    EXPECT_EQ(s.slot_modes[3], SLOT_OFF);
    EXPECT_EQ(s.slot_modes[4], SLOT_MAN);

    // Cancel goes back a page with its cursor where it was, and forward again.
    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_PLAYER_SLOTS);
    // Cancel returns to the slots page with the cursor on 3_OFF, where the last change was made.
    EXPECT_EQ(cursor(), "3_OFF");
    press(KEY_OK);
    EXPECT_EQ(menu_current_id(), MENU_STAGE_SELECT);

    EXPECT_EQ(cursor(), "stage_1");
    // Up finds no other group on the stage page and leaves the cursor in place, while Left wraps
    // from stage_1 to stage_6.
    press(KEY_UP);
    EXPECT_EQ(cursor(), "stage_1");
    press(KEY_LEFT);
    EXPECT_EQ(cursor(), "stage_6");
    press(KEY_OK);
    EXPECT_EQ(settings().battle_stage, 6);
    EXPECT_EQ(game_state()->scene, SCENE_BATTLE);
}

TEST_F(MenuScreens, ThePasswordDigitsMakeTheNumber) {
    reach_title();
    press(KEY_DOWN);
    press(KEY_DOWN);
    press(KEY_OK);
    run_until_menu_shows();
    ASSERT_EQ(menu_current_id(), MENU_PASSWORD);
    // Every digit starts at 0. Down lowers it and wraps to 9, and two Ups then go from 9 to 0 to
    // 1.
    EXPECT_EQ(cursor(), "1_0");
    press(KEY_DOWN);
    EXPECT_EQ(cursor(), "1_9");
    press(KEY_UP);
    press(KEY_UP);
    EXPECT_EQ(cursor(), "1_1");
    // For digits 2 to 4, Right steps to the next digit, and as many Ups as its position raise it
    // from 0. The digits then read 1, 2, 3, 4, and the cursor ends on 4_4.
    for (int position = 2; position <= 4; ++position) {
        press(KEY_RIGHT);
        for (int i = 0; i < position; ++i) press(KEY_UP);
    }
    EXPECT_EQ(cursor(), "4_4");
    press(KEY_OK);
    // Confirming joins the four digits into 1234 and marks the password as entered.
    EXPECT_EQ(game_state()->password_value, 1234);
    EXPECT_TRUE(game_state()->password_entered);
}

// Each choice of the battle pages writes its own value: a swapped or shifted entry shows.
TEST_F(MenuScreens, EveryBattleChoiceSetsItsOwnSetting) {
    using Read = int (*)(const GameSettings&);
    // Each reader pulls one field out of a settings copy as an int, so a single table can check
    // fields of different types.
    const Read wins = [](const GameSettings& s) { return s.win_count; };
    const Read strength = [](const GameSettings& s) { return s.com_strength; };
    const Read time = [](const GameSettings& s) { return s.time_limit; };
    const Read sudden = [](const GameSettings& s) { return s.sudden_death ? 1 : 0; };
    const Read slot3 = [](const GameSettings& s) { return s.slot_modes[3]; };
    const Read stage = [](const GameSettings& s) { return s.battle_stage; };
    struct Case {
        int menu;
        const char* id;
        Read read;
        int value;
    };
    // Every choice of each group appears once, so two entries that write the same value, or a
    // value shifted by one place, fail here.
    const Case cases[] = {
        {MENU_BATTLE_RULES, "battle_1", wins, 1},
        {MENU_BATTLE_RULES, "battle_2", wins, 2},
        {MENU_BATTLE_RULES, "battle_3", wins, 3},
        {MENU_BATTLE_RULES, "com_easy", strength, 0},
        {MENU_BATTLE_RULES, "com_normal", strength, 1},
        {MENU_BATTLE_RULES, "com_hard", strength, 2},
        {MENU_BATTLE_RULES, "time_2_00", time, 2 * 3600},
        {MENU_BATTLE_RULES, "time_3_00", time, 3 * 3600},
        {MENU_BATTLE_RULES, "time_4_00", time, 4 * 3600},
        {MENU_BATTLE_RULES, "sudden_enable", sudden, 1},
        {MENU_BATTLE_RULES, "sudden_disable", sudden, 0},
        {MENU_PLAYER_SLOTS, "3_MAN", slot3, SLOT_MAN},
        {MENU_PLAYER_SLOTS, "3_COM", slot3, SLOT_COM},
        {MENU_PLAYER_SLOTS, "3_OFF", slot3, SLOT_OFF},
        {MENU_STAGE_SELECT, "stage_1", stage, 1},
        {MENU_STAGE_SELECT, "stage_2", stage, 2},
        {MENU_STAGE_SELECT, "stage_3", stage, 3},
        {MENU_STAGE_SELECT, "stage_4", stage, 4},
        {MENU_STAGE_SELECT, "stage_5", stage, 5},
        {MENU_STAGE_SELECT, "stage_6", stage, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case builds the game afresh and tears it down after, so a setting written by one
        // case does not carry into the next check.
        SetUp();
        reach_title();
        menu_open(c.menu);
        put_cursor(c.menu, c.id);
        confirm_current();
        // Reads only the field this case names, from a copy taken after the confirm.
        EXPECT_EQ(c.read(settings()), c.value);
        TearDown();
    }
}
