/*
 * Drives the input layer through the kit's scripted keys and pads. Each test polls and counts
 * frames as the frame loop does, then checks how many frames an action has been held per player.
 * The tests cover held counts, disabling and blanking, pad ownership, latches, binding capture and
 * the names of bindings.
 */
#include "input/input.h"
#include "input/key_names.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "tests/support/game_fixture.h"

namespace {

// Under the default bindings the tests rely on Z being player 1's bomb and LEFT being player 1's
// left; A is only used as a key to capture.
constexpr int KEY_Z = 44, KEY_A = 30, KEY_LEFT = 203;

// Poll and count once, as the frame loop does, with the keys held as given.
void input_frame() {
    input_poll();
    input_count();
}

class InputTest : public ::testing::Test {
  protected:
    // The order matters: the script is cleared so no key stays held from an earlier test, and any
    // game state is destroyed before a fresh input record is created.
    void SetUp() override {
        ensure_kit_started();
        kit::script_clear();
        game_state_destroy();
        input_create();
    }
    void TearDown() override {
        kit::script_clear();
        input_destroy();
    }
};

} // namespace

TEST_F(InputTest, HeldCountRisesToItsCapAndResetsOnRelease) {
    kit::script_set_key(KEY_Z, true);
    input_frame();
    EXPECT_EQ(input_held(1, ACTION_BOMB), 1);
    // Three hundred held frames run past HELD_MAX, so the count stops at the cap instead of
    // growing.
    for (int i = 0; i < 300; ++i) input_frame();
    EXPECT_EQ(input_held(1, ACTION_BOMB), HELD_MAX);
    kit::script_set_key(KEY_Z, false);
    input_frame();
    EXPECT_EQ(input_held(1, ACTION_BOMB), 0);
    // Outside the players, and without the record, nothing is held.
    EXPECT_EQ(input_held(0, ACTION_BOMB), 0);
    // Players run from 1 to 4, so 0 and 5 read as not held.
    EXPECT_EQ(input_held(5, ACTION_BOMB), 0);
    // With the record destroyed, input_held still answers 0 instead of failing.
    input_destroy();
    EXPECT_EQ(input_held(1, ACTION_BOMB), 0);
}

TEST_F(InputTest, DisableZeroesAndEnableStartsAgainFromOne) {
    kit::script_set_key(KEY_LEFT, true);
    input_frame();
    input_frame();
    EXPECT_EQ(input_held(1, ACTION_LEFT), 2);
    input_disable_all();
    input_frame();
    EXPECT_EQ(input_held(1, ACTION_LEFT), 0);
    input_enable_all();
    input_frame();
    // Enabling again restarts the count from 1, not from the 2 frames held before.
    EXPECT_EQ(input_held(1, ACTION_LEFT), 1);
}

TEST_F(InputTest, BlankSwallowsTheGivenFramesThenLetsTheKeyThrough) {
    kit::script_set_key(KEY_Z, true);
    input_blank(1, 15);
    int swallowed = 0;
    // This counts frames until the key registers; the cap of 40 makes an endless blank fail the
    // test instead of hanging it.
    while (input_held(1, ACTION_BOMB) == 0 && swallowed < 40) {
        input_frame();
        ++swallowed;
    }
    // 14 counting steps stay blank, the 15th ends the blank, the 16th counts the key.
    EXPECT_EQ(swallowed, 16);
    EXPECT_EQ(input_held(1, ACTION_BOMB), 1);
}

TEST_F(InputTest, JoypadBindingsOfOtherPlayers) {
    // 0x10 is button 1, and the test expects 0x4 to count as player 2's right.
    kit::script_set_pad(2, 0x10 | 0x4);
    input_frame();
    EXPECT_EQ(input_held(2, ACTION_BOMB), 1);
    EXPECT_EQ(input_held(2, ACTION_RIGHT), 1);
    EXPECT_EQ(input_held(3, ACTION_BOMB), 0);
    EXPECT_EQ(input_held(1, ACTION_BOMB), 0);
}

