// tarvo-lobby-load: many rooms through one lobby at a battle's pace, on the loopback.
//
//   tarvo-lobby-load [--rooms N] [--players N] [--rate PER_SECOND] [--seconds N]
//                    [--threads N] [--lobby PROGRAM] [--io ring|poll]
//
// Each room's joiners send their host a datagram per input and the host sends one to each
// joiner, rate times a second, the rooms spread evenly over each tick. The same traffic runs
// twice with the same driver: directly between the players' sockets, then through a
// tarvo-lobby process (by default the one beside this program; rooms registered and joined
// as games do; --io is how the lobby relays). It prints the delay of each datagram from send to
// receipt (median and 99th percentile) for both runs, what the lobby added, the lobby process's CPU
// time (from /proc) as a share of one core and per datagram relayed, and the driver's own CPU time.
//
// The driver's threads each play a share of the rooms through a ring of the kernel's, so
// one system call starts all the sends that fell due. A datagram's send time is taken just
// before the call that sends it, and its receipt time is the kernel's, stamped when it
// reached the receiving socket: a driver slow to look at what arrived does not add to the
// delays. So each player's socket is read once a tick, without a wait on it, which keeps
// what the lobby pays to hand a datagram over on the loopback near what a network card would
// cost it. The sends that fall due within one round (half a millisecond) go out together. A
// thread that falls more than two ticks behind skips the ticks it missed, and says so.
#include "net/lobby/lobby_server.h"
#include "net/lobby/ring.h"
#include "net/lobby/udp.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <linux/io_uring.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t LOOPBACK = 0x7f000001;
// About the size of an input message with its ENet header.
constexpr std::size_t PAYLOAD_BYTES = 72;
constexpr auto WARM_UP = std::chrono::seconds(1);
// A thread wakes this often, sends what fell due since and takes in what arrived: a few
// thousand wake-ups a second rather than one for each datagram, which would cost the
// sender (the lobby) as much as the receiver on the loopback.
constexpr auto ROUND = std::chrono::microseconds(500);
constexpr unsigned NEVER_ENOUGH = 1u << 30; // completions to wait for: the round's end comes first

struct Options {
    int rooms = 500;
    int players = 4;
    int rate = 60;
    int seconds = 5;
    int threads = 2;
    std::string lobby;
    std::string io = "ring"; // how the lobby relays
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
    std::uint64_t unstamped = 0; // receipts the kernel gave no time for: timed by the driver
    std::vector<std::uint32_t> delays_us;
};

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "tarvo-lobby-load: %s\n", why.c_str());
    std::exit(2);
}

std::int64_t wall_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::vector<Room> open_rooms(const Options& o) {
    std::vector<Room> rooms(static_cast<std::size_t>(o.rooms));
    const int on = 1;
    for (Room& room : rooms)
        for (int p = 0; p < o.players; ++p) {
            std::string error;
            Player player;
            player.fd = lobby::open_udp({LOOPBACK, 0}, error);
            if (player.fd < 0) die(error);
            setsockopt(player.fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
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
                pollfd wait{fd, POLLIN, 0};
                poll(&wait, 1, 10);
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

// A datagram of a player to one of its targets.
struct Sender {
    int fd = -1;
    sockaddr_in to{};
    std::array<std::uint8_t, PAYLOAD_BYTES> payload{};
    lobby::RingMessage message;
    bool busy = false;
};

constexpr std::size_t STAMP_BYTES = CMSG_SPACE(sizeof(timespec));

// The kernel's time of receipt, or 0 when it gave none.
std::int64_t receipt_ns(msghdr& header) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec t{};
            std::memcpy(&t, CMSG_DATA(c), sizeof t);
            return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
        }
    return 0;
}

// Takes in what waits on a player's socket, and the delay of each datagram from its send to
// the kernel's time of receipt.
void take_in(int fd, Result& result, std::int64_t measured_from_ns) {
    constexpr int BATCH = 8;
    std::array<std::array<std::uint8_t, 2 * PAYLOAD_BYTES>, BATCH> data;
    std::array<std::array<std::uint8_t, STAMP_BYTES>, BATCH> stamps;
    for (int got = BATCH; got == BATCH;) {
        std::array<mmsghdr, BATCH> headers{};
        std::array<iovec, BATCH> parts{};
        for (std::size_t i = 0; i < BATCH; ++i) {
            parts[i] = {data[i].data(), data[i].size()};
            headers[i].msg_hdr.msg_iov = &parts[i];
            headers[i].msg_hdr.msg_iovlen = 1;
            headers[i].msg_hdr.msg_control = stamps[i].data();
            headers[i].msg_hdr.msg_controllen = STAMP_BYTES;
        }
        got = recvmmsg(fd, headers.data(), BATCH, MSG_DONTWAIT, nullptr);
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(got, 0)); ++i) {
            if (headers[i].msg_len != PAYLOAD_BYTES) continue;
            std::int64_t at = receipt_ns(headers[i].msg_hdr);
            if (at == 0) {
                at = wall_ns();
                ++result.unstamped;
            }
            std::int64_t stamp = 0;
            std::memcpy(&stamp, data[i].data(), sizeof stamp);
            const std::int64_t delay = at - stamp;
            if (stamp >= measured_from_ns && delay >= 0 && delay < 60'000'000'000)
                result.delays_us.push_back(static_cast<std::uint32_t>(delay / 1000));
        }
    }
}

