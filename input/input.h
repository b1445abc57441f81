// Per-player bindings of the eleven actions, held-frame counts, the input blank, the
// disable switch, the one-frame latch of computer players and key capture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum Action {
    ACTION_UP = 0,
    ACTION_LEFT = 1,
    ACTION_DOWN = 2,
    ACTION_RIGHT = 3,
    ACTION_BOMB = 4,
    ACTION_PUNCH = 5,
    ACTION_KICK = 6,
    ACTION_TARVO = 7,
    ACTION_REMOTE = 8,
    ACTION_MENU = 9,
    ACTION_DEBUG = 10,
    ACTION_COUNT = 11,
};

constexpr int DEVICE_KEYBOARD = 0;
constexpr int BINDING_SLOTS = 30;
constexpr int HELD_MAX = 240;
constexpr int CAPTURED_ACTIONS = 10; // every action but the debug toggle

struct KeyBinding {
    bool down = false;
    int held = 0;
    int device = DEVICE_KEYBOARD;
    int code = 0;
};

struct PlayerInput {
    std::array<KeyBinding, BINDING_SLOTS> bindings{};
    bool input_disabled = false;
    int blank_length = 0;
    int blank_counter = 0;
};

struct CapturedBinding {
    int device = 0;
    int code = 0;
    bool operator==(const CapturedBinding&) const = default;
};

struct BindingCapture {
    int state = 0; // 0 idle, 1 waiting for a key, 2 waiting again after a duplicate
    int player = 0;
    int index = 0;
    std::array<CapturedBinding, CAPTURED_ACTIONS> captured{};
};

struct InputState {
    BindingCapture capture;
    std::array<PlayerInput, 5> players{}; // 1-4 used
    std::array<std::array<std::uint8_t, BINDING_SLOTS>, 5> latch{};
};

// One player's actions as bits: bit a is set while action a is down. Words are the one way
// input reaches the game; the devices, a replay and the network all give the same words.
using InputWord = std::uint16_t;
using InputWords = std::array<InputWord, 5>; // players 1-4; element 0 unused
constexpr InputWord INPUT_WORD_MASK = (1u << ACTION_COUNT) - 1;

void input_create();
// Forgets the record (tests start from nothing).
void input_destroy();
InputState* input_state();
// Copies every player's bound devices and codes (not their counts) from another record.
void copy_binding_devices(InputState& to, const InputState& from);

// The words the keyboard and pads give through each player's bindings and own pad. While a
// menu is shown, every pad also walks it as player 1.
InputWords input_read_devices();
// Sets the actions' down flags from the words (computer players press through the latch).
void input_apply(const InputWords& words);
// Reads the devices and applies their words.
void input_poll();
void input_count();
int input_held(int player, int action);
void input_disable_all();
void input_enable_all();
void input_blank(int player, int frames);
void input_press_latch(int player, int action);
void input_reset_player(int player);
// The pad that plays a player through the default pad bindings besides the player's own
// bindings: pad N plays player N while none of the player's bindings names a pad (player 1
// at the keyboard with the first pad, say); 0 when the bindings name one.
int input_own_pad(int player);
// The default binding of a player's action; device -1 when the action is unbound.
CapturedBinding input_default_binding(int player, int action);
void input_begin_capture(int player);
int input_capture_state();
int input_capture_player();
int input_capture_index();
std::string input_binding_name(int device, int code);
// The display name of an action ("上", "爆弾/決定" ...); empty for an unknown id.
const char* action_name(int action);
