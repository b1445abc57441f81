// Links through the impairing relay: 75 ms each way (a 150 ms round trip), 5 % of the
// datagrams lost and jitter that reorders them, as a poor connection over the internet would.
#include "loopback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sys/wait.h>

using namespace net;
using Kind = LinkEvent::Kind;

namespace {

constexpr int FRAMES = 120;

InputWord word_of(int player, int frame) {
    return static_cast<InputWord>((player * 256 + frame) & INPUT_ACTION_BITS);
}

// The input a player sends at a frame, with the history the protocol repeats.
Input input_at(int player, int frame) {
    Input in{frame, player, std::min(frame, INPUT_HISTORY), {}};
    for (int k = 0; k < in.count; ++k)
        in.words[static_cast<std::size_t>(k)] = word_of(player, frame - k);
    return in;
}

// Per link: every remote player's words by frame, as far as they arrived; a word that does
// not match what its player sent is counted in wrong.
struct Heard {
    std::vector<std::map<int, std::map<int, InputWord>>> words;
    int wrong = 0;

    explicit Heard(const Loopback& net) : words(net.links.size()) {
        for (std::size_t i = 0; i < net.links.size(); ++i)
            for (const LinkEvent& e : net.events[i])
                if (const Input* in = std::get_if<Input>(&e.message);
                    e.kind == Kind::Received && in) {
                    for (int k = 0; k < in->count; ++k) {
                        const InputWord w = in->words[static_cast<std::size_t>(k)];
                        words[i][in->player][in->frame - k] = w;
                        wrong += w != word_of(in->player, in->frame - k);
                    }
                }
    }
    bool complete(int players) const {
        for (std::size_t i = 0; i < words.size(); ++i)
            for (int p = 1; p <= players; ++p) {
                if (p == static_cast<int>(i) + 1) continue;
                const auto heard = words[i].find(p);
                if (heard == words[i].end() || heard->second.size() != FRAMES) return false;
            }
        return true;
    }
};

} // namespace

TEST(LinkThroughRelay, InputsArriveCompleteDespiteDelayLossAndReordering) {
    for (int joiners : {1, 3}) {
        SCOPED_TRACE(joiners);
        Loopback net;
        net.host(joiners);
        std::string error;
        net.relays.push_back(
            netrelay::Relay::open("127.0.0.1", net.links[0]->port(), {75, 10, 5, 11}, error));
        ASSERT_TRUE(net.relays[0]) << error;
        for (int j = 0; j < joiners; ++j) net.join(0);
        ASSERT_TRUE(net.until(
            [&] {
                for (std::size_t i = 1; i < net.links.size(); ++i)
                    if (!net.has(i, Kind::Connected, 1)) return false;
                return true;
            },
            10000));
        // Link i plays player i + 1 from here on, whatever order the joiners were let in.
        std::sort(net.links.begin() + 1, net.links.end(), [](const auto& a, const auto& b) {
            return a->local_player() < b->local_player();
        });
        for (std::size_t i = 0; i < net.links.size(); ++i) {
            ASSERT_EQ(net.links[i]->local_player(), static_cast<int>(i) + 1);
            net.events[i].clear();
        }

        const int players = joiners + 1;
        const auto send_frame = [&](int frame) {
            for (int p = 1; p <= players; ++p)
                net.links[static_cast<std::size_t>(p - 1)]->send_all(input_at(p, frame));
        };
        for (int frame = 1; frame <= FRAMES; ++frame) {
            send_frame(frame);
            const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
            net.until([&] { return std::chrono::steady_clock::now() >= next; });
        }
        // The last frames have no later packet to repeat them; send the last one again
        // until everybody has everything.
        ASSERT_TRUE(net.until(
            [&] {
                send_frame(FRAMES);
                return Heard(net).complete(players);
            },
            5000));
        EXPECT_EQ(Heard(net).wrong, 0);
        const netrelay::RelayStats& stats = net.relays[0]->stats();
        EXPECT_GT(stats.dropped, 0u);
        EXPECT_GT(stats.reordered, 0u);
        // Every link sees the relay's round trip and a loss near what the relay drops.
        int loss = 0;
        for (std::size_t i = 0; i < net.links.size(); ++i)
            for (int p = 1; p <= players; ++p) {
                if (p == static_cast<int>(i) + 1) continue;
                const LinkQuality q = net.links[i]->quality(p);
                EXPECT_GE(q.round_trip_ms, 150) << "link " << i << " player " << p;
                EXPECT_LE(q.loss_percent, 30) << "link " << i << " player " << p;
                loss += q.loss_percent;
            }
        EXPECT_GT(loss, 0);

        // The last joiner leaves: everybody else sees it through the relay.
        net.close(static_cast<std::size_t>(joiners));
        for (int i = 0; i < joiners; ++i)
            EXPECT_TRUE(net.wait_for(static_cast<std::size_t>(i), Kind::Disconnected, players))
                << "link " << i;
    }
}

namespace {

// Runs a shell command; its exit status and what it printed on stdout and stderr.
std::pair<int, std::string> run(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

TEST(RelayProgram, RefusesBadArgumentsAndReportsWhatItDid) {
    const std::string relay = TARVO_NETRELAY;
    const std::pair<const char*, const char*> bad[] = {
        {"", "--to PORT or --lobby PORT is required"},
        {"--to 0", "bad value for --to: 0"},
        {"--lobby 127.0.0.1:0", "bad value for --lobby: 127.0.0.1:0"},
        {"--to 1.2.3:99999", "bad value for --to: 1.2.3:99999"},
        {"--to nowhere:5", "not an IPv4 address: nowhere"},
        {"--to 5 --loss 101", "bad value for --loss: 101"},
        {"--to 5 --delay", "missing value after --delay"},
        {"--to 5 --speed 3", "unknown option --speed"},
    };
    for (const auto& [args, message] : bad) {
        const auto [status, output] = run(relay + " " + args);
        EXPECT_EQ(status, 2) << args;
        EXPECT_EQ(output, std::string("tarvo-netrelay: ") + message + "\n") << args;
    }
    const auto [status, output] = run("timeout --preserve-status -s TERM 0.3 " + relay +
                                      " --to 127.0.0.1:9 --delay 75 --jitter 10 --loss 5");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.rfind("listening 127.0.0.1:", 0), 0u) << output;
    EXPECT_NE(output.find("\nreceived 0 dropped 0 delivered 0 reordered 0\n"), std::string::npos)
        << output;
}