TEST_F(InputTest, EachPadPlaysItsOwnPlayerUntilTheBindingsNameAPad) {
    struct Case {
        const char* what;
        int player;              // whose bindings change first, 0 for none
        KeyBinding binding;      // their new up binding
        int pad;                 // the pad that presses button 1
        std::array<int, 5> bomb; // the bomb's held count of players 1-4 afterwards
    };
    const KeyBinding KEY_W{false, 0, DEVICE_KEYBOARD, 17};
    const KeyBinding PAD_3_UP{false, 0, 3, 0x8};
    // The last two cases show the rule. Bindings that name pad 3 make player 1 read pad 3
    // alongside player 3. Moving player 2's bindings to the keyboard still leaves pad 2 playing
    // player 2.
    const Case cases[] = {
        {"the first pad plays player 1", 0, {}, 1, {0, 1, 0, 0, 0}},
        {"the second pad plays player 2", 0, {}, 2, {0, 0, 1, 0, 0}},
        {"player 1 bound to pad 3: the first pad no longer", 1, PAD_3_UP, 1, {0, 0, 0, 0, 0}},
        {"player 1 bound to pad 3 plays with player 3", 1, PAD_3_UP, 3, {0, 1, 0, 1, 0}},
        {"player 2 moved to the keyboard: pad 2 still plays", 2, KEY_W, 2, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh record in each case undoes the bindings changed by the case before it.
        input_create();
        if (c.player > 0) {
            PlayerInput& p = input_state()->players[static_cast<std::size_t>(c.player)];
            // Clearing every action to device -1 leaves only up and bomb bound.
            for (int a = 0; a < ACTION_COUNT; ++a)
                p.bindings[static_cast<std::size_t>(a)] = KeyBinding{false, 0, -1, 0};
            p.bindings[ACTION_UP] = c.binding;
            // Bomb follows up's device: Z on the keyboard, or button 1 on the pad that up names.
            p.bindings[ACTION_BOMB] = c.binding.device == DEVICE_KEYBOARD
                                          ? KeyBinding{false, 0, DEVICE_KEYBOARD, KEY_Z}
                                          : KeyBinding{false, 0, c.binding.device, 0x10};
        }
        kit::script_set_pad(c.pad, 0x10);
        input_frame();
        // Clearing the script keeps this case's pad press out of the next case.
        kit::script_clear();
        for (int player = 1; player <= 4; ++player)
            EXPECT_EQ(input_held(player, ACTION_BOMB), c.bomb[static_cast<std::size_t>(player)])
                << c.what << ": player " << player;
    }
}

TEST_F(InputTest, LatchCountsForOneFrame) {
    // A latched press counts for exactly one frame and then drops back to 0.
    input_press_latch(3, ACTION_KICK);
    input_frame();
    EXPECT_EQ(input_held(3, ACTION_KICK), 1);
    input_frame();
    EXPECT_EQ(input_held(3, ACTION_KICK), 0);
}

TEST_F(InputTest, CaptureKeepsWaitingOnADuplicateAndAllowsOtherPlayersKeys) {
    input_begin_capture(2);
    // The state is 1 while the capture waits for a key; after a rejected duplicate it reads 2.
    EXPECT_EQ(input_capture_state(), 1);
    for (int i = 0; i < 60; ++i) input_frame(); // the opening blank
    auto press = [](int code) {
        kit::script_set_key(code, true);
        input_frame();
        kit::script_set_key(code, false);
        for (int i = 0; i < 15; ++i) input_frame(); // the blank after every capture
    };
    press(KEY_A);
    EXPECT_EQ(input_capture_index(), 1);
    // A key already taken by player 2 is refused: the index stays at 1.
    press(KEY_A); // the same key again for the next action
    EXPECT_EQ(input_capture_state(), 2);
    EXPECT_EQ(input_capture_index(), 1);
    // Keys bound to other players are accepted, so Z becomes player 2's left.
    press(KEY_Z); // player 1's bomb key is allowed for player 2
    EXPECT_EQ(input_capture_state(), 1);
    EXPECT_EQ(input_capture_index(), 2);
    const InputState* in = input_state();
    EXPECT_EQ(in->players[2].bindings[ACTION_UP].code, KEY_A);
    EXPECT_EQ(in->players[2].bindings[ACTION_LEFT].code, KEY_Z);
    EXPECT_EQ(in->players[2].bindings[ACTION_LEFT].device, DEVICE_KEYBOARD);
    // Eight more keys fill indices 2 to 9, which ends the capture with all ten actions bound.
    for (int code : {2, 3, 4, 5, 6, 7, 8, 9}) press(code);
    EXPECT_EQ(input_capture_state(), 0);
    EXPECT_EQ(input_capture_index(), 10);
    // After the capture, player 2 plays on the keyboard.
    kit::script_set_key(KEY_Z, true);
    input_frame();
    EXPECT_EQ(input_held(2, ACTION_LEFT), 1);
    // One Z press now counts for both players at once.
    EXPECT_EQ(input_held(1, ACTION_BOMB), 1);
    input_reset_player(2);
    // Resetting player 2 returns their bindings to pad 2.
    EXPECT_EQ(input_state()->players[2].bindings[ACTION_LEFT].device, 2);
}

TEST_F(InputTest, CaptureTakesAPadWordAndSkipsTheKanjiKey) {
    input_begin_capture(1);
    for (int i = 0; i < 60; ++i) input_frame();
    // Key 148 is the kanji key, which capture skips, so the index stays 0.
    kit::script_set_key(148, true);
    input_frame();
    EXPECT_EQ(input_capture_index(), 0);
    // A pad word is captured as a binding on that pad's device, here pad 3 with word 0x20.
    kit::script_set_pad(3, 0x20);
    input_frame();
    EXPECT_EQ(input_capture_index(), 1);
    EXPECT_EQ(input_state()->players[1].bindings[ACTION_UP].device, 3);
    EXPECT_EQ(input_state()->players[1].bindings[ACTION_UP].code, 0x20);
}

TEST_F(InputTest, BindingNames) {
    struct Case {
        int device, code;
        const char* name;
    } cases[] = {
        {0, 44, "Ｚキー"},
        {0, 200, "上キー"},
        {0, 148, "漢字キー"},
        {0, 13, ""},
        {2, 0x10, "JOYPAD2 1ボタン"},
        {4, 0x40000, "JOYPAD4 15ボタン"},
        {1, 0x30, ""},
        {7, 0x10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(input_binding_name(c.device, c.code), c.name);
    int rows = 0;
    while (KEY_NAMES[rows].code != 0) ++rows;
    // The key name table ends at the first row whose code is 0, and 101 rows come before it.
    EXPECT_EQ(rows, 101);
}

// A computer player's device is not read outside menus, and nothing it left down before a
// menu closed stays down afterwards.
using ComInput = GameFixture;

TEST_F(ComInput, DeviceFlagsOfAComSlotAreClearedWhenNotPolled) {
    GameState* gs = game_state();
    gs->scene = 5; // battle
    gs->settings.slot_modes[2] = SLOT_COM;
    input_enable_all();
    InputState* in = input_state();
    // This flag must be cleared, because a COM slot's device is not read in battle.
    in->players[2].bindings[ACTION_BOMB].down = true; // left over from a menu frame
    // The expectations show that button 1 (bomb) is ignored for the COM slot, while 0x200 still
    // counts as its menu action.
    kit::script_set_pad(2, 0x10 | 0x200);
    input_frame();
    EXPECT_EQ(input_held(2, ACTION_BOMB), 0);
    EXPECT_EQ(input_held(2, ACTION_MENU), 1);
}
