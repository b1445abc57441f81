#include "net/lobby/discovery.h"
#include "net/lobby/udp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <unistd.h>

using namespace lobby;

TEST(Discovery, ListsHostingGamesOnceAndAnswersWithinALimit) {
    std::string error;
    auto first = DiscoveryAnswerer::open(0, error);
    ASSERT_TRUE(first) << error;
    // A second game on the same machine shares the port.
    auto second = DiscoveryAnswerer::open(first->port(), error);
    ASSERT_TRUE(second) << error;
    const Answer one{"den", 2, 4, 27960, "0.2"};
    const Answer two{"attic", 1, 2, 27970, "0.2"};
    std::atomic<bool> done{false};
    std::thread hosting([&] {
        while (!done) {
            first->pump(one);
            second->pump(two);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<FoundGame> found;
    ASSERT_TRUE(discover(first->port(), 300, found, error)) << error;
    done = true;
    hosting.join();
    // The loopback query reaches one socket of the shared port; the broadcast, where the
    // network allows it, reaches both from another address. Each game is listed once.
    ASSERT_FALSE(found.empty());
    bool on_loopback = false;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FoundGame& g = found[i];
        on_loopback = on_loopback || g.game.ip == 0x7f000001;
        EXPECT_EQ(g.game.port, g.answer.game_port);
        EXPECT_TRUE(encode(g.answer) == encode(one) || encode(g.answer) == encode(two));
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(found[j].game == g.game);
    }
    EXPECT_TRUE(on_loopback);

    // Queries beyond the limit of a second are not answered.
    auto third = DiscoveryAnswerer::open(0, error);
    ASSERT_TRUE(third) << error;
    const int asker = open_udp({0x7f000001, 0}, error);
    for (int i = 0; i < DiscoveryAnswerer::ANSWERS_PER_SECOND + 20; ++i)
        send_message(asker, {0x7f000001, third->port()}, Query{});
    third->pump(one);
    third->pump(one);
    int answers = 0;
    std::uint8_t buffer[MAX_DATAGRAM];
    Endpoint from;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    while (receive(asker, buffer, from) >= 0) ++answers;
    close(asker);
    EXPECT_EQ(answers, DiscoveryAnswerer::ANSWERS_PER_SECOND);
}

// The game's list of games nearby asks without waiting: a game stays listed while it answered
// one of the last two asks, and leaves the list once it missed both.
TEST(Discovery, AQueryKeepsAGameBetweenTwoAsksAndDropsOneThatStopsAnswering) {
    std::string error;
    auto hosting = DiscoveryAnswerer::open(0, error);
    ASSERT_TRUE(hosting) << error;
    auto query = DiscoveryQuery::open(hosting->port(), error);
    ASSERT_TRUE(query) << error;
    const Answer den{"den", 1, 4, 27960, "0.2"};
    auto listed = [&] {
        const auto found = query->found();
        return std::any_of(found.begin(), found.end(), [](const FoundGame& g) {
            return g.game.ip == 0x7f000001 && g.game.port == 27960 && g.answer.name == "den";
        });
    };
    // Answered, collected; bounded waits on the loopback.
    auto ask_and_answer = [&](bool answering) {
        query->ask();
        for (int i = 0; i < 200 && !(answering && listed()); ++i) {
            if (answering) hosting->pump(den);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            query->collect();
        }
    };
    EXPECT_FALSE(listed());
    ask_and_answer(true);
    EXPECT_TRUE(listed());
    ask_and_answer(false); // missed once: still listed
    EXPECT_TRUE(listed());
    ask_and_answer(false); // missed twice: gone
    EXPECT_FALSE(listed());
}
