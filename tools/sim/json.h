// A small JSON writer for the simulator's one-line dumps.
#pragma once

#include <string>

class Json {
  public:
    Json& begin_object();
    Json& end_object();
    Json& begin_array();
    Json& end_array();
    Json& key(const char* name);
    Json& value(long long v);
    Json& value(int v) { return value(static_cast<long long>(v)); }
    Json& value(bool v);
    Json& value(const char* v);
    Json& value(const std::string& v) { return value(v.c_str()); }
    Json& null();
    // Writes a key and then its value; the value overload is picked from T, so an int goes through
    // value(int) and is widened to long long.
    template <typename T> Json& field(const char* name, const T& v) { return key(name).value(v); }
    const std::string& str() const { return out_; }

  private:
    void separate();
    std::string out_;
    // Set after a finished value or closed bracket, so the next token is preceded by a comma.
    bool need_comma_ = false;
};