// One thread's share of the rooms (every threads-th from first) for the warm-up and the
// measured seconds.
Result play_share(std::vector<Room>& rooms, const Options& o, std::size_t first,
                  Clock::time_point start, std::int64_t measured_from_ns) {
    std::string error;
    auto ring = lobby::Ring::open(4096, error);
    if (!ring) die(error);
    std::vector<int> receivers;
    std::vector<std::vector<std::size_t>> senders_of_room; // indices into senders
    std::vector<Sender> senders;
    for (std::size_t r = first; r < rooms.size(); r += static_cast<std::size_t>(o.threads)) {
        senders_of_room.emplace_back();
        for (const Player& p : rooms[r].players) {
            receivers.push_back(p.fd);
            for (const lobby::Endpoint& to : p.targets) {
                senders_of_room.back().push_back(senders.size());
                senders.push_back({});
                senders.back().fd = p.fd;
                senders.back().to = lobby::to_sockaddr(to);
            }
        }
    }
    // The sockets held by the ring, as the lobby holds its lanes'.
    if (ring->hold_files(static_cast<unsigned>(receivers.size())))
        for (int fd : receivers) ring->hold(fd);

    Result result;
    const std::size_t count = senders_of_room.size();
    const auto tick = std::chrono::nanoseconds(1'000'000'000 / o.rate);
    // Every socket once a tick: a slice of them each round (none for a thread without rooms).
    const std::size_t slice =
        receivers.empty() ? 0 : receivers.size() / static_cast<std::size_t>(tick / ROUND) + 1;
    std::size_t next_read = 0;
    const auto measure_from = start + WARM_UP;
    const auto end = measure_from + std::chrono::seconds(o.seconds);
    std::size_t next_room = 0;
    auto tick_start = start;
    std::vector<std::size_t> queued;
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        const bool measured = now >= measure_from;
        if (now - tick_start > 2 * tick) {
            result.skipped_ticks += static_cast<std::uint64_t>((now - tick_start) / tick) - 1;
            tick_start = now - tick;
        }
        // The rooms whose moment in this tick has come.
        auto due = [&] {
            return tick_start + tick * static_cast<long>(next_room) / static_cast<long>(count);
        };
        queued.clear();
        while (count > 0 && now >= due()) {
            for (std::size_t s : senders_of_room[next_room]) {
                Sender& d = senders[s];
                if (d.busy) continue; // its last send has not gone yet: the driver is behind
                d.busy = true;
                ring->queue_send(s, d.fd, d.message, d.payload, &d.to);
                queued.push_back(s);
                if (measured) ++result.sent;
            }
            if (++next_room == count) {
                next_room = 0;
                tick_start += tick;
            }
        }
        const std::int64_t sent = wall_ns();
        for (std::size_t s : queued) std::memcpy(senders[s].payload.data(), &sent, sizeof sent);
        const auto wait =
            std::chrono::duration_cast<std::chrono::microseconds>(now + ROUND - Clock::now());
        ring->submit(std::max<long>(1, wait.count()), NEVER_ENOUGH);
        for (std::size_t k = 0; k < slice; ++k) {
            take_in(receivers[next_read], result, measured_from_ns);
            next_read = (next_read + 1) % receivers.size();
        }
        ring->drain([&](const lobby::Completion& c) { senders[c.tag].busy = false; });
    }
    // What is still on its way arrives within a round or two of the relay.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int fd : receivers) take_in(fd, result, measured_from_ns);
    return result;
}

