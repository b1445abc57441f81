// tarvo-lobby-load: many rooms through one lobby at a battle's pace, on the loopback.
//
//   tarvo-lobby-load [--rooms N] [--players N] [--rate PER_SECOND] [--seconds N]
//
// Each room's joiners send their host a datagram per input and the host sends one to each
// joiner, rate times a second, the rooms spread evenly over each tick. The same traffic runs
// twice with the same driver: directly between the players' sockets, then through a lobby
// (rooms registered and joined as games do, the lobby in a thread of its own). It prints the
// delay of each datagram from send to receipt (median and 99th percentile) for both runs,
// what the lobby added, and the lobby thread's CPU time as a share of one core and per
// datagram relayed.
#include "net/lobby/lobby_server.h"
#include "net/lobby/udp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <string>
#include <sys/epoll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t LOOPBACK = 0x7f000001;
// About the size of an input message with its ENet header.
constexpr std::size_t PAYLOAD_BYTES = 72;
constexpr auto WARM_UP = std::chrono::seconds(1);

struct Options {
    int rooms = 500;
    int players = 4;
    int rate = 60;
    int seconds = 5;
};

struct Player {
    int fd = -1;
    lobby::Endpoint self;
    std::vector<lobby::Endpoint> targets; // where its datagrams go
};

struct Room {
    std::vector<Player> players; // the host first
};

struct Result {
    std::uint64_t sent = 0;
    std::uint64_t skipped_ticks = 0;
    std::vector<std::uint32_t> delays_us;
};

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "tarvo-lobby-load: %s\n", why.c_str());
    std::exit(2);
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

std::vector<Room> open_rooms(const Options& o) {
    std::vector<Room> rooms(static_cast<std::size_t>(o.rooms));
    for (Room& room : rooms)
        for (int p = 0; p < o.players; ++p) {
            std::string error;
            Player player;
            player.fd = lobby::open_udp({LOOPBACK, 0}, error);
            if (player.fd < 0) die(error);
            player.self = lobby::local_endpoint(player.fd);
            room.players.push_back(player);
        }
    return rooms;
}

void close_rooms(std::vector<Room>& rooms) {
    for (Room& room : rooms)
        for (Player& p : room.players) close(p.fd);
}

// Direct: the host sends to each joiner, each joiner to the host.
void aim_direct(std::vector<Room>& rooms) {
    for (Room& room : rooms) {
        Player& host = room.players[0];
        for (std::size_t j = 1; j < room.players.size(); ++j) {
            host.targets.push_back(room.players[j].self);
            room.players[j].targets.push_back(host.self);
        }
    }
}

// Sends one control message and waits for the answer of the wanted type.
template <class T> T ask(int fd, const lobby::Endpoint& to, const lobby::Message& message) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        lobby::send_message(fd, to, message);
        const auto until = Clock::now() + std::chrono::milliseconds(100);
        while (Clock::now() < until) {
            std::uint8_t buffer[lobby::MAX_DATAGRAM];
            lobby::Endpoint from;
            const int size = lobby::receive(fd, buffer, from);
            if (size == lobby::RECEIVE_EMPTY) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            const auto answer =
                size < 0 ? std::nullopt : lobby::decode({buffer, static_cast<std::size_t>(size)});
            if (answer && std::holds_alternative<T>(*answer)) return std::get<T>(*answer);
            if (answer && std::holds_alternative<lobby::Refused>(*answer))
                die("the lobby refused: " +
                    lobby::refusal_text(std::get<lobby::Refused>(*answer).reason));
        }
    }
    die("the lobby does not answer");
}

// Relayed: rooms registered and joined as games do; everyone sends to the pair's relay.
void aim_relayed(std::vector<Room>& rooms, const lobby::Endpoint& lobby_at, int players) {
    const std::string version = "load";
    for (Room& room : rooms) {
        Player& host = room.players[0];
        const auto made =
            ask<lobby::Room>(host.fd, lobby_at, lobby::Register{"", players, version});
        ask<lobby::Room>(host.fd, lobby_at, lobby::Register{made.code, players, version});
        for (std::size_t j = 1; j < room.players.size(); ++j) {
            const auto peer =
                ask<lobby::Peer>(room.players[j].fd, lobby_at, lobby::Join{made.code, version});
            const lobby::Endpoint relay{LOOPBACK, peer.relay_port};
            host.targets.push_back(relay);
            room.players[j].targets.push_back(relay);
        }
        // The host's copies of the introductions.
        std::uint8_t buffer[lobby::MAX_DATAGRAM];
        lobby::Endpoint from;
        while (lobby::receive(host.fd, buffer, from) != lobby::RECEIVE_EMPTY) {}
    }
}

