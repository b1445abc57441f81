/*
 * Converts between the host-order Endpoint and the kernel's sockaddr_in, resolves text addresses,
 * and wraps non-blocking IPv4 UDP sockets for single and batched traffic. Byte order is flipped
 * only in to_sockaddr and from_sockaddr, which every other function goes through. For relaying,
 * receive_batch fills a Batch with up to 32 datagrams in one recvmmsg, and send_batch then sends
 * chosen ones of them, by index, to new targets in one sendmmsg.
 */
#include "net/lobby/udp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace lobby {

sockaddr_in to_sockaddr(const Endpoint& e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(e.ip);
    a.sin_port = htons(e.port);
    return a;
}

Endpoint from_sockaddr(const sockaddr_in& a) {
    return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

bool parse_ip(const std::string& text, std::uint32_t& ip) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    ip = ntohl(a.s_addr);
    return true;
}

bool resolve(const std::string& text, std::uint16_t default_port, Endpoint& out,
             std::string& error) {
    std::string host = text;
    out.port = default_port;
    if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        const std::string port = text.substr(colon + 1);
        char* end = nullptr;
        const long value = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || *end != '\0' || value < 1 || value > 65535) {
            error = "not a port: " + port;
            return false;
        }
        out.port = static_cast<std::uint16_t>(value);
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // An empty host, as in ":7000", fails before any lookup; otherwise only the first IPv4 result
    // is kept.
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
        error = "cannot find the address of " + (host.empty() ? text : host);
        return false;
    }
    out.ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

int open_udp(const Endpoint& bind_to, std::string& error, UdpUse use) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in a = to_sockaddr(bind_to);
    const int on = 1;
    const int option = use == UdpUse::Shared ? SO_REUSEADDR : SO_BROADCAST;
    // Options go on before bind, which is where SO_REUSEADDR must already be set for the port to
    // be shared.
    if (fd >= 0 && use != UdpUse::Plain) setsockopt(fd, SOL_SOCKET, option, &on, sizeof on);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // The message is built before close so that errno still holds the failure of socket or
        // bind.
        error = "cannot open UDP " + to_string(bind_to) + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

Endpoint local_endpoint(int fd) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    return from_sockaddr(a);
}

int receive(int fd, std::uint8_t* buffer, Endpoint& from) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    // MSG_TRUNC makes recvfrom return the datagram's full length even when only MAX_DATAGRAM bytes
    // fit. A 3000-byte datagram therefore returns 3000 and maps to RECEIVE_TOO_LARGE. Any error,
    // including EAGAIN on an empty socket, reads as RECEIVE_EMPTY.
    const ssize_t n =
        recvfrom(fd, buffer, MAX_DATAGRAM, MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &size);
    if (n < 0) return RECEIVE_EMPTY;
    from = from_sockaddr(a);
    return n > static_cast<ssize_t>(MAX_DATAGRAM) ? RECEIVE_TOO_LARGE : static_cast<int>(n);
}

bool send_bytes(int fd, const Endpoint& to, std::span<const std::uint8_t> bytes) {
    const sockaddr_in a = to_sockaddr(to);
    return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a),
                  sizeof a) == static_cast<ssize_t>(bytes.size());
}

bool send_message(int fd, const Endpoint& to, const Message& message) {
    const std::vector<std::uint8_t> bytes = encode(message);
    // An empty encoding counts as a failure and nothing is sent.
    return !bytes.empty() && send_bytes(fd, to, bytes);
}

void receive_batch(int fd, Batch& batch) {
    std::array<mmsghdr, Batch::SIZE> headers{};
    std::array<iovec, Batch::SIZE> parts{};
    std::array<sockaddr_in, Batch::SIZE> senders{};
    for (int i = 0; i < Batch::SIZE; ++i) {
        const auto k = static_cast<std::size_t>(i);
        parts[k] = {batch.data[k].data(), MAX_DATAGRAM};
        headers[k].msg_hdr.msg_iov = &parts[k];
        headers[k].msg_hdr.msg_iovlen = 1;
        headers[k].msg_hdr.msg_name = &senders[k];
        headers[k].msg_hdr.msg_namelen = sizeof senders[k];
    }
    // A failed call, such as one made when nothing is waiting under MSG_DONTWAIT, returns -1,
    // which max turns into an empty batch.
    batch.count = std::max(0, recvmmsg(fd, headers.data(), Batch::SIZE, MSG_DONTWAIT, nullptr));
    for (int i = 0; i < batch.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Here MSG_TRUNC in msg_flags marks a datagram cut to MAX_DATAGRAM bytes; its bytes stay
        // in data, but its size reads RECEIVE_TOO_LARGE.
        const bool cut = headers[k].msg_hdr.msg_flags & MSG_TRUNC;
        batch.size[k] = cut ? RECEIVE_TOO_LARGE : static_cast<int>(headers[k].msg_len);
        batch.from[k] = from_sockaddr(senders[k]);
    }
}

void send_batch(int fd, const Batch& batch, std::span<const Forward> forwards) {
    std::array<mmsghdr, Batch::SIZE> headers{};
    std::array<iovec, Batch::SIZE> parts{};
    std::array<sockaddr_in, Batch::SIZE> targets{};
    // Forwards beyond Batch::SIZE are not sent. Each forward must name an index below batch.count
    // whose size is not RECEIVE_TOO_LARGE, because that size becomes the iovec length.
    const std::size_t count = std::min<std::size_t>(forwards.size(), Batch::SIZE);
    for (std::size_t k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(forwards[k].datagram);
        parts[k] = {const_cast<std::uint8_t*>(batch.data[i].data()),
                    static_cast<std::size_t>(batch.size[i])};
        targets[k] = to_sockaddr(forwards[k].to);
        headers[k].msg_hdr.msg_iov = &parts[k];
        headers[k].msg_hdr.msg_iovlen = 1;
        headers[k].msg_hdr.msg_name = &targets[k];
        headers[k].msg_hdr.msg_namelen = sizeof targets[k];
    }
    if (count > 0) sendmmsg(fd, headers.data(), static_cast<unsigned>(count), 0);
}

} // namespace lobby
