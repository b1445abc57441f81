/*
 * Keeps each player's action bindings, held counts, blank period and the key capture in one
 * record, and turns device state into one word of action bits per player. Each frame
 * input_read_devices reads the keyboard and pads into words, input_apply sets the down flags from
 * them, and input_count advances the held counts. The disable switch, a running blank and an
 * active capture each stop the counting for that player. Computer players press through a latch
 * that input_count clears at the end of every frame. input_create must run first: the public
 * functions return zero or do nothing without a record.
 */
#include "input/input.h"

#include "input/key_names.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/menu.h"

#include <cstdio>
#include <memory>

namespace {

// The helpers in this namespace use it without checking; the public functions check it first.
std::unique_ptr<InputState> g_input;

struct DefaultBinding {
    int action;
    int code;
};

// Player 1's defaults as keyboard scan codes. The ACTION_COUNT row ends the table.
constexpr DefaultBinding KEYBOARD_DEFAULTS[] = {
    {ACTION_UP, 200},    {ACTION_LEFT, 203}, {ACTION_DOWN, 208}, {ACTION_RIGHT, 205},
    {ACTION_BOMB, 44},   {ACTION_PUNCH, 45}, {ACTION_KICK, 46},  {ACTION_TARVO, 42},
    {ACTION_REMOTE, 47}, {ACTION_MENU, 50},  {ACTION_DEBUG, 59}, {ACTION_COUNT, 0},
};

// Pad defaults as bits of a pad's state word. There is no ACTION_DEBUG row, so players 2-4 get
// device -1 for it from input_default_binding.
constexpr DefaultBinding JOYPAD_DEFAULTS[] = {
    {ACTION_UP, 0x8},       {ACTION_LEFT, 0x2},   {ACTION_DOWN, 0x1},  {ACTION_RIGHT, 0x4},
    {ACTION_BOMB, 0x10},    {ACTION_PUNCH, 0x20}, {ACTION_KICK, 0x40}, {ACTION_TARVO, 0x80},
    {ACTION_REMOTE, 0x100}, {ACTION_MENU, 0x200}, {ACTION_COUNT, 0},
};

constexpr const char* ACTION_NAMES[ACTION_COUNT] = {
    "上",     "左",       "下",       "右",       "爆弾/決定", "パンチ/キャンセル",
    "キック", "タルボッ", "リモコン", "メニュー", "debugmode"};

bool valid_player(int player) {
    return player >= 1 && player <= 4;
}

// Only the eleven actions are cleared; the other binding slots up to BINDING_SLOTS keep their
// values.
void zero_actions(PlayerInput& p) {
    for (int a = 0; a < ACTION_COUNT; ++a) {
        p.bindings[static_cast<std::size_t>(a)].down = false;
        p.bindings[static_cast<std::size_t>(a)].held = 0;
    }
}

// Player 1 gets the keyboard table and player N gets pad N, with all down flags and counts reset.
void apply_defaults(int player) {
    PlayerInput& p = g_input->players[static_cast<std::size_t>(player)];
    for (int a = 0; a < ACTION_COUNT; ++a) {
        const CapturedBinding d = input_default_binding(player, a);
        p.bindings[static_cast<std::size_t>(a)] = KeyBinding{false, 0, d.device, d.code};
    }
}

// An unbound action (device -1) or any device beyond 4 falls through to false.
bool binding_down(const KeyBinding& b, const std::array<std::uint8_t, 256>& keys) {
    if (b.device == DEVICE_KEYBOARD) {
        // Codes past the table read entry 0, which no key sets.
        const int code = b.code >= 0 && b.code < 256 ? b.code : 0;
        return keys[static_cast<std::size_t>(code)] != 0;
    }
    if (b.device >= 1 && b.device <= 4) {
        const int state = kit::joypad_state(b.device);
        return state > 0 && (state & b.code) != 0;
    }
    return false;
}

// A pad's state word read through the default pad bindings.
InputWord default_pad_word(int pad) {
    const int state = kit::joypad_state(pad);
    InputWord word = 0;
    if (state <= 0) return word;
    // Each matching row sets its action's bit: a state of 0x11 sets DOWN (bit 2) and BOMB (bit 4),
    // giving the word 0x14.
    for (const DefaultBinding* row = JOYPAD_DEFAULTS; row->action != ACTION_COUNT; ++row)
        if (state & row->code) word |= static_cast<InputWord>(1u << row->action);
    return word;
}

// A capture takes a pad only when at least one bit of its state is a named button.
bool has_named_button(int state) {
    for (const CodeName* row = PAD_BUTTON_NAMES; row->code != 0; ++row)
        if (state & row->code) return true;
    return false;
}

void blank_everyone(int frames) {
    for (int p = 1; p <= 4; ++p) {
        PlayerInput& pi = g_input->players[static_cast<std::size_t>(p)];
        pi.blank_length = frames;
        pi.blank_counter = 0;
        zero_actions(pi);
    }
}

// The keyboard is scanned first, by ascending code, and the first key down wins. Pads are read
// only when no key is down.
void capture_step() {
    BindingCapture& cap = g_input->capture;
    std::array<std::uint8_t, 256> keys{};
    kit::read_keyboard(keys);
    CapturedBinding got{};
    bool found = false;
    for (int code = 0; code < 256 && !found; ++code) {
        if (code == 148 || !keys[static_cast<std::size_t>(code)]) continue;
        got = CapturedBinding{DEVICE_KEYBOARD, code};
        found = true;
    }
    for (int pad = 1; pad <= 4 && !found; ++pad) {
        const int state = kit::joypad_state(pad);
        if (state != 0 && has_named_button(state)) {
            // The whole state word becomes the code, so binding_down later fires on any one of its
            // bits.
            got = CapturedBinding{pad, state};
            found = true;
        }
    }
    if (!found) return;

    // The key that was just pressed must not act again at once.
    blank_everyone(15);
    // The capture is stored before the duplicate check. A repeated attempt overwrites the same
    // slot, and only the earlier slots are compared.
    cap.captured[static_cast<std::size_t>(cap.index)] = got;
    for (int j = 0; j < cap.index; ++j) {
        const CapturedBinding& earlier = cap.captured[static_cast<std::size_t>(j)];
        if (earlier.device == got.device && earlier.code == got.code) {
            // The index is not advanced, so the same action is asked for again.
            cap.state = 2;
            return;
        }
    }
    cap.state = 1;
    KeyBinding& b = g_input->players[static_cast<std::size_t>(cap.player)]
                        .bindings[static_cast<std::size_t>(cap.index)];
    b.device = got.device;
    b.code = got.code;
    ++cap.index;
    // After the tenth action the capture ends, which leaves ACTION_DEBUG with its old binding.
    if (cap.index >= CAPTURED_ACTIONS) cap.state = 0;
}

} // namespace

