// Pads plugged in and out while the game runs, made with SDL's virtual joysticks: the first
// pad plays player 1 beside the keyboard and walks the menus, and a pad plugged back in
// plays the same player as before.
#include "app/frame_loop.h"
#include "input/input.h"
#include "kit/kit.h"
#include "tests/kit/window_kit.h"
#include "ui/menu.h"

#include <SDL.h>

#include <map>
#include <string>

namespace {

constexpr int BUTTON_1 = 0x10, BUTTON_3 = 0x40, PAD_DOWN = 0x1;

// Virtual pads by name. Each name is its own model, so SDL gives each its own GUID.
class VirtualPads {
  public:
    void unplug_all() {
        while (!pads_.empty()) unplug(pads_.begin()->first);
    }
    void plug(const std::string& name, Uint16 product) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x7a7a;
        desc.product_id = product;
        desc.name = name.c_str();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        pads_[name] = stick;
    }
    void unplug(const std::string& name) {
        SDL_Joystick* stick = pads_.at(name);
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
        SDL_JoystickClose(stick);
        pads_.erase(name);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void set(const std::string& name, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pads_.at(name), button, down ? 1 : 0);
    }

  private:
    std::map<std::string, SDL_Joystick*> pads_;
};

class Pads : public WindowKit {
  protected:
    // The pads go before the platform layer does.
    void TearDown() override {
        pads.unplug_all();
        WindowKit::TearDown();
    }
    VirtualPads pads;
    // The kit's slot (1-4) that reads a button of the named pad; 0 when none does.
    int slot_of(const std::string& name) {
        pads.set(name, SDL_CONTROLLER_BUTTON_X, true);
        kit::process_messages();
        int slot = 0;
        for (int pad = 1; pad <= 4; ++pad)
            if (kit::joypad_state(pad) & BUTTON_3) slot = pad;
        pads.set(name, SDL_CONTROLLER_BUTTON_X, false);
        kit::process_messages();
        return slot;
    }
    // One press of a button: down for a frame of the game, then up for another.
    void press(const std::string& name, SDL_GameControllerButton button) {
        pads.set(name, button, true);
        ASSERT_TRUE(run_frame(FrameDraw::No));
        pads.set(name, button, false);
        ASSERT_TRUE(run_frame(FrameDraw::No));
    }
};

} // namespace

TEST_F(Pads, FirstPadPlaysPlayerOneAndAnyPadWalksTheMenus) {
    pads.plug("first", 1);
    pads.plug("second", 2);
    start_game();
    for (int i = 0; i < 400 && !menu_is_open(); ++i) ASSERT_TRUE(run_frame(FrameDraw::No));
    ASSERT_EQ(menu_current_id(), MENU_TITLE);
    ASSERT_EQ(std::string(menu_cursor_id()), "story");

    press("first", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(std::string(menu_cursor_id()), "battle");
    // The second pad plays player 2, and walks the menu too.
    press("second", SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(std::string(menu_cursor_id()), "story");
    press("second", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press("first", SDL_CONTROLLER_BUTTON_A);
    press("first", SDL_CONTROLLER_BUTTON_A); // local
    for (int i = 0; i < 120 && menu_current_id() == MENU_TITLE; ++i)
        ASSERT_TRUE(run_frame(FrameDraw::No));
    EXPECT_EQ(menu_current_id(), MENU_BATTLE_RULES);

    // Away from the menus each pad plays its own player only.
    menu_destroy();
    input_create();
    pads.set("first", SDL_CONTROLLER_BUTTON_A, true);
    pads.set("second", SDL_CONTROLLER_BUTTON_X, true);
    kit::process_messages();
    input_poll();
    input_count();
    EXPECT_EQ(input_held(1, ACTION_BOMB), 1);
    EXPECT_EQ(input_held(1, ACTION_KICK), 0);
    EXPECT_EQ(input_held(2, ACTION_KICK), 1);
    EXPECT_EQ(input_held(2, ACTION_BOMB), 0);
}

TEST_F(Pads, APadPluggedBackInKeepsItsSlot) {
    pads.plug("red", 1);
    pads.plug("blue", 2);
    kit::process_messages();
    EXPECT_EQ(slot_of("red"), 1);
    EXPECT_EQ(slot_of("blue"), 2);

    struct Step {
        const char* what;
        const char* name;
        bool plug;
        Uint16 product;
        std::map<std::string, int> slots; // afterwards
    };
    const Step steps[] = {
        {"red out", "red", false, 0, {{"blue", 2}}},
        {"blue out", "blue", false, 0, {}},
        {"blue back first: its own slot, not the lowest", "blue", true, 2, {{"blue", 2}}},
        {"a new pad: the lowest free slot", "green", true, 3, {{"blue", 2}, {"green", 1}}},
        {"red back, its slot taken: the lowest free",
         "red",
         true,
         1,
         {{"blue", 2}, {"green", 1}, {"red", 3}}},
        {"green out and back", "green", false, 0, {{"blue", 2}, {"red", 3}}},
        {"green back", "green", true, 3, {{"blue", 2}, {"green", 1}, {"red", 3}}},
    };
    for (const Step& s : steps) {
        if (s.plug)
            pads.plug(s.name, s.product);
        else
            pads.unplug(s.name);
        kit::process_messages();
        for (const auto& [name, slot] : s.slots) EXPECT_EQ(slot_of(name), slot) << s.what;
        for (int pad = 1; pad <= 4; ++pad)
            EXPECT_EQ(kit::joypad_state(pad), 0) << s.what << ": pad " << pad << " at rest";
    }
}

TEST_F(Pads, AFifthPadWaitsForAFreeSlot) {
    for (Uint16 n = 1; n <= 5; ++n) pads.plug("pad" + std::to_string(n), n);
    kit::process_messages();
    EXPECT_EQ(slot_of("pad5"), 0);
    pads.unplug("pad2");
    kit::process_messages();
    EXPECT_EQ(slot_of("pad5"), 2);
    EXPECT_EQ(slot_of("pad1"), 1);
}
