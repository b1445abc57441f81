// tarvo-netprobe: how late inputs arrive over an impaired connection.
//
//   tarvo-netprobe [--joiners N] [--delay MS] [--jitter MS] [--loss PCT] [--seconds S]
//                  [--seed N]
//
// A host and N joiners in one process, the joiners behind the relay, every player sending an
// Input message each 1/60 s as the game does. For every player's input of every frame it
// notes when each other player first had it (by its own packet or a later one's history)
// and prints the spread of those delays in frames, what never arrived, and the links' own
// view of their quality.
#include "net/link.h"
#include "tools/netrelay/relay.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Converts between frames and milliseconds: one frame is about 16.67 ms, so a delay of 50 ms
// prints as 3.00 frames.
constexpr double FRAME_MS = 1000.0 / 60.0;

struct Options {
    long long joiners = 3;
    long long delay = 75;
    long long jitter = 10;
    long long loss = 5;
    long long seconds = 30;
    long long seed = 1;
};

// Takes options in name/value pairs. An unknown name, a value with trailing characters or a
// negative value fails. Joiners must be 1 to 3, loss at most 100 and seconds at least 1.
bool parse(int argc, char** argv, Options& o) {
    const std::pair<const char*, long long Options::*> names[] = {
        {"--joiners", &Options::joiners}, {"--delay", &Options::delay},
        {"--jitter", &Options::jitter},   {"--loss", &Options::loss},
        {"--seconds", &Options::seconds}, {"--seed", &Options::seed}};
    for (int i = 1; i + 1 < argc; i += 2) {
        bool known = false;
        for (const auto& [name, field] : names)
            if (std::string(argv[i]) == name) {
                char* end = nullptr;
                o.*field = std::strtoll(argv[i + 1], &end, 10);
                known = *end == '\0' && o.*field >= 0;
            }
        if (!known) return false;
    }
    // An odd argc means the program name plus whole pairs. A trailing name with no value is
    // skipped by the loop above and rejected here.
    return argc % 2 == 1 && o.joiners >= 1 && o.joiners <= 3 && o.loss <= 100 && o.seconds >= 1;
}