struct Run {
    Result result;
    double wall_seconds = 0;
    double cpu_seconds = 0; // the driver's, all threads
};

double own_cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

Run play(std::vector<Room>& rooms, const Options& o) {
    Run run;
    const double cpu_from = own_cpu_seconds();
    const auto start = Clock::now() + std::chrono::milliseconds(20); // every thread ready
    const std::int64_t measured_from_ns =
        wall_ns() +
        std::chrono::duration_cast<std::chrono::nanoseconds>(start + WARM_UP - Clock::now())
            .count();
    std::vector<Result> shares(static_cast<std::size_t>(o.threads));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < shares.size(); ++t)
        threads.emplace_back([&, t] {
            std::this_thread::sleep_until(start);
            shares[t] = play_share(rooms, o, t, start, measured_from_ns);
        });
    for (std::thread& t : threads) t.join();
    run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpu_seconds = own_cpu_seconds() - cpu_from;
    for (Result& share : shares) {
        run.result.sent += share.sent;
        run.result.skipped_ticks += share.skipped_ticks;
        run.result.unstamped += share.unstamped;
        run.result.delays_us.insert(run.result.delays_us.end(), share.delays_us.begin(),
                                    share.delays_us.end());
    }
    return run;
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

Figures report(const char* name, Run& run) {
    Result& r = run.result;
    const Figures f{percentile(r.delays_us, 0.5), percentile(r.delays_us, 0.99)};
    std::printf("%-8s sent %llu received %llu  median %u us  p99 %u us  ticks skipped %llu  "
                "driver %.0f%% of one core\n",
                name, static_cast<unsigned long long>(r.sent),
                static_cast<unsigned long long>(r.delays_us.size()), f.median, f.p99,
                static_cast<unsigned long long>(r.skipped_ticks),
                100.0 * run.cpu_seconds / run.wall_seconds);
    if (r.unstamped > 0)
        std::printf("         %llu receipts timed by the driver, the kernel gave no time\n",
                    static_cast<unsigned long long>(r.unstamped));
    return f;
}

// The lobby as its own process, as it runs in earnest, its standard output on a pipe.
struct LobbyProcess {
    pid_t pid = -1;
    int out = -1;
    std::string text; // what it printed

