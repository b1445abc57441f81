// The size a PNG file declares in its header, read before anything is decoded, so that a
// picture larger than any the game draws is refused before it takes its memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// The largest side of a picture the game loads; its own pictures are far smaller.
constexpr int MAX_PICTURE_SIDE = 2048;
// The largest picture file read.
constexpr std::size_t MAX_PICTURE_BYTES = std::size_t{8} << 20;

// The width and height in the header at the start of file; false with the reason in why
// when file does not start as a PNG file does, or a side is 0 or larger than max_side.
bool png_size(std::string_view file, int max_side, int& w, int& h, std::string& why);

} // namespace kit
