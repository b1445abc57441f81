/*
 * Builds JSON text in one string by appending tokens in call order. Each value and each closing
 * bracket sets need_comma_, and separate() turns it into a comma before the next key, value or
 * opening bracket. Callers keep the nesting and the key/value pairing themselves: nothing checks
 * that brackets match or that a key is followed by a value.
 */
#include "tools/sim/json.h"

#include <cstdio>

void Json::separate() {
    if (need_comma_) out_ += ',';
    need_comma_ = false;
}

Json& Json::begin_object() {
    separate();
    out_ += '{';
    return *this;
}

Json& Json::end_object() {
    out_ += '}';
    need_comma_ = true;
    return *this;
}

Json& Json::begin_array() {
    separate();
    out_ += '[';
    return *this;
}

Json& Json::end_array() {
    out_ += ']';
    need_comma_ = true;
    return *this;
}

Json& Json::key(const char* name) {
    separate();
    value(name);
    out_ += ':';
    // A key leaves need_comma_ cleared so the value after the colon gets no comma; the value(name)
    // call above had set it.
    need_comma_ = false;
    return *this;
}

Json& Json::value(long long v) {
    separate();
    out_ += std::to_string(v);
    need_comma_ = true;
    return *this;
}

Json& Json::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
    need_comma_ = true;
    return *this;
}

Json& Json::null() {
    separate();
    out_ += "null";
    need_comma_ = true;
    return *this;
}

Json& Json::value(const char* v) {
    separate();
    out_ += '"';
    for (const char* p = v; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out_ += esc;
        } else {
            out_ += static_cast<char>(c);
        }
    }
    out_ += '"';
    need_comma_ = true;
    return *this;
}
