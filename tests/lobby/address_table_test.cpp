#include "net/lobby/address_table.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using lobby::AddressTable;

// Sets and erases drawn from a few keys, many of which share a home slot or wrap around the
// table's end, always agree with a plain map: an erase never hides a key further along.
TEST(AddressTable, AgreesWithAMapThroughSetsAndErases) {
    for (const std::uint64_t spread : {3ULL, 40ULL, 5000ULL}) {
        SCOPED_TRACE(spread);
        std::mt19937_64 random(spread);
        AddressTable table;
        std::unordered_map<std::uint64_t, int> expected;
        for (int step = 0; step < 20000; ++step) {
            const std::uint64_t key = 1 + random() % spread;
            if (random() % 3 == 0) {
                table.erase(key);
                expected.erase(key);
            } else {
                const int value = static_cast<int>(random() % 1000);
                table.set(key, value);
                expected[key] = value;
            }
            ASSERT_EQ(table.size(), expected.size());
            const std::uint64_t probe = 1 + random() % (spread + 2);
            const auto found = expected.find(probe);
            ASSERT_EQ(table.find(probe), found == expected.end() ? -1 : found->second) << probe;
        }
        for (const auto& [key, value] : expected) EXPECT_EQ(table.find(key), value);
    }
    AddressTable empty;
    EXPECT_EQ(empty.find(7), -1);
    empty.erase(7);
    empty.set(0, 1); // no address
    EXPECT_TRUE(empty.empty());
}
