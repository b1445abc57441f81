// The network menus through whole frames, with typed text and key presses as a player gives
// them: what they ask of the network, what they refuse, and the text fields.
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "tests/ui/menu_fixture.h"
#include "ui/language.h"
#include "ui/net_menus.h"

#include <string>
#include <vector>

namespace {

class NetMenus : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        net_menu_reset();
        net_menu_state().lobby.clear();
        set_language(LANG_EN);
        reach_title();
        press(KEY_DOWN);
        press(KEY_OK); // たいせん
        press(KEY_DOWN);
        press(KEY_OK); // ネットワーク
    }
    void TearDown() override {
        set_language(LANG_JA);
        net_menu_reset();
        MenuFixture::TearDown();
    }
    void type(const std::string& text) {
        kit::script_type_text(text);
        run_frames(1);
    }
    // Walks the network menu's list to an entry and confirms it.
    void choose(const char* id) {
        put_cursor(MENU_NETWORK, id);
        press(KEY_OK);
    }
    static std::string label(int menu, const char* id) {
        const MenuItem* it = item(menu, id);
        return it ? menu_item_label(*it) : "";
    }
};

TEST_F(NetMenus, TheTitleLeadsToTheNetworkMenuAndCancelLeadsBack) {
    EXPECT_EQ(menu_current_id(), MENU_NETWORK);
    EXPECT_EQ(cursor(), "host");
    EXPECT_EQ(label(MENU_NETWORK, "lobby"), "Lobby: none");
    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_TITLE);
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
}