void input_create() {
    g_input = std::make_unique<InputState>();
    for (int p = 1; p <= 4; ++p) apply_defaults(p);
}

void input_destroy() {
    g_input.reset();
}

InputState* input_state() {
    return g_input.get();
}

InputWords input_read_devices() {
    InputWords words{};
    if (!g_input) return words;
    std::array<std::uint8_t, 256> keys{};
    kit::read_keyboard(keys);
    for (int p = 1; p <= 4; ++p) {
        const PlayerInput& pi = g_input->players[static_cast<std::size_t>(p)];
        InputWord& word = words[static_cast<std::size_t>(p)];
        for (int a = 0; a < ACTION_COUNT; ++a)
            if (binding_down(pi.bindings[static_cast<std::size_t>(a)], keys))
                word |= static_cast<InputWord>(1u << a);
        // Pad N adds its default bits only while none of player N's bindings names a pad.
        if (const int pad = input_own_pad(p)) word |= default_pad_word(pad);
    }
    // Whoever picks up a pad can walk the menus, whichever player the pad plays.
    if (menu_is_open())
        for (int pad = 1; pad <= 4; ++pad) words[1] |= default_pad_word(pad);
    return words;
}

// Element 0 of modes is unused, like element 0 of the words.
void input_apply(const InputWords& words) {
    if (!g_input) return;
    std::array<int, 5> modes{};
    roster_modes_for_scene(modes);
    const bool menu_shown = menu_is_open();
    for (int p = 1; p <= 4; ++p) {
        PlayerInput& pi = g_input->players[static_cast<std::size_t>(p)];
        const bool com = modes[static_cast<std::size_t>(p)] == SLOT_COM;
        const InputWord word = words[static_cast<std::size_t>(p)];
        for (int a = 0; a < ACTION_COUNT; ++a) {
            // A computer player presses through the latch; a flag left over from a menu
            // frame would otherwise hold the action down for the whole round.
            const bool read = !com || menu_shown || a == ACTION_MENU || a == ACTION_DEBUG;
            pi.bindings[static_cast<std::size_t>(a)].down = read && (word >> a & 1u);
        }
    }
}

// Walks all five players and all BINDING_SLOTS slots, element 0 included.
void copy_binding_devices(InputState& to, const InputState& from) {
    for (std::size_t p = 0; p < to.players.size(); ++p)
        for (std::size_t a = 0; a < to.players[p].bindings.size(); ++a) {
            to.players[p].bindings[a].device = from.players[p].bindings[a].device;
            to.players[p].bindings[a].code = from.players[p].bindings[a].code;
        }
}

void input_poll() {
    input_apply(input_read_devices());
}

