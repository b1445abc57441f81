// tarvo-lobby: the lobby server for network battles across the internet.
//
//   tarvo-lobby [--listen [ADDRESS:]PORT] [--rooms N] [--relays N] [--io ring|poll]
//
// Port 0 listens on any free port (the line printed names it).
//
// Prints "listening ADDRESS:PORT" once it is ready, runs until SIGINT or SIGTERM and then
// prints what it did. Exit status 2 with a one-line message for a bad argument.
#include "net/lobby/lobby_server.h"
#include "net/lobby/udp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int) {
    stopping = 1;
}

bool read_count(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lo || value > hi) return false;
    out = static_cast<int>(value);
    return true;
}

struct Options {
    std::string address = "0.0.0.0";
    std::uint16_t port = lobby::DEFAULT_LOBBY_PORT;
    lobby::LobbyLimits limits;
    lobby::LobbyIo io = lobby::LobbyIo::Ring;
};

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + option;
            return false;
        }
        const char* value = argv[i + 1];
        bool ok = false;
        if (option == "--listen") {
            std::string port = value;
            if (const auto colon = port.rfind(':'); colon != std::string::npos) {
                o.address = port.substr(0, colon);
                port = port.substr(colon + 1);
            }
            std::uint32_t ip = 0;
            int number = 0;
            ok = lobby::parse_ip(o.address, ip) && read_count(port.c_str(), 0, 65535, number);
            o.port = static_cast<std::uint16_t>(number);
        } else if (option == "--rooms") {
            ok = read_count(value, 1, 100000, o.limits.max_rooms);
        } else if (option == "--relays") {
            ok = read_count(value, 1, 300000, o.limits.max_relays);
        } else if (option == "--io") {
            ok = std::string(value) == "ring" || std::string(value) == "poll";
            o.io = std::string(value) == "poll" ? lobby::LobbyIo::Poll : lobby::LobbyIo::Ring;
        } else {
            error = "unknown option " + option;
            return false;
        }
        if (!ok) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}

// Each lane of relays is a socket: a lobby told to carry very many relays may need more
// descriptors than the usual soft limit, so it takes as many as it is allowed.
void raise_descriptor_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    std::unique_ptr<lobby::LobbyServer> server;
    if (parse(argc, argv, options, error)) {
        raise_descriptor_limit();
        server = lobby::LobbyServer::open(options.address, options.port, options.limits, error,
                                          options.io);
    }
    if (!server) {
        std::fprintf(stderr, "tarvo-lobby: %s\n", error.c_str());
        return 2;
    }
    if (server->io() != options.io)
        std::fprintf(stderr, "tarvo-lobby: %s; relaying with epoll\n", server->io_note().c_str());
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("listening %s:%u\n", options.address.c_str(),
                static_cast<unsigned>(server->port()));
    std::fflush(stdout);
    while (!stopping) server->run_once(100);
    const lobby::LobbyStats& s = server->stats();
    std::printf("rooms %d relays %d control %llu relayed %llu bad %llu limited %llu stranger %llu "
                "refused %llu\n",
                server->rooms(), server->relays(), static_cast<unsigned long long>(s.control),
                static_cast<unsigned long long>(s.relayed), static_cast<unsigned long long>(s.bad),
                static_cast<unsigned long long>(s.limited),
                static_cast<unsigned long long>(s.stranger),
                static_cast<unsigned long long>(s.refused));
    return 0;
}
