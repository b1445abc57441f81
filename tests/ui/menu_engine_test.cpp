// The tree a menu builds from its rows, the item search, and every navigation command,
// on the game's own menus.
#include "tests/ui/menu_fixture.h"

#include <string>

using MenuEngine = MenuFixture;

// Each row gives level, flag words, label and id. A row one level deeper than the row before
// becomes its child. The list goes in without a count and closes with an empty row.
TEST_F(MenuEngine, RowsLinkByLevelAndSetTheFirstValueAsCursor) {
    // deep sits at level 4 under b1, and the next row, C, climbs back two levels at once. deep and
    // C share the id dup, which makes the search order visible. shiny is a flag word the engine
    // does not know.
    const MenuItemRow rows[] = {
        {1, "tab,tab_noselect_show", "", "root", 0, 0, 0, nullptr},
        {2, "select,shiny", "A", "a", 0, 0, 0, nullptr},
        {3, "", "a1", "a1", 0, 0, 0, nullptr},
        {3, "self_noselect", "a2", "a2", 0, 0, 0, nullptr},
        {2, "select", "B", "b", 0, 0, 0, nullptr},
        {3, "", "b1", "b1", 0, 0, 0, nullptr},
        {4, "", "deep", "dup", 0, 0, 0, nullptr},
        {2, "", "C", "dup", 0, 0, 0, nullptr},
        {},
    };
    Menu menu;
    menu_add_items(rows, menu);
    MenuItem* root = menu.root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, ITEM_TAB);
    EXPECT_TRUE(root->show_all_groups);
    // These five ids are unique, so the lookups hold whatever order the search takes.
    MenuItem* a = menu_find_item(root->first_child, "a");
    MenuItem* a1 = menu_find_item(root->first_child, "a1");
    MenuItem* a2 = menu_find_item(root->first_child, "a2");
    MenuItem* b = menu_find_item(root->first_child, "b");
    MenuItem* b1 = menu_find_item(root->first_child, "b1");
    // Pre-order: an item's subtree is searched before its next sibling.
    MenuItem* deep = menu_find_item(root->first_child, "dup");
    // This stops early if a row never reached the tree, before the links below are followed
    // through a null pointer.
    ASSERT_TRUE(a && a1 && a2 && b && b1 && deep);
    EXPECT_STREQ(deep->label, "deep");
    MenuItem* c = b->next;
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->label, "C");
    EXPECT_EQ(root->first_child, a);
    // With nothing moved yet, a parent's remembered choice is its first child: a for the root, and
    // deep for b1 further down.
    EXPECT_EQ(root->chosen, a);
    EXPECT_EQ(a->kind, ITEM_SELECT); // unknown flag words are ignored
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    // C's previous sibling is found by climbing from deep past b1 to level 2, not taken from the
    // row just above it.
    EXPECT_EQ(c->prev, b); // two levels up at once
    EXPECT_EQ(c->parent, root);
    EXPECT_EQ(a1->parent, a);
    EXPECT_EQ(a1->next, a2);
    EXPECT_TRUE(a2->not_selectable);
    EXPECT_EQ(deep->parent, b1);
    EXPECT_EQ(b1->chosen, deep);
    // The cursor starts on a1, the first child of the root's choice a, not on a itself.
    EXPECT_EQ(menu.cursor, a1);
}

TEST_F(MenuEngine, SearchIsPreOrderAndChoiceIsTheRememberedChild) {
    Menu* title = menu_get(MENU_TITLE);
    menu_open(MENU_TITLE);
    MenuItem* first = title->root->first_child;
    MenuItem* story = menu_find_item(first, "story");
    ASSERT_NE(story, nullptr);
    // story2P sits under story, so a search from the first item reaches it through story's
    // subtree.
    EXPECT_EQ(menu_find_item(first, "story2P")->parent, story);
    // menu_find_choice finds the item and returns the child it remembers, which after opening is
    // still story's first child.
    EXPECT_EQ(menu_find_choice(first, "story"), story->first_child);
    EXPECT_EQ(menu_find_choice(first, "password"), nullptr); // no children
    EXPECT_EQ(menu_find_item(first, "no such item"), nullptr);
    // The root is found only when the search starts at it.
    EXPECT_EQ(menu_find_item(first, ""), nullptr);
    EXPECT_EQ(menu_find_item(title->root, ""), title->root);
}

TEST_F(MenuEngine, OpeningResetsTheCursorButKeepsTheChoicesOfDeeperLists) {
    menu_open(MENU_TITLE);
    // put_cursor also makes story2P story's choice and story the root's choice, as walking there
    // would.
    put_cursor(MENU_TITLE, "story2P");
    // Reopening moves the cursor back to the top list's choice, story, while story keeps story2P
    // as its own choice.
    menu_open(MENU_TITLE);
    EXPECT_EQ(cursor(), "story");
    // Confirming a list item descends to its remembered child, which shows the deeper choice
    // survived the reopen.
    menu_navigate(*menu_current(), MENU_CMD_CONFIRM);
    EXPECT_EQ(cursor(), "story2P");
}

// One row of the table below: the menu, the item id to start from, the command given, and the item
// id the cursor must end on.
struct NavigationCase {
    int menu;
    const char* from;
    int command;
    const char* to;
};