    // The next line it prints, within seconds; empty when it ends or says nothing.
    std::string line(int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (const auto end = text.find('\n'); end != std::string::npos) {
                std::string first = text.substr(0, end);
                text.erase(0, end + 1);
                return first;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd wait{out, POLLIN, 0};
            char buffer[512];
            ssize_t n = 0;
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
                (n = ::read(out, buffer, sizeof buffer)) <= 0)
                return {};
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
};

LobbyProcess start_lobby(const Options& o, lobby::Endpoint& at) {
    const std::string rooms = std::to_string(o.rooms);
    const std::string relays = std::to_string(o.rooms * (o.players - 1));
    std::vector<std::string> args = {o.lobby,    "--listen", "127.0.0.1:0", "--rooms", rooms,
                                     "--relays", relays,     "--io",        o.io};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) die("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    LobbyProcess lobby;
    const int failed =
        posix_spawn(&lobby.pid, o.lobby.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    lobby.out = pipe_ends[0];
    if (failed != 0) die("cannot start " + o.lobby + ": " + std::strerror(failed));
    const std::string ready = lobby.line(5);
    std::string error;
    if (ready.rfind("listening ", 0) != 0 || !lobby::resolve(ready.substr(10), 0, at, error))
        die(o.lobby + " did not start: " + ready);
    return lobby;
}

// The lobby's CPU time so far, user and system, from /proc.
double process_cpu_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The fields after the command's name (in brackets, which may hold spaces): utime and
    // stime are the 12th and 13th of them.
    std::istringstream rest(stat.substr(std::min(stat.size(), stat.rfind(')') + 1)));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && rest >> field; ++i)
        if (i >= 12) ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Stops the lobby and takes the count of datagrams it relayed from its last words.
std::uint64_t stop_lobby(LobbyProcess& lobby) {
    kill(lobby.pid, SIGTERM);
    std::uint64_t relayed = 0;
    for (std::string line; !(line = lobby.line(5)).empty();)
        if (const auto at = line.find(" relayed "); at != std::string::npos)
            relayed = std::strtoull(line.c_str() + at + 9, nullptr, 10);
    waitpid(lobby.pid, nullptr, 0);
    close(lobby.out);
    return relayed;
}

bool read_option(const std::string& name, const char* text, Options& o) {
    if (name == "--lobby") {
        o.lobby = text;
        return !o.lobby.empty();
    }
    if (name == "--io") {
        o.io = text;
        return o.io == "ring" || o.io == "poll";
    }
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
    else if (name == "--threads" && v <= 16)
        o.threads = static_cast<int>(v);
    else
        return false;
    return true;
}

// The lobby program beside this one.
std::string lobby_beside_me() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "tarvo-lobby";
    const std::string me(path, static_cast<std::size_t>(n));
    return me.substr(0, me.rfind('/') + 1) + "tarvo-lobby";
}

// Every player is a socket, and so is every relay of the lobby.
void raise_descriptor_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2)
        if (i + 1 >= argc || !read_option(argv[i], argv[i + 1], o))
            die(std::string("bad option ") + argv[i] +
                " (--rooms 1-2000, --players 2-4, --rate 1-1000, --seconds 1-600, --threads "
                "1-16, --lobby PROGRAM, --io ring|poll)");
    if (o.lobby.empty()) o.lobby = lobby_beside_me();
    raise_descriptor_limit();
    std::string why;
    if (!lobby::Ring::open(8, why)) die(why);
    std::printf("rooms %d x %d players, %d inputs per second each, %d s measured, %d driver "
                "threads\n",
                o.rooms, o.players, o.rate, o.seconds, o.threads);
    std::fflush(stdout);

    std::vector<Room> rooms = open_rooms(o);
    aim_direct(rooms);
    Run direct = play(rooms, o);
    close_rooms(rooms);

    lobby::Endpoint lobby_at;
    LobbyProcess lobby = start_lobby(o, lobby_at);
    rooms = open_rooms(o);
    aim_relayed(rooms, lobby_at, o.players);
    // The lobby's time over the whole play, warm-up included, against all it relayed.
    const double cpu_from = process_cpu_seconds(lobby.pid);
    Run relayed = play(rooms, o);
    const double cpu = process_cpu_seconds(lobby.pid) - cpu_from;
    const std::uint64_t forwarded = stop_lobby(lobby);
    close_rooms(rooms);

    const Figures d = report("direct", direct);
    const Figures r = report("relayed", relayed);
    std::printf("added    median %d us  p99 %d us\n",
                static_cast<int>(r.median) - static_cast<int>(d.median),
                static_cast<int>(r.p99) - static_cast<int>(d.p99));
    std::printf("lobby    %.0f%% of one core, %.2f us a datagram (%llu relayed)\n",
                100.0 * cpu / relayed.wall_seconds,
                forwarded ? 1e6 * cpu / static_cast<double>(forwarded) : 0.0,
                static_cast<unsigned long long>(forwarded));
    return 0;
}
