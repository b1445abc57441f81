// Counts the pixels of an X window dump (xwd) that are close to a colour, inside a region.
// Usage: xwd_colour_count FILE R G B [X0 Y0 X1 Y1]
// Prints the count; exits 2 when the file cannot be read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads four bytes at `at` as a big-endian unsigned 32-bit value; the caller must make sure at + 3
// lies inside d.
std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
           (std::uint32_t{d[at + 2]} << 8) | std::uint32_t{d[at + 3]};
}

// Masks the pixel and shifts it down to the mask's lowest set bit. For example, mask 0x00FF0000
// gives shift 16, so pixel 0x00123456 yields 0x12. A zero mask returns 0 before the loop, which
// would otherwise never end.
int channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return static_cast<int>((pixel & mask) >> shift);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 9) {
        std::fprintf(stderr, "usage: %s FILE R G B [X0 Y0 X1 Y1]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // Files shorter than 100 bytes are rejected before any header field is read; the last field
    // read ends at byte 80.
    if (d.size() < 100) return 2;
    const std::uint32_t header_size = be32(d, 0), width = be32(d, 16), height = be32(d, 20);
    const std::uint32_t byte_order = be32(d, 28), bpp = be32(d, 44), line = be32(d, 48);
    const std::uint32_t rmask = be32(d, 56), gmask = be32(d, 60), bmask = be32(d, 64);
    const std::uint32_t ncolors = be32(d, 76);
    // Pixel rows start after the header and a colour map of ncolors entries of 12 bytes each.
    const std::size_t start = header_size + std::size_t{ncolors} * 12;
    // Only 32-bit pixels are handled, and all height rows of line bytes each must fit in the file.
    if (bpp != 32 || start + std::size_t{line} * height > d.size()) return 2;
    const int want[3] = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    // Without a region argument the whole image is scanned.
    int x0 = 0, y0 = 0, x1 = static_cast<int>(width), y1 = static_cast<int>(height);
    if (argc == 9) {
        x0 = std::atoi(argv[5]);
        y0 = std::atoi(argv[6]);
        x1 = std::atoi(argv[7]);
        y1 = std::atoi(argv[8]);
    }
    long count = 0;
    // The region is half-open, [x0, x1) by [y0, y1), and clamped to the image. For example, X0 of
    // -5 starts at column 0, and an X1 past the width stops at the width.
    for (int y = std::max(0, y0); y < std::min(y1, static_cast<int>(height)); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, static_cast<int>(width)); ++x) {
            const std::size_t at = start + std::size_t(y) * line + std::size_t(x) * 4;
            // A byte_order of 0 assembles the pixel least significant byte first; any other value
            // reads it big-endian.
            const std::uint32_t p =
                byte_order == 0
                    ? (std::uint32_t{d[at]} | (std::uint32_t{d[at + 1]} << 8) |
                       (std::uint32_t{d[at + 2]} << 16) | (std::uint32_t{d[at + 3]} << 24))
                    : be32(d, at);
            const int got[3] = {channel(p, rmask), channel(p, gmask), channel(p, bmask)};
            // A pixel counts only when every channel is within 23 of the wanted value; a wanted
            // 200 matches 177 through 223.
            if (std::abs(got[0] - want[0]) < 24 && std::abs(got[1] - want[1]) < 24 &&
                std::abs(got[2] - want[2]) < 24)
                ++count;
        }
    }
    std::printf("%ld\n", count);
    return 0;
}
