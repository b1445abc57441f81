// Small deterministic random numbers, the same on every machine.
#pragma once
#include <cstdint>

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    float f() { return float(next() >> 40) / float(1u << 24); }  // [0, 1)
    int i(int n) { return int(next() % uint64_t(n)); }           // [0, n)
};
