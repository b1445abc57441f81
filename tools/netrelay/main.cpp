// tarvo-netrelay: the impairing relay as a program, for tests of whole games and measurements.
//
//   tarvo-netrelay --to [HOST:]PORT [--listen PORT] [--delay MS] [--jitter MS] [--loss PCT]
//                  [--seed N]
//   tarvo-netrelay --lobby [HOST:]PORT ...
//
// With --lobby it stands in front of a lobby: the players give its address as the lobby's,
// and their datagrams to the lobby and through the lobby's relays are held and dropped.
// Prints "listening 127.0.0.1:PORT" once it is ready, runs until SIGINT or SIGTERM and then
// prints what it did. Exit status 2 with a one-line message for a bad argument.
#include "tools/netrelay/relay.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>

namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int) {
    stopping = 1;
}

bool parse_number(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out >= lo && out <= hi;
}

struct Options {
    std::string target_host = "127.0.0.1";
    long long target_port = 0;
    long long listen_port = 0;
    long long delay = 0;
    long long jitter = 0;
    long long loss = 0;
    long long seed = 1;
    bool before_lobby = false;
};

struct NumberOption {
    const char* name;
    long long lo;
    long long hi;
    long long Options::*value;
};

constexpr NumberOption NUMBER_OPTIONS[] = {
    {"--listen", 0, 65535, &Options::listen_port}, {"--delay", 0, 10000, &Options::delay},
    {"--jitter", 0, 10000, &Options::jitter},      {"--loss", 0, 100, &Options::loss},
    {"--seed", 0, LLONG_MAX, &Options::seed},
};

// Reads one option and its value; false with the reason in error.
bool parse_option(const std::string& option, const std::string& value, Options& o,
                  std::string& error) {
    bool ok = false;
    if (option == "--to" || option == "--lobby") {
        o.before_lobby = option == "--lobby";
        std::string port = value;
        if (const auto colon = value.rfind(':'); colon != std::string::npos) {
            o.target_host = value.substr(0, colon);
            port = value.substr(colon + 1);
        }
        ok = parse_number(port.c_str(), 1, 65535, o.target_port);
    } else {
        const NumberOption* known = nullptr;
        for (const NumberOption& n : NUMBER_OPTIONS)
            if (option == n.name) known = &n;
        if (!known) {
            error = "unknown option " + option;
            return false;
        }
        ok = parse_number(value.c_str(), known->lo, known->hi, o.*(known->value));
    }
    if (!ok) error = "bad value for " + option + ": " + value;
    return ok;
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            error = std::string("missing value after ") + argv[i];
            return false;
        }
        if (!parse_option(argv[i], argv[i + 1], o, error)) return false;
    }
    if (o.target_port == 0) error = "--to PORT or --lobby PORT is required";
    return o.target_port != 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    std::unique_ptr<netrelay::Relay> relay;
    if (parse(argc, argv, options, error))
        relay = netrelay::Relay::open(
            options.target_host, static_cast<std::uint16_t>(options.target_port),
            {static_cast<int>(options.delay), static_cast<int>(options.jitter),
             static_cast<int>(options.loss), static_cast<std::uint64_t>(options.seed)},
            error, static_cast<std::uint16_t>(options.listen_port), options.before_lobby);
    if (!relay) {
        std::fprintf(stderr, "tarvo-netrelay: %s\n", error.c_str());
        return 2;
    }
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::printf("listening 127.0.0.1:%u\n", static_cast<unsigned>(relay->port()));
    std::fflush(stdout);
    while (!stopping) {
        std::vector<pollfd> fds;
        for (int fd : relay->sockets()) fds.push_back({fd, POLLIN, 0});
        poll(fds.data(), fds.size(), relay->next_due_ms());
        relay->pump();
    }
    const netrelay::RelayStats& s = relay->stats();
    std::printf(
        "received %llu dropped %llu delivered %llu reordered %llu\n",
        static_cast<unsigned long long>(s.received), static_cast<unsigned long long>(s.dropped),
        static_cast<unsigned long long>(s.delivered), static_cast<unsigned long long>(s.reordered));
    return 0;
}
