// Plain non-blocking IPv4 UDP sockets for the lobby, the discovery and the load tool.
#pragma once

#include "net/lobby/lobby_wire.h"

#include <array>
#include <netinet/in.h>
#include <span>
#include <string>

namespace lobby {

// Larger datagrams than this are dropped: nothing we send comes near it.
constexpr std::size_t MAX_DATAGRAM = 2048;
constexpr int RECEIVE_EMPTY = -1;     // nothing waiting
constexpr int RECEIVE_TOO_LARGE = -2; // a datagram was dropped for its size

// Reads a dotted IPv4 address into host byte order.
bool parse_ip(const std::string& text, std::uint32_t& ip);
// Resolves "HOST" or "HOST:PORT" (IPv4), default_port when none is given.
bool resolve(const std::string& text, std::uint16_t default_port, Endpoint& out,
             std::string& error);
// A non-blocking socket bound to the endpoint; -1 with a one-line reason in error. A shared
// socket lets other programs bind the same port (each of them hears the broadcasts), and a
// broadcasting one may send to broadcast addresses.
enum class UdpUse { Plain, Shared, Broadcasting };
int open_udp(const Endpoint& bind_to, std::string& error, UdpUse use = UdpUse::Plain);
Endpoint local_endpoint(int fd);
sockaddr_in to_sockaddr(const Endpoint& e);
Endpoint from_sockaddr(const sockaddr_in& a);
// One datagram into buffer (MAX_DATAGRAM bytes): its size, RECEIVE_EMPTY or RECEIVE_TOO_LARGE.
int receive(int fd, std::uint8_t* buffer, Endpoint& from);
bool send_bytes(int fd, const Endpoint& to, std::span<const std::uint8_t> bytes);

// The datagrams waiting on a socket, taken with one call: a relay forwards them with one more.
struct Batch {
    static constexpr int SIZE = 32;
    std::array<std::array<std::uint8_t, MAX_DATAGRAM>, SIZE> data;
    std::array<int, SIZE> size{}; // or RECEIVE_TOO_LARGE
    std::array<Endpoint, SIZE> from{};
    int count = 0;
};
struct Forward {
    int datagram = 0; // its index in the batch
    Endpoint to;
};
void receive_batch(int fd, Batch& batch);
void send_batch(int fd, const Batch& batch, std::span<const Forward> forwards);
bool send_message(int fd, const Endpoint& to, const Message& message);

} // namespace lobby
