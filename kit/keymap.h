// Translation from SDL scancodes to the DirectInput scan codes the game speaks.
#pragma once

namespace kit {

// The scan code (1..255) of an SDL scancode, or 0 when the game has no name for the key.
int scan_code_from_sdl(int sdl_scancode);
// The SDL scancode of a scan code, or 0 (unknown) when no key has it.
int sdl_from_scan_code(int scan_code);

} // namespace kit
