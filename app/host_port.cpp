/*
 * Splits a command-line address into a host and an optional port. Brackets must hold a colon, a
 * single colon separates host from port, and text with two or more colons and no brackets is taken
 * whole as the host.
 */
#include "app/host_port.h"

#include <charconv>

bool read_port(const std::string& text, int& port) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be digits, so "80x", "0" and "70000" are refused.
    if (ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > 65535) return false;
    port = n;
    return true;
}

bool split_host_port(const std::string& text, HostPort& out) {
    out = {};
    std::string rest;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string::npos) return false;
        out.host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (out.host.find(':') == std::string::npos) return false; // brackets hold IPv6 only
    } else if (const auto colon = text.find(':');
               colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        out.host = text.substr(0, colon);
        // rest keeps its colon, so "host:" hands read_port empty text, which fails.
        rest = text.substr(colon);
    } else {
        out.host = text;
    }
    if (out.host.empty() || out.host.find_first_of("[] ") != std::string::npos) return false;
    return rest.empty() || (rest.starts_with(':') && read_port(rest.substr(1), out.port));
}
