// The address of a host as written on a command line.
#pragma once

#include <string>

struct HostPort {
    std::string host;
    int port = 0; // 0: the text names no port
};

// A port from 1 to 65535, digits only.
bool read_port(const std::string& text, int& port);
// HOST, HOST:PORT, [IPV6], [IPV6]:PORT, or an IPv6 address alone (which has colons of its own,
// so a port after it needs the brackets). False when the text is none of these.
bool split_host_port(const std::string& text, HostPort& out);
