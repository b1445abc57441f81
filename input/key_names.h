// Display names of keyboard scan codes and joypad buttons.
#pragma once

struct CodeName {
    int code;
    const char* name; // Japanese
    const char* en;
};

// Ended by a row with code 0.
extern const CodeName KEY_NAMES[];
extern const CodeName PAD_BUTTON_NAMES[];