// Typed keys fill the field whatever they are bound to; a pad steps characters; Enter or OK
// joins, and an empty field joins nothing.
TEST_F(NetMenus, TheAddressFieldTakesTypedTextAndAPad) {
    struct Step {
        std::string typed; // typed in the frame the key (if any) goes down
        int key;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string field;
        bool joins;
    };
    const Case cases[] = {
        {"typed and Enter", {{"127.0.0.1:3000", 0}, {"\n", 0}}, "127.0.0.1:3000", true},
        {"z and x are typed, not OK and Cancel", {{"zx", KEY_OK}}, "zx", false},
        {"what no address holds is dropped", {{"a b/c#d_e", 0}}, "abcde", false},
        {"Backspace erases", {{"host1", 0}, {"\b\b", 0}, {"t", 0}}, "host", false},
        {"Enter on nothing joins nothing", {{"\n", 0}}, "", false},
        {"a pad steps the last character",
         {{"", KEY_UP}, {"", KEY_UP}, {"", KEY_RIGHT}, {"", KEY_DOWN}},
         "1-",
         false},
        {"a pad erases with Left", {{"ab", 0}, {"", KEY_LEFT}}, "a", false},
        {"OK joins", {{"lan-host", 0}, {"", KEY_OK}}, "lan-host", true},
        {"the field stops at its length",
         {{std::string(MAX_TYPED + 5, '9'), 0}},
         std::string(MAX_TYPED, '9'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        net_menu_reset();
        menu_switch_to(MENU_NETWORK, *menu_get(MENU_TITLE));
        choose("address");
        ASSERT_EQ(menu_current_id(), MENU_NET_ADDRESS);
        for (const Step& s : c.steps) {
            kit::script_type_text(s.typed);
            if (s.key) kit::script_set_key(s.key, true);
            run_frames(1);
            kit::script_clear();
            run_frames(1);
        }
        if (c.joins) {
            EXPECT_EQ(menu_current_id(), MENU_NET_WAIT);
            EXPECT_EQ(net_menu_state().request, NET_REQUEST_JOIN_ADDRESS);
            EXPECT_EQ(net_menu_state().address, c.field);
        } else {
            EXPECT_EQ(menu_current_id(), MENU_NET_ADDRESS);
            EXPECT_EQ(net_menu_state().request, NET_REQUEST_NONE);
            EXPECT_EQ(label(MENU_NET_ADDRESS, "field"), c.field + "_");
        }
    }
}

// The key that opens a typing page is typed too (Z is OK and a letter): the page does not
// take it.
TEST_F(NetMenus, TheKeyThatOpensATypingPageIsNotTyped) {
    net_menu_state().lobby = "127.0.0.1";
    for (const char* entry : {"address", "lobby", "room"}) {
        SCOPED_TRACE(entry);
        menu_switch_to(MENU_NETWORK, *menu_get(MENU_TITLE));
        put_cursor(MENU_NETWORK, entry);
        kit::script_type_text("z");
        kit::script_set_key(KEY_OK, true);
        run_frames(1);
        kit::script_clear();
        run_frames(1);
        ASSERT_NE(menu_current_id(), MENU_NETWORK);
        if (menu_current_id() == MENU_NET_ROOM)
            EXPECT_EQ(std::string(item(MENU_NET_ROOM, "1")->chosen->label), "A");
        else
            EXPECT_EQ(label(menu_current_id(), "field"),
                      std::string(entry) == "lobby" ? "127.0.0.1_" : "_");
    }
}

TEST_F(NetMenus, WithoutALobbyRoomsAreRefusedWithHowToSetOne) {
    for (const Language shown : {LANG_EN, LANG_JA}) {
        set_language(shown);
        for (const char* entry : {"host_lobby", "room"}) {
            SCOPED_TRACE(entry);
            choose(entry);
            EXPECT_EQ(menu_current_id(), MENU_NETWORK);
            EXPECT_EQ(net_menu_state().request, NET_REQUEST_NONE);
            // The whole reason, in rows that fit the screen.
            const std::string first = label(MENU_NETWORK, "failure");
            const std::string more = label(MENU_NETWORK, "failure_more");
            EXPECT_EQ(first + (more.empty() ? "" : " " + more), tr(T_NET_NO_LOBBY_SET));
            for (const std::string& row : {first, more})
                EXPECT_LE(kit::default_string_width(row), kit::SCREEN_W - 32) << row;
        }
    }
    set_language(LANG_EN);
    choose("lobby");
    type("lobby.example.org:27963");
    press(KEY_OK);
    EXPECT_EQ(menu_current_id(), MENU_NETWORK);
    EXPECT_EQ(net_menu_state().lobby, "lobby.example.org:27963");
    EXPECT_EQ(label(MENU_NETWORK, "lobby"), "Lobby: lobby.example.org:27963");
    EXPECT_EQ(label(MENU_NETWORK, "failure"), "");
    choose("room");
    EXPECT_EQ(menu_current_id(), MENU_NET_ROOM);
}

// Typed letters fill the positions in turn (look-alikes and other characters are no letters
// of a code); Up steps a position's letter, Backspace steps back, Enter or OK joins. Each visit
// starts at the first position with the code entered last.
TEST_F(NetMenus, TheRoomCodeTakesTypedLettersAndAPad) {
    net_menu_state().lobby = "127.0.0.1";
    struct Case {
        const char* typed;
        int key_after;
        const char* code;
    };
    const Case cases[] = {
        {"kxqmta\n", 0, "KXQMTA"},
        {"k1x-Iq Lm0Ota", KEY_OK, "KXQMTA"},
        {"kx\bz", KEY_OK, "KZQMTA"},
        {"", KEY_UP, "MZQMTA"}, // K, then M: L is no letter of a code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        menu_switch_to(MENU_NETWORK, *menu_get(MENU_TITLE));
        choose("room");
        ASSERT_EQ(menu_current_id(), MENU_NET_ROOM);
        if (*c.typed) type(c.typed);
        run_frames(1);
        if (c.key_after == KEY_UP) {
            press(KEY_UP);
            press(KEY_OK);
        } else if (c.key_after) {
            press(c.key_after);
        }
        EXPECT_EQ(menu_current_id(), MENU_NET_WAIT);
        EXPECT_EQ(net_menu_state().request, NET_REQUEST_JOIN_ROOM);
        EXPECT_EQ(net_menu_state().room_code, c.code);
    }
}

TEST_F(NetMenus, OnlyAHostWithSomeoneJoinedStartsTheBattle) {
    choose("host");
    ASSERT_EQ(menu_current_id(), MENU_NET_WAIT);
    EXPECT_EQ(net_menu_state().request, NET_REQUEST_HOST);
    EXPECT_EQ(cursor(), "start");
    press(KEY_OK);
    EXPECT_EQ(label(MENU_NET_WAIT, "notice"), "Nobody has joined yet");
    EXPECT_EQ(game_state()->scene, SCENE_TITLE);
    // What the network front writes once a player joined.
    net_menu_state().round_trips = {-1, 31, -1, -1};
    run_frames(1);
    EXPECT_EQ(label(MENU_NET_WAIT, "player_2"), "2P 31 ms");
    press(KEY_OK);
    EXPECT_TRUE(net_menu_state().setting_up);
    EXPECT_EQ(game_state()->scene, SCENE_BATTLE_SETUP);
}

TEST_F(NetMenus, AJoinerWaitsWithoutAStartAndLeavesWithCancel) {
    choose("found");
    ASSERT_EQ(menu_current_id(), MENU_NET_FOUND);
    // What the network front writes once two games answered.
    net_menu_state().found = {{"127.0.0.1:27960", "den", 1, 4, true},
                              {"192.0.2.9:27960", "attic", 2, 4, false}};
    run_frames(1);
    EXPECT_EQ(label(MENU_NET_FOUND, "found_2"), "attic 192.0.2.9:27960 2/4 (another build)");
    EXPECT_EQ(label(MENU_NET_FOUND, "found_3"), "");
    // The cursor does not rest on a row without a game.
    press(KEY_DOWN);
    press(KEY_DOWN);
    EXPECT_EQ(cursor(), "found_2");
    press(KEY_OK);
    ASSERT_EQ(menu_current_id(), MENU_NET_WAIT);
    EXPECT_EQ(net_menu_state().address, "192.0.2.9:27960");
    EXPECT_EQ(cursor(), "leave");
    press(KEY_UP); // start is the host's alone
    EXPECT_EQ(cursor(), "leave");
    EXPECT_EQ(label(MENU_NET_WAIT, "start"), "");
    // Once welcomed, what the network front writes: its own number, the host's round trip.
    net_menu_state().local_player = 2;
    net_menu_state().round_trips = {40, -1, -1, -1};
    run_frames(1);
    EXPECT_EQ(label(MENU_NET_WAIT, "player_1"), "1P 40 ms");
    EXPECT_EQ(label(MENU_NET_WAIT, "player_2"), "2P you");
    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_NET_FOUND);
    // The address page shows what was typed there, not the game found.
    menu_switch_to(MENU_NETWORK, *menu_get(MENU_TITLE));
    choose("address");
    EXPECT_EQ(label(MENU_NET_ADDRESS, "field"), "_");
}

} // namespace
