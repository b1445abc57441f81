// Where texts land on screen: every font size puts its glyphs in the cell the game lays
// texts out on, and the busiest play screens draw no text over another or an icon over a
// glyph.
#include "actors/lists.h"
#include "app/frame_loop.h"
#include "app/quit_prompt.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/battle.h"
#include "modes/game_state.h"
#include "modes/story.h"
#include "tests/support/game_fixture.h"
#include "ui/menu.h"
#include "ui/menu_table.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool intersect(const kit::Box& a, const kit::Box& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

std::string describe(const kit::DrawnText& t) {
    return "\"" + t.text + "\" at " + std::to_string(t.cell.x) + "," + std::to_string(t.cell.y);
}

// A text and its shadow, the same string drawn again a pixel or two down and right.
bool shadow_pair(const kit::DrawnText& a, const kit::DrawnText& b) {
    return a.text == b.text && a.size == b.size && std::abs(a.cell.x - b.cell.x) <= 2 &&
           std::abs(a.cell.y - b.cell.y) <= 2;
}

void expect_clean_layout(const kit::DrawnLayout& layout) {
    const std::vector<kit::DrawnText>& texts = layout.texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (shadow_pair(texts[i], texts[j])) continue;
            EXPECT_FALSE(intersect(texts[i].ink, texts[j].ink))
                << describe(texts[i]) << " touches " << describe(texts[j]);
        }
    }
    for (const kit::DrawnImage& image : layout.images)
        for (int i = 0; i < image.texts_before; ++i)
            EXPECT_FALSE(intersect(image.box, texts[static_cast<std::size_t>(i)].ink))
                << "an image at " << image.box.x << "," << image.box.y << " covers "
                << describe(texts[static_cast<std::size_t>(i)]);
}

bool drawn(const kit::DrawnLayout& layout, const std::string& text) {
    for (const kit::DrawnText& t : layout.texts)
        if (t.text == text) return true;
    return false;
}

class Layout : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        kit::record_layout(true);
    }
    void TearDown() override {
        kit::record_layout(false);
        GameFixture::TearDown();
    }
};

} // namespace

TEST_F(Layout, EveryFontSizeDrawsItsGlyphsInsideItsCell) {
    struct Size {
        int size;
        bool edged;
    };
    // Every size the game draws with: credit, menus, HUD, password, messages, HURRY UP, title.
    const Size sizes[] = {{14, false}, {15, false}, {20, false}, {25, false},
                          {50, false}, {60, false}, {64, true},  {90, false}};
    const char* strings[] = {"00012340", "TIME OUT", "パスワードOK！", "Hgy漢字"};
    for (const Size& s : sizes) {
        kit::Font font(kit::create_font(s.size, s.edged));
        ASSERT_TRUE(font.valid());
        // The edge of an edged font, and one row of smoothing where a scaled glyph's outline
        // falls between pixel rows.
        const int edge = (s.edged ? 3 : 0) + 1;
        for (const char* text : strings) {
            SCOPED_TRACE(testing::Message() << "size " << s.size << " \"" << text << "\"");
            kit::clear_screen();
            kit::draw_string(20, 100, text, kit::rgb(255, 255, 255), font.get());
            ASSERT_EQ(kit::drawn_layout().texts.size(), 1u);
            const kit::DrawnText& t = kit::drawn_layout().texts[0];
            EXPECT_EQ(t.cell.y, 100);
            EXPECT_EQ(t.cell.h, s.size);
            // Inside the cell ...
            EXPECT_GE(t.ink.y, 100 - edge);
            EXPECT_LE(t.ink.y + t.ink.h, 100 + s.size + edge);
            // ... starting at its top and filling most of it.
            EXPECT_LE(t.ink.y, 100 + s.size / 6 + edge);
            EXPECT_GE(t.ink.h, s.size * 3 / 5);
        }
    }
}

