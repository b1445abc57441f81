// The network side of the network menus on the loopback: what it shows of a waiting room,
// the goodbye when the player leaves it, and failures told in the player's language back in
// the network menu.
#include "net/link.h"
#include "net/net_front.h"
#include "tests/ui/menu_fixture.h"
#include "ui/language.h"
#include "ui/net_menus.h"

#include <chrono>
#include <thread>

namespace {

class NetFrontTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        net_menu_reset();
        set_language(LANG_EN);
        reach_title();
        menu_switch_to(MENU_NETWORK, *menu_get(MENU_TITLE));
        base.port = 0; // any free port
        base.bind_address = "127.0.0.1";
    }
    void TearDown() override {
        set_language(LANG_JA);
        net_menu_reset();
        MenuFixture::TearDown();
    }
    // A frame of the menus, then the front's step; a little real time for the loopback.
    void step(NetFront& front) {
        run_frames(1);
        EXPECT_FALSE(front.step(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void choose(const char* id) {
        put_cursor(MENU_NETWORK, id);
        press(KEY_OK);
    }
    FinderOptions base;
};

TEST(NetReasons, ReasonsAreShownInThePlayersLanguageWithTheNameTheyCouldNotFind) {
    struct Case {
        Language shown;
        const char* why;
        const char* words;
    };
    const Case cases[] = {
        {LANG_EN, "the host left", "The host left"},
        {LANG_JA, "the host left", "ホストがいなくなりました"},
        {LANG_EN, "refused: the host runs another build (rules 1a2b)",
         "Refused: the host runs another build"},
        {LANG_JA, "no room has that code", "そのコードのルームはありません"},
        {LANG_EN, "cannot find the host nowhere.invalid", "No host of that name: nowhere.invalid"},
        {LANG_JA, "cannot find the address of lobby.invalid",
         "ロビーがみつかりません：lobby.invalid"},
        {LANG_EN, "everyone left", "Everyone left"},
        {LANG_EN, "something new went wrong", "something new went wrong"},
    };
    for (const Case& c : cases) {
        set_language(c.shown);
        EXPECT_EQ(shown_reason(c.why), c.words) << c.why;
    }
    set_language(LANG_JA);
}

// The host's waiting room lists a joiner with its round trip; leaving it says goodbye, and
// the port is free again at once.
TEST_F(NetFrontTest, AWaitingRoomListsTheJoinerAndLeavingItSaysGoodbye) {
    NetFront front(base);
    choose("host");
    ASSERT_EQ(menu_current_id(), MENU_NET_WAIT);
    step(front);
    const NetMenuState& s = net_menu_state();
    ASSERT_TRUE(s.hosting);
    ASSERT_GT(s.port, 0);
    const auto port = static_cast<std::uint16_t>(s.port);

    std::string error;
    auto joiner = net::Link::join("127.0.0.1", port, error);
    ASSERT_TRUE(joiner) << error;
    bool welcomed = false;
    for (int i = 0; i < 1000 && !(welcomed && s.round_trips.size() == 4 && s.round_trips[1] >= 0);
         ++i) {
        step(front);
        for (const net::LinkEvent& e : joiner->poll())
            welcomed = welcomed || e.kind == net::LinkEvent::Connected;
    }
    ASSERT_TRUE(welcomed);
    EXPECT_GE(s.round_trips[1], 0);
    run_frames(1);
    EXPECT_EQ(std::string(menu_item_label(*item(MENU_NET_WAIT, "player_2"))).substr(0, 3), "2P ");

    press(KEY_CANCEL);
    EXPECT_EQ(menu_current_id(), MENU_NETWORK);
    step(front);
    EXPECT_FALSE(s.hosting);
    bool told = false;
    for (int i = 0; i < 1000 && !told; ++i) {
        for (const net::LinkEvent& e : joiner->poll())
            told = told || e.kind == net::LinkEvent::Disconnected;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(net::Link::host(port, 1, error, "127.0.0.1")) << error;
}

// A join that cannot even start lands back in the network menu with the reason.
TEST_F(NetFrontTest, AnAddressThatIsNoneIsToldInTheNetworkMenu) {
    NetFront front(base);
    net_menu_state().address = "[::1";
    net_menu_state().request = NET_REQUEST_JOIN_ADDRESS;
    menu_switch_to(MENU_NET_WAIT, *menu_get(MENU_NETWORK));
    step(front);
    EXPECT_EQ(menu_current_id(), MENU_NETWORK);
    EXPECT_EQ(net_menu_state().request, NET_REQUEST_NONE);
    EXPECT_EQ(net_menu_state().failure, "Not an address: [::1");
    run_frames(1);
    EXPECT_EQ(std::string(menu_item_label(*item(MENU_NETWORK, "failure"))), "Not an address: [::1");
}

// A game being recorded keeps to this machine: asking for a network battle says why not.
TEST_F(NetFrontTest, ARecordedGameRefusesEveryRequestWithWhy) {
    NetFront front(base, "a recorded game plays no network battle from the menus");
    choose("host");
    step(front);
    EXPECT_EQ(menu_current_id(), MENU_NETWORK);
    EXPECT_FALSE(net_menu_state().hosting);
    EXPECT_EQ(net_menu_state().failure, "Not while recording: use --record with --host or --join");
}

} // namespace
