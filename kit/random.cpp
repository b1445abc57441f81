// One seeded generator for every random choice of the game, so that a run with the same
// seed and the same input plays out identically.
#include "kit/kit.h"

namespace kit {
namespace {

// splitmix64: small, fast and good enough for game decisions.
std::uint64_t g_state = 0x9E3779B97F4A7C15ull;

std::uint64_t next_u64() {
    std::uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void seed_random(std::uint64_t seed) {
    g_state = seed;
}

std::uint64_t random_state() {
    return g_state;
}

void set_random_state(std::uint64_t state) {
    g_state = state;
}

int random(int n) {
    if (n <= 0) return 0;
    // Rejection sampling keeps every value in 0..n equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t v;
    do {
        v = next_u64();
    } while (v >= limit);
    return static_cast<int>(v % range);
}

} // namespace kit