// Plays the traffic for the warm-up and the measured seconds.
Result play(std::vector<Room>& rooms, const Options& o) {
    const int epoll = epoll_create1(0);
    for (Room& room : rooms)
        for (Player& p : room.players) {
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.fd = p.fd;
            epoll_ctl(epoll, EPOLL_CTL_ADD, p.fd, &e);
        }
    Result result;
    const auto tick = std::chrono::nanoseconds(1000000000 / o.rate);
    const auto start = Clock::now();
    const auto measure_from = start + WARM_UP;
    const auto end = measure_from + std::chrono::seconds(o.seconds);
    const std::int64_t measured_from_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(measure_from.time_since_epoch())
            .count();
    bool measured = false;
    std::size_t next_room = 0;
    auto tick_start = start;
    std::uint8_t payload[PAYLOAD_BYTES] = {};
    std::vector<epoll_event> events(1024);
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        measured = measured || now >= measure_from;
        // A driver that fell behind (a busy machine) skips ticks rather than bunch them.
        if (now - tick_start > 2 * tick) {
            result.skipped_ticks += static_cast<std::uint64_t>((now - tick_start) / tick) - 1;
            tick_start = now - tick;
        }
        // The rooms whose moment in this tick has come.
        while (now >= tick_start + tick * static_cast<long>(next_room) / o.rooms) {
            for (Player& p : rooms[next_room].players)
                for (const lobby::Endpoint& to : p.targets) {
                    const std::int64_t sent = now_ns();
                    std::memcpy(payload, &sent, sizeof sent);
                    lobby::send_bytes(p.fd, to, payload);
                    if (measured) ++result.sent;
                }
            if (++next_room == rooms.size()) {
                next_room = 0;
                tick_start += tick;
            }
        }
        const int ready = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 1);
        for (int i = 0; i < ready; ++i) {
            std::uint8_t buffer[lobby::MAX_DATAGRAM];
            lobby::Endpoint from;
            for (int size; (size = lobby::receive(events[i].data.fd, buffer, from)) >=
                           static_cast<int>(sizeof(std::int64_t));) {
                std::int64_t sent = 0;
                std::memcpy(&sent, buffer, sizeof sent);
                // Only the measured seconds' datagrams (the lobby's own have no time in them).
                const std::int64_t delay = now_ns() - sent;
                if (sent >= measured_from_ns && delay >= 0 && delay < 60'000'000'000)
                    result.delays_us.push_back(static_cast<std::uint32_t>(delay / 1000));
            }
        }
    }
    close(epoll);
    return result;
}

std::uint32_t percentile(std::vector<std::uint32_t>& v, double share) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    return v[at];
}

struct Figures {
    std::uint32_t median = 0;
    std::uint32_t p99 = 0;
};

Figures report(const char* name, Result& r) {
    const Figures f{percentile(r.delays_us, 0.5), percentile(r.delays_us, 0.99)};
    const std::uint64_t got = r.delays_us.size();
    std::printf("%-8s sent %llu received %llu  median %u us  p99 %u us  ticks skipped %llu\n", name,
                static_cast<unsigned long long>(r.sent), static_cast<unsigned long long>(got),
                f.median, f.p99, static_cast<unsigned long long>(r.skipped_ticks));
    return f;
}

double thread_cpu_seconds(pthread_t thread) {
    clockid_t clock;
    timespec t{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool read_option(const std::string& name, const char* text, Options& o) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1) return false;
    if (name == "--rooms" && v <= 2000)
        o.rooms = static_cast<int>(v);
    else if (name == "--players" && v >= 2 && v <= 4)
        o.players = static_cast<int>(v);
    else if (name == "--rate" && v <= 1000)
        o.rate = static_cast<int>(v);
    else if (name == "--seconds" && v <= 600)
        o.seconds = static_cast<int>(v);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2)
        if (i + 1 >= argc || !read_option(argv[i], argv[i + 1], o))
            die(std::string("bad option ") + argv[i] +
                " (--rooms 1-2000, --players 2-4, --rate 1-1000, --seconds 1-600)");
    std::printf("rooms %d x %d players, %d inputs per second each, %d s measured\n", o.rooms,
                o.players, o.rate, o.seconds);

    std::vector<Room> rooms = open_rooms(o);
    aim_direct(rooms);
    Result direct = play(rooms, o);
    close_rooms(rooms);

    lobby::LobbyLimits limits;
    limits.max_rooms = o.rooms;
    limits.max_relays = o.rooms * (o.players - 1);
    limits.control_per_second = 1000;
    std::string error;
    auto server = lobby::LobbyServer::open("127.0.0.1", 0, limits, error);
    if (!server) die(error);
    std::atomic<bool> stop{false};
    std::thread lobby_thread([&] {
        while (!stop) server->run_once(10);
    });
    rooms = open_rooms(o);
    aim_relayed(rooms, {LOOPBACK, server->port()}, o.players);
    // The lobby's time over the whole play, warm-up included, against all it relayed.
    const double cpu_from = thread_cpu_seconds(lobby_thread.native_handle());
    const Clock::time_point wall_from = Clock::now();
    Result relayed = play(rooms, o);
    const double cpu = thread_cpu_seconds(lobby_thread.native_handle()) - cpu_from;
    const double wall = std::chrono::duration<double>(Clock::now() - wall_from).count();
    stop = true;
    lobby_thread.join();
    close_rooms(rooms);

    const Figures d = report("direct", direct);
    const Figures r = report("relayed", relayed);
    std::printf("added    median %d us  p99 %d us\n",
                static_cast<int>(r.median) - static_cast<int>(d.median),
                static_cast<int>(r.p99) - static_cast<int>(d.p99));
    const std::uint64_t forwarded = server->stats().relayed;
    std::printf("lobby    %.0f%% of one core, %.2f us a datagram (%llu relayed, %llu limited)\n",
                100.0 * cpu / wall, forwarded ? 1e6 * cpu / static_cast<double>(forwarded) : 0.0,
                static_cast<unsigned long long>(forwarded),
                static_cast<unsigned long long>(server->stats().limited));
    return 0;
}