// The most a story HUD shows: two players with eight-digit scores and the six switch charges
// a player can have by world 4, the debug line with three-digit positions, or a waiting
// player's PUSH START.
TEST_F(Layout, StoryHudWithTheDebugOverlayKeepsItsTextsApart) {
    for (const Language shown : {LANG_JA, LANG_EN})
        for (const bool second_waits : {false, true}) {
            SCOPED_TRACE(second_waits ? "player 2 waits" : "both playing");
            SCOPED_TRACE(language_code(shown));
            SetUp();
            set_language(shown);
            run_until_scene_runs();
            start_story(second_waits ? 1 : 2);
            run_until_playing(SCENE_STORY);
            GameState& gs = *game_state();
            gs.debug_flags |= 1;
            for (PlayerProfile& p : gs.profiles) {
                p.score = 12345678;
                p.switch_charges = 6;
                if (p.slot == 1) p.lives = 9;
            }
            Entity* first = find_player(1);
            ASSERT_NE(first, nullptr);
            first->x = 448;
            first->y = 416;
            run_frame(FrameDraw::Yes);
            const kit::DrawnLayout& layout = kit::drawn_layout();
            EXPECT_TRUE(drawn(layout, "x448 y416"));
            EXPECT_TRUE(drawn(layout, second_waits ? tr_with(T_PUSH_START, {"2"}) : "2P:2"));
            EXPECT_EQ(layout.images.empty(), false);
            expect_clean_layout(layout);
            TearDown();
        }
    set_language(LANG_JA);
}

// Every page of every menu (each tab of the tabbed ones, the key capture's message, the
// quit question), in both languages: no text touches another and all stay on the screen.
TEST_F(Layout, EveryMenuPageKeepsItsTextsApartAndOnScreenInBothLanguages) {
    run_until_scene_runs();
    auto check = [](const char* page) {
        SCOPED_TRACE(page);
        const kit::DrawnLayout& layout = kit::drawn_layout();
        EXPECT_FALSE(layout.texts.empty());
        expect_clean_layout(layout);
        for (const kit::DrawnText& t : layout.texts) {
            EXPECT_GE(t.ink.x, 0) << describe(t);
            EXPECT_LE(t.ink.x + t.ink.w, kit::SCREEN_W) << describe(t);
            EXPECT_GE(t.ink.y, 0) << describe(t);
            EXPECT_LE(t.ink.y + t.ink.h, kit::SCREEN_H) << describe(t);
        }
    };
    for (const Language shown : {LANG_JA, LANG_EN}) {
        SCOPED_TRACE(language_code(shown));
        set_language(shown);
        for (int id = MENU_TITLE; id < MENU_COUNT; ++id) {
            SCOPED_TRACE(id);
            menu_open(id);
            Menu& menu = *menu_current();
            menu_navigate(menu, MENU_CMD_OPEN);
            MenuItem& root = *menu.root;
            for (MenuItem* group = root.kind == ITEM_TAB ? root.first_child : &root; group;
                 group = root.kind == ITEM_TAB ? group->next : nullptr) {
                if (root.kind == ITEM_TAB) {
                    root.chosen = group;
                    menu.cursor = group->chosen;
                }
                for (const bool capturing : {false, true}) {
                    if (capturing && id != MENU_KEY_CONFIG) continue;
                    if (capturing) input_begin_capture(1);
                    if (const auto tend = MENU_TABLE[id].after_input) tend(menu);
                    kit::clear_screen();
                    menu_draw();
                    check(menu_item_label(*group));
                    input_cancel_capture();
                }
            }
        }
        game_state()->scene = SCENE_STORY;
        quit_prompt_escape(true);
        ASSERT_TRUE(quit_prompt_open());
        kit::clear_screen();
        draw_quit_prompt();
        check("the quit question");
        quit_prompt_reset();
        game_state()->scene = SCENE_TITLE;
    }
    set_language(LANG_JA);
}

// Four players in battle with the tile labels, the computer players' letters, the think time
// and the frame rate.
TEST_F(Layout, BattleHudOfFourWithTheDebugOverlayKeepsItsTextsApart) {
    GameSettings s;
    s.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_COM, SLOT_COM};
    s.wins = {0, 1, 2, 3, 4};
    copy_settings_in(s);
    start_battle("stage_1");
    run_until_playing(SCENE_BATTLE);
    game_state()->settings.wins = s.wins;
    game_state()->debug_flags |= 1;
    run_frames(1);
    run_frame(FrameDraw::Yes);
    const kit::DrawnLayout& layout = kit::drawn_layout();
    for (const char* text : {"1P:1", "4P:4", "14", "15"}) EXPECT_TRUE(drawn(layout, text)) << text;
    expect_clean_layout(layout);
}