TEST_F(MenuEngine, CommandsMoveTheCursorAndMovingIsChoosing) {
    // A command's meaning depends on the menu. On the password page PREV raises a digit and TAB
    // moves between digits. On the battle rules TAB moves between groups. On a menu with a single
    // group, TAB leaves the cursor where it is.
    const NavigationCase cases[] = {
        {MENU_TITLE, "story", MENU_CMD_NEXT, "battle"},
        {MENU_TITLE, "end", MENU_CMD_NEXT, "story"}, // wraps to the first
        {MENU_TITLE, "story", MENU_CMD_PREV, "end"}, // wraps to the last
        {MENU_TITLE, "story1P", MENU_CMD_NEXT, "story2P"},
        {MENU_TITLE, "story1P", MENU_CMD_BACK, "story"},
        {MENU_TITLE, "story", MENU_CMD_TAB_NEXT, "story"}, // not a tab root
        {MENU_KEY_CONFIG, "1PINIT", MENU_CMD_NEXT, "1PSET"},
        {MENU_KEY_CONFIG, "1PSET", MENU_CMD_NEXT, "1PINIT"}, // the action rows are skipped
        {MENU_KEY_CONFIG, "1PINIT", MENU_CMD_PREV, "1PSET"}, // the last selectable one
        {MENU_KEY_CONFIG, "1PSET", MENU_CMD_PREV, "1PINIT"},
        {MENU_KEY_CONFIG, "2PSET", MENU_CMD_TAB_PREV, "1PINIT"},
        {MENU_KEY_CONFIG, "1PSET", MENU_CMD_TAB_PREV, "4PINIT"},
        {MENU_PASSWORD, "1_0", MENU_CMD_PREV, "1_1"}, // Up raises the digit
        {MENU_PASSWORD, "1_9", MENU_CMD_PREV, "1_0"},
        {MENU_PASSWORD, "1_0", MENU_CMD_NEXT, "1_9"}, // Down lowers it
        {MENU_PASSWORD, "4_3", MENU_CMD_TAB_NEXT, "1_0"},
        {MENU_STAGE_SELECT, "stage_1", MENU_CMD_PREV, "stage_6"},
        {MENU_STAGE_SELECT, "stage_6", MENU_CMD_NEXT, "stage_1"},
        {MENU_STAGE_SELECT, "stage_3", MENU_CMD_TAB_NEXT, "stage_3"},
        {MENU_BATTLE_RULES, "battle_2", MENU_CMD_TAB_NEXT, "com_normal"},
        {MENU_BATTLE_RULES, "battle_2", MENU_CMD_TAB_PREV, "sudden_disable"},
        {MENU_BATTLE_RULES, "sudden_disable", MENU_CMD_TAB_NEXT, "battle_2"},
        {MENU_BATTLE_RULES, "time_4_00", MENU_CMD_NEXT, "time_2_00"},
    };
    for (const NavigationCase& c : cases) {
        // The trace names both the start item and the command number, since several rows share a
        // start.
        SCOPED_TRACE(std::string(c.from) + " command " + std::to_string(c.command));
        menu_destroy(); // every case starts from freshly built menus
        menu_create();
        menu_open(c.menu);
        // The cursor is placed after menu_open because opening resets the cursor to the top
        // choice.
        put_cursor(c.menu, c.from);
        menu_navigate(*menu_current(), c.command);
        EXPECT_EQ(cursor(), c.to);
        // Whatever the move, the item landed on becomes its parent's choice, so reopening or
        // tabbing back returns to it.
        const MenuItem* now = menu_current()->cursor;
        ASSERT_NE(now, nullptr);
        ASSERT_NE(now->parent, nullptr);
        EXPECT_EQ(now->parent->chosen, now);
    }
}

// The cursor changes the choice in two groups and tabs back and forth between them. Each group
// must return to its own changed choice, not to its start-up one.
TEST_F(MenuEngine, EachGroupKeepsItsOwnChoice) {
    menu_open(MENU_BATTLE_RULES);
    Menu& rules = *menu_current();
    menu_navigate(rules, MENU_CMD_NEXT); // かちすう 2 -> 3
    menu_navigate(rules, MENU_CMD_TAB_NEXT);
    menu_navigate(rules, MENU_CMD_PREV); // ふつう -> よわい
    menu_navigate(rules, MENU_CMD_TAB_PREV);
    // The win group kept battle_3, even though the cursor passed through the COM group in between.
    EXPECT_EQ(cursor(), "battle_3");
    menu_navigate(rules, MENU_CMD_TAB_NEXT);
    EXPECT_EQ(cursor(), "com_easy");
}

TEST_F(MenuEngine, AListOfOneItemDoesNotMove) {
    menu_open(MENU_CONGRATULATIONS);
    Menu& ending = *menu_current();
    // The congratulations menu opens with its single item under the cursor, and NEXT and PREV both
    // come back to that same item.
    MenuItem* only = ending.cursor;
    ASSERT_NE(only, nullptr);
    menu_navigate(ending, MENU_CMD_NEXT);
    EXPECT_EQ(ending.cursor, only);
    menu_navigate(ending, MENU_CMD_PREV);
    EXPECT_EQ(ending.cursor, only);
}

TEST_F(MenuEngine, MenusWithoutAnEngineDoNothing) {
    // With the engine destroyed, each query gives its empty answer, and opening or drawing has no
    // effect on what menu_get returns.
    menu_destroy();
    EXPECT_FALSE(menu_update(0));
    EXPECT_FALSE(menu_is_open());
    EXPECT_EQ(menu_current_id(), -1);
    EXPECT_STREQ(menu_cursor_id(), "");
    menu_open(MENU_TITLE);
    menu_draw();
    EXPECT_EQ(menu_get(MENU_TITLE), nullptr);
}