// Each message carries the input of its frame plus up to net::INPUT_HISTORY earlier ones: frame 1
// carries one entry, later frames carry the full history. A receiver can therefore learn a lost
// frame's input from a later packet. The words are all 1 because only the frame numbers are
// measured.
net::Input input_at(int player, int frame) {
    net::Input in{frame, player, std::min(frame, net::INPUT_HISTORY), {}};
    for (int k = 0; k < in.count; ++k) in.words[static_cast<std::size_t>(k)] = 1;
    return in;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "tarvo-netprobe: bad arguments\n");
        return 2;
    }
    std::string error;
    std::vector<std::unique_ptr<net::Link>> links;
    // The host listens directly and the relay forwards to its port. Joiners connect to the relay's
    // port, so every joiner datagram passes through the loss and delay.
    links.push_back(net::Link::host(0, static_cast<int>(o.joiners), error, "127.0.0.1"));
    auto relay =
        links[0]
            ? netrelay::Relay::open("127.0.0.1", links[0]->port(),
                                    {static_cast<int>(o.delay), static_cast<int>(o.jitter),
                                     static_cast<int>(o.loss), static_cast<std::uint64_t>(o.seed)},
                                    error)
            : nullptr;
    for (int j = 0; relay && j < o.joiners; ++j)
        links.push_back(net::Link::join("127.0.0.1", relay->port(), error));
    // A host that failed leaves relay null, so this one check also covers it.
    if (!relay || !links.back()) {
        std::fprintf(stderr, "tarvo-netprobe: %s\n", error.c_str());
        return 2;
    }
    const int players = static_cast<int>(o.joiners) + 1;
    // Polls every link, then moves the relay's due datagrams. The result is indexed like links, so
    // events[i] belongs to links[i].
    const auto pump = [&] {
        std::vector<std::vector<net::LinkEvent>> events;
        for (auto& l : links) events.push_back(l->poll());
        relay->pump();
        return events;
    };
    const auto wait_start = Clock::now();
    // Ready once the host counts every joiner and no link still reports local player 0. Player
    // numbers 1..players are then fixed for the table below.
    const auto everybody_in = [&] {
        return links[0]->players().size() == static_cast<std::size_t>(o.joiners) &&
               std::none_of(links.begin(), links.end(),
                            [](auto& l) { return l->local_player() == 0; });
    };
    while (!everybody_in()) {
        pump();
        // Gives up after 20 s with status 1, distinct from status 2 for bad arguments.
        if (Clock::now() - wait_start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "tarvo-netprobe: the joiners could not connect\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // first[receiver][sender][frame]: when the receiver first had that input, in ms after
    // the sender sent it.
    std::vector<std::map<int, std::map<int, double>>> first(static_cast<std::size_t>(players + 1));
    // For example, 30 seconds gives 1800 frames.
    const int frames = static_cast<int>(o.seconds * 60);
    const auto start = Clock::now();
    // Frame 1 is due at start and frame f at (f-1) frame lengths later, so frame 61 is due 1000 ms
    // after start.
    const auto sent_at = [&](int frame) {
        return start +
               std::chrono::microseconds(static_cast<long long>((frame - 1) * FRAME_MS * 1000));
    };
    int frame = 0;
    // Runs 2 s past the last frame's send time so late, delayed and history-recovered inputs can
    // still arrive.
    while (Clock::now() < sent_at(frames) + std::chrono::seconds(2)) {
        // Sending goes on while the last frames drain, as a running game's would.
        if (Clock::now() >= sent_at(frame + 1)) {
            ++frame;
            for (auto& l : links) l->send_all(input_at(l->local_player(), frame));
        }
        const auto events = pump();
        // One timestamp serves every event of this pump. A delay is this time minus the send time
        // of the frame concerned.
        const auto now = Clock::now();
        for (std::size_t i = 0; i < links.size(); ++i)
            for (const net::LinkEvent& e : events[i])
                if (e.kind == net::LinkEvent::Disconnected)
                    std::printf("frame %d: player %d: %s\n", frame, links[i]->local_player(),
                                e.text.c_str());
                else if (const net::Input* in = std::get_if<net::Input>(&e.message)) {
                    auto& heard =
                        first[static_cast<std::size_t>(links[i]->local_player())][in->player];
                    // try_emplace keeps only the first arrival of each frame. An entry recovered
                    // from a later packet's history is timed from its own frame's send time, so it
                    // shows the whole wait.
                    for (int k = 0; k < in->count; ++k)
                        heard.try_emplace(in->frame - k, std::chrono::duration<double, std::milli>(
                                                             now - sent_at(in->frame - k))
                                                             .count());
                }
        // The 250 µs pause keeps the loop from spinning and roughly sets the timing resolution.
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }

    std::printf("%d players, relay %lld ms each way + 0..%lld ms jitter, %lld %% loss, %d frames\n",
                players, o.delay, o.jitter, o.loss, frames);
    std::printf("%-22s %7s %7s %7s %7s %7s\n", "input path", "p50", "p95", "p99", "max", "missing");
    for (int hops = 1; hops <= 2; ++hops) {
        std::vector<double> delays;
        long long missing = 0;
        for (int r = 1; r <= players; ++r)
            for (int s = 1; s <= players; ++s) {
                // A joiner's input reaches another joiner through the host: two relayed hops.
                if (r == s || (hops == 2) != (r != 1 && s != 1)) continue;
                const auto& heard = first[static_cast<std::size_t>(r)][s];
                // Only frames 1..frames are scored. Frames sent during the drain are ignored, and
                // any scored frame never heard counts as missing.
                for (int f = 1; f <= frames; ++f)
                    if (auto it = heard.find(f); it != heard.end())
                        delays.push_back(it->second);
                    else
                        ++missing;
            }
        // With one joiner there is no joiner pair, so the two-hop row is left out.
        if (delays.empty()) continue;
        std::sort(delays.begin(), delays.end());
        // Nearest-rank percentile: index floor(q·n), clamped to the last element. With 1000
        // delays, p95 reads index 950. The result is in frames.
        const auto at = [&](double q) {
            return delays[std::min(delays.size() - 1,
                                   static_cast<std::size_t>(q * delays.size()))] /
                   FRAME_MS;
        };
        std::printf("%-22s %7.2f %7.2f %7.2f %7.2f %7lld   (frames)\n",
                    hops == 1 ? "host <-> joiner" : "joiner <-> joiner", at(0.5), at(0.95),
                    at(0.99), delays.back() / FRAME_MS, missing);
    }
    // Each link's own estimate of round trip and loss toward every other player, independent of
    // the measured delays.
    for (const auto& l : links) {
        std::printf("player %d sees", l->local_player());
        for (int p = 1; p <= players; ++p)
            if (p != l->local_player()) {
                const net::LinkQuality q = l->quality(p);
                std::printf("  %d: %d ms %d %%", p, q.round_trip_ms, q.loss_percent);
            }
        std::printf("\n");
    }
    const netrelay::RelayStats& s = relay->stats();
    std::printf("relay: received %llu dropped %llu reordered %llu\n",
                static_cast<unsigned long long>(s.received),
                static_cast<unsigned long long>(s.dropped),
                static_cast<unsigned long long>(s.reordered));
    return 0;
}
