// A checksum of the play state that is the same on every machine running the same build:
// the state's values are mixed in a fixed order as whole numbers; no pointers, no
// padding, no handles of this machine's pictures, fonts or devices.
#pragma once

#include <cstdint>

std::uint64_t play_checksum();
