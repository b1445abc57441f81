/*
 * Searches outward from a tile for a tile with zero danger and returns the floor entity there, or
 * null. A 17-by-17 grid centred on the tile records what the search has reached, and each pass
 * widens the square by one ring. A cell is taken only if it is on the field, is not blocked by a
 * wall or the caller's mask, and borders a cell already marked passable. Tiles with danger 1-179
 * extend the reach, while tiles with higher danger stay unmarked and block it.
 */
#include "actors/queries.h"
#include "field/field.h"

#include <array>

namespace {

constexpr int LOCAL = 17;
constexpr int CENTRE = 8;
constexpr int UNSEEN = -1;
constexpr int PASSABLE = 1;
constexpr int CANDIDATE = 20;

using LocalGrid = std::array<std::array<int, LOCAL>, LOCAL>;

// Neighbours outside the local grid count as unmarked.
bool touches_passable(const LocalGrid& m, int k, int j) {
    constexpr int STEPS[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (const auto& s : STEPS) {
        const int nk = k + s[0];
        const int nj = j + s[1];
        if (nk < 0 || nk >= LOCAL || nj < 0 || nj >= LOCAL) continue;
        if (m[static_cast<std::size_t>(nk)][static_cast<std::size_t>(nj)] == PASSABLE) return true;
    }
    return false;
}

} // namespace

Entity* find_safe_tile(int column, int row, int mask) {
    LocalGrid m;
    for (auto& line : m) line.fill(UNSEEN);
    m[CENTRE][CENTRE] = PASSABLE;
    const int blocking = mask | OCC_WALL;
    bool found = false;
    Tile first{};
    for (int low = CENTRE - 1, high = CENTRE + 1; high < LOCAL; --low, ++high) {
        bool spread = false;
        // Each pass rescans the whole square, not just its new ring, so an inner cell skipped
        // earlier can still be reached through cells marked later.
        for (int k = low; k <= high; ++k) {
            for (int j = low; j <= high; ++j) {
                if (k == CENTRE && j == CENTRE) continue;
                const int c = column + k - CENTRE;
                const int r = row + j - CENTRE;
                if (!on_field(c, r) || (mask_at(c, r) & blocking)) continue;
                if (!touches_passable(m, k, j)) continue;
                int& cell = m[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
                const int danger = danger_at(c, r);
                if (danger == 0) {
                    if (!found) first = {c, r};
                    found = true;
                    cell = CANDIDATE;
                } else if (danger < 180) {
                    cell = PASSABLE;
                    spread = true;
                }
            }
        }
        // Stops at the first pass that finds a zero-danger tile, keeping the first one in scan
        // order, or at a pass that marks no new passable tile.
        if (found || !spread) break;
    }
    return found ? find_entity_at(KIND_FLOOR, first.row, first.column) : nullptr;
}