// For each player the first matching case wins: disabled, blanking, capturing, and only then
// counting.
void input_count() {
    if (!g_input) return;
    for (int p = 1; p <= 4; ++p) {
        PlayerInput& pi = g_input->players[static_cast<std::size_t>(p)];
        auto& latch = g_input->latch[static_cast<std::size_t>(p)];
        if (pi.input_disabled) {
            zero_actions(pi);
        } else if (pi.blank_length > 0) {
            ++pi.blank_counter;
            if (pi.blank_counter < pi.blank_length)
                zero_actions(pi);
            else
                pi.blank_length = pi.blank_counter = 0;
        } else if ((g_input->capture.state == 1 || g_input->capture.state == 2) &&
                   g_input->capture.player != 0) {
            // When capture_step finds a press, its blank_everyone makes the later players in this
            // loop count their blank instead of capturing the same press again.
            capture_step();
        } else {
            for (int a = 0; a < ACTION_COUNT; ++a) {
                KeyBinding& b = pi.bindings[static_cast<std::size_t>(a)];
                // held becomes 1 on a press's first frame and stops at HELD_MAX, so 240 means held
                // at least that long.
                if (b.down || latch[static_cast<std::size_t>(a)])
                    b.held = std::min(b.held + 1, HELD_MAX);
                else
                    b.held = 0;
            }
        }
        // Runs for every player whatever branch was taken, so a latch lasts for exactly one count.
        for (int a = 0; a < ACTION_COUNT; ++a) latch[static_cast<std::size_t>(a)] = 0;
    }
}

// Bad players, bad actions and a missing record all read as not held.
int input_held(int player, int action) {
    if (!g_input || !valid_player(player) || action < 0 || action >= ACTION_COUNT) return 0;
    return g_input->players[static_cast<std::size_t>(player)]
        .bindings[static_cast<std::size_t>(action)]
        .held;
}

void input_disable_all() {
    if (!g_input) return;
    for (int p = 1; p <= 4; ++p)
        g_input->players[static_cast<std::size_t>(p)].input_disabled = true;
}

void input_enable_all() {
    if (!g_input) return;
    for (int p = 1; p <= 4; ++p)
        g_input->players[static_cast<std::size_t>(p)].input_disabled = false;
}

void input_blank(int player, int frames) {
    if (!g_input || !valid_player(player)) return;
    PlayerInput& pi = g_input->players[static_cast<std::size_t>(player)];
    pi.blank_length = frames;
    pi.blank_counter = 0;
    zero_actions(pi);
}

// The press counts only at the next input_count, which clears it again.
void input_press_latch(int player, int action) {
    if (!g_input || !valid_player(player) || action < 0 || action >= ACTION_COUNT) return;
    g_input->latch[static_cast<std::size_t>(player)][static_cast<std::size_t>(action)] = 1;
}

void input_reset_player(int player) {
    if (!g_input || !valid_player(player)) return;
    apply_defaults(player);
}

int input_own_pad(int player) {
    if (!g_input || !valid_player(player)) return 0;
    const PlayerInput& pi = g_input->players[static_cast<std::size_t>(player)];
    for (int a = 0; a < ACTION_COUNT; ++a) {
        const int device = pi.bindings[static_cast<std::size_t>(a)].device;
        if (device >= 1 && device <= 4) return 0;
    }
    return player;
}

// Player 3's defaults read pad 3, for example. Any player other than 1 uses the pad table.
CapturedBinding input_default_binding(int player, int action) {
    const DefaultBinding* table = player == 1 ? KEYBOARD_DEFAULTS : JOYPAD_DEFAULTS;
    for (const DefaultBinding* row = table; row->action != ACTION_COUNT; ++row)
        if (row->action == action) return {player == 1 ? DEVICE_KEYBOARD : player, row->code};
    // Unbound actions read a device that never reports anything.
    return {-1, 0};
}

// The 60-frame blank for everyone delays the first capture, so the press that opened it is not
// taken as a binding.
void input_begin_capture(int player) {
    if (!g_input || !valid_player(player)) return;
    BindingCapture& cap = g_input->capture;
    cap.state = 1;
    cap.player = player;
    cap.index = 0;
    blank_everyone(60);
}

int input_capture_state() {
    return g_input ? g_input->capture.state : 0;
}
int input_capture_player() {
    return g_input ? g_input->capture.player : 0;
}
int input_capture_index() {
    return g_input ? g_input->capture.index : 0;
}

// A pad code must equal one named button exactly. A captured word with two buttons held gives an
// empty name, as does an unknown key.
std::string input_binding_name(int device, int code) {
    if (device == DEVICE_KEYBOARD) {
        for (const CodeName* row = KEY_NAMES; row->code != 0; ++row)
            if (row->code == code) return row->name;
        return {};
    }
    if (device >= 1 && device <= 4) {
        for (const CodeName* row = PAD_BUTTON_NAMES; row->code != 0; ++row) {
            if (row->code != code) continue;
            char text[256];
            std::snprintf(text, sizeof text, "JOYPAD%d %s", device, row->name);
            return text;
        }
    }
    return {};
}

const char* action_name(int action) {
    if (action < 0 || action >= ACTION_COUNT) return "";
    return ACTION_NAMES[action];
}
