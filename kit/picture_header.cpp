/*
 * Checks the PNG signature and that the first chunk is IHDR, reads width and height from it as
 * big-endian 32-bit values, and refuses a zero or oversized side before anything is decoded.
 */
#include "kit/picture_header.h"

#include <cstdint>

namespace kit {

bool png_size(std::string_view file, int max_side, int& w, int& h, std::string& why) {
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    // The 8-byte signature plus four 4-byte fields gives 24, so the reads at offsets 16 and 20
    // stay inside file.
    constexpr std::size_t HEADER_BYTES = 24;
    if (file.size() < HEADER_BYTES || !file.starts_with(SIGNATURE) ||
        file.substr(12, 4) != "IHDR") {
        why = "not a PNG file";
        return false;
    }
    auto big_endian = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Each byte goes through uint8_t so a high byte is not sign-extended; bytes 00 00 01 00
        // give 256.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(file[at + i]);
        return v;
    };
    const std::uint32_t width = big_endian(16), height = big_endian(20);
    const auto side = static_cast<std::uint32_t>(max_side);
    if (width == 0 || height == 0) {
        why = "the picture has no pixels";
        return false;
    }
    if (width > side || height > side) {
        why = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
              ", larger than " + std::to_string(max_side) + " x " + std::to_string(max_side);
        return false;
    }
    // Both sides passed the check against max_side, so each fits in int.
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

} // namespace kit
