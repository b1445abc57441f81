/*
 * Checks parse_command_line against a table of argument lists, each either parsed into an expected
 * CommandLine or refused with a message fragment. It then tests parse_options and usage_text on a
 * small table of its own, the usage of the real option_table, and the forms of --join addresses.
 * Expected results are built with with(), which starts from a default CommandLine and applies one
 * setter, and are compared field by field through same().
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: ok decides whether want or error is checked.
struct Case {
    std::vector<std::string> args;
    bool ok;
    CommandLine want;  // when ok
    std::string error; // part of the message otherwise
};

// Compares the ten fields the table sets; join_host and port are checked in JoinAddresses instead.
bool same(const CommandLine& a, const CommandLine& b) {
    return a.help == b.help && a.version == b.version && a.reset_settings == b.reset_settings &&
           a.fullscreen == b.fullscreen && a.scale == b.scale && a.data_dir == b.data_dir &&
           a.host == b.host && a.lobby == b.lobby && a.room == b.room && a.relay == b.relay;
}

// Builds the expected result from a default CommandLine and one setter; the captureless lambdas in
// the table convert to this function pointer.
CommandLine with(void (*set)(CommandLine&)) {
    CommandLine c;
    set(c);
    return c;
}

} // namespace

TEST(CommandLine, OptionsFromTheTable) {
    const Case cases[] = {
        {{}, true, {}, ""},
        {{"--help"}, true, with([](CommandLine& c) { c.help = true; }), ""},
        {{"--version"}, true, with([](CommandLine& c) { c.version = true; }), ""},
        {{"--reset-settings"}, true, with([](CommandLine& c) { c.reset_settings = true; }), ""},
        {{"--fullscreen"}, true, with([](CommandLine& c) { c.fullscreen = true; }), ""},
        {{"--windowed"}, true, with([](CommandLine& c) { c.fullscreen = false; }), ""},
        // The last of two opposite choices wins.
        {{"--windowed", "--fullscreen"},
         true,
         with([](CommandLine& c) { c.fullscreen = true; }),
         ""},
        {{"--scale", "3"}, true, with([](CommandLine& c) { c.scale = 3; }), ""},
        {{"--scale=16"}, true, with([](CommandLine& c) { c.scale = 16; }), ""},
        {{"--data", "/opt/x y"}, true, with([](CommandLine& c) { c.data_dir = "/opt/x y"; }), ""},
        {{"--data=rel/dir", "--scale", "1", "--windowed"},
         true,
         with([](CommandLine& c) {
             // The = form and the separate-value form may be mixed in one argument list.
             c.data_dir = "rel/dir";
             c.scale = 1;
             c.fullscreen = false;
         }),
         ""},
        {{"--scale"}, false, {}, "--scale needs a value N"},
        {{"--scale", "0"}, false, {}, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "17"}, false, {}, "from 1 to 16"},
        {{"--scale", "2x"}, false, {}, "from 1 to 16"},
        {{"--scale", "-1"}, false, {}, "from 1 to 16"},
        {{"--scale="}, false, {}, "from 1 to 16"},
        {{"--data"}, false, {}, "--data needs a value DIR"},
        {{"--data="}, false, {}, "--data takes a folder"},
        {{"--help=yes"}, false, {}, "--help takes no value"},
        {{"--bogus"}, false, {}, "unknown option --bogus"},
        {{"-h"}, false, {}, "unknown option -h"},
        {{"--"}, false, {}, "unknown option --"},
        {{"stray"}, false, {}, "unknown option stray"},
        {{"--fullscreen", "--full"}, false, {}, "unknown option --full"},
        {{"--lobby", "lobby.example:27963", "--room", "kxqmta", "--relay"},
         true,
         with([](CommandLine& c) {
             // --relay is accepted here because --room is given; the row with --host and --relay
             // is refused with "--relay needs --room".
             c.lobby = "lobby.example:27963";
             c.room = "kxqmta";
             c.relay = true;
         }),
         ""},
        {{"--host", "--lobby=lobby.example"},
         true,
         with([](CommandLine& c) {
             // --host with --lobby in the = form; --lobby alone is refused, so it needs --host or
             // --room beside it.
             c.host = true;
             c.lobby = "lobby.example";
         }),
         ""},
        {{"--room", "KXQMTA"}, false, {}, "--room needs --lobby"},
        {{"--lobby", "lobby.example"}, false, {}, "--lobby goes with --host or --room"},
        {{"--host", "--relay"}, false, {}, "--relay needs --room"},
        {{"--lobby="}, false, {}, "--lobby takes HOST"},
        {{"--host", "--room", "KXQMTA", "--lobby", "l"}, false, {}, "cannot go together"},
        {{"--join", "h", "--room", "KXQMTA", "--lobby", "l"}, false, {}, "cannot go together"},
    };
    // joined spells out the argument list in each failure message.
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        CommandLine got;
        std::string error;
        EXPECT_EQ(parse_command_line(c.args, got, error), c.ok) << joined << error;
        // On failure got is not checked, only that error contains the expected fragment.
        if (c.ok)
            EXPECT_TRUE(same(got, c.want)) << joined;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << joined << "-> " << error;
    }
}

// A row whose value may be left out takes the next argument only when it is no option.
TEST(CommandLine, OptionalValueRows) {
    // A two-row table of its own, so parse_options is tested apart from option_table; the
    // callbacks record what they saw in data_dir and help.
    constexpr OptionRow rows[] = {
        {"--port", OptionValue::Optional, "PORT", "a port",
         [](CommandLine& o, const std::string& v, std::string&) {
             // An empty v stands for a value left out, which this row turns into "default".
             o.data_dir = v.empty() ? "default" : v;
             return true;
         }},
        {"--flag", OptionValue::None, "", "a flag",
         [](CommandLine& o, const std::string&, std::string&) {
             o.help = true;
             return true;
         }},
    };
    struct Optional {
        std::vector<std::string> args;
        std::string value;
        bool flag;
    };
    // In the last case --port gets no value and --flag is still parsed as its own option.
    const Optional cases[] = {
        {{"--port"}, "default", false},
        {{"--port", "7000"}, "7000", false},
        {{"--port=7001"}, "7001", false},
        {{"--port", "--flag"}, "default", true},
    };
    for (const Optional& c : cases) {
        CommandLine got;
        std::string error;
        // ASSERT stops the test at the first refusal and prints the error.
        ASSERT_TRUE(parse_options(rows, c.args, got, error)) << error;
        EXPECT_EQ(got.data_dir, c.value) << c.args.size();
        EXPECT_EQ(got.help, c.flag);
    }
    // An optional value is shown in brackets after the option name.
    EXPECT_NE(usage_text(rows).find("  --port [PORT]"), std::string::npos);
}

TEST(CommandLine, UsageNamesEveryOptionOnItsOwnLine) {
    const std::string usage = usage_text(option_table());
    // The leading newline and trailing space make each entry match a whole option at the start of
    // its own line, followed by its value name if it has one.
    for (const char* line :
         {"\n  --help ", "\n  --version ", "\n  --fullscreen ", "\n  --windowed ", "\n  --scale N ",
          "\n  --data DIR ", "\n  --reset-settings "})
        EXPECT_NE(usage.find(line), std::string::npos) << line;
}

// An IPv6 address has colons of its own: alone it names no port, and with a port it takes
// brackets; whatever is neither is refused rather than misread.
TEST(CommandLine, JoinAddresses) {
    struct JoinCase {
        const char* value;
        const char* host; // null: refused
        int port;         // 0: none given
    };
    const JoinCase cases[] = {
        {"example.org", "example.org", 0},
        {"192.168.1.5:4000", "192.168.1.5", 4000},
        {"::1", "::1", 0},
        {"[::1]:27960", "::1", 27960},
        {"[fe80::1]", "fe80::1", 0},
        {"2001:db8::7", "2001:db8::7", 0},
        {"host:0", nullptr, 0},
        {"host:65536", nullptr, 0},
        {"host:", nullptr, 0},
        {":4000", nullptr, 0},
        {"[::1]:", nullptr, 0},
        {"[::1", nullptr, 0},
        {"[]:4000", nullptr, 0},
        {"[host]:4000", nullptr, 0},
        {"[::1]x", nullptr, 0},
    };
    for (const JoinCase& c : cases) {
        CommandLine got;
        std::string error;
        // --join is parsed through the full command line, so a refused value surfaces as an error
        // of that command line.
        const bool ok = parse_command_line({"--join", c.value}, got, error);
        EXPECT_EQ(ok, c.host != nullptr) << c.value << ": " << error;
        if (!ok) {
            // Every refusal names --join, whichever part of the address is wrong.
            EXPECT_NE(error.find("--join takes"), std::string::npos) << c.value;
            continue;
        }
        EXPECT_EQ(got.join_host, c.host) << c.value;
        // port stays 0 when the address gives none, as with example.org or [fe80::1].
        EXPECT_EQ(got.port, c.port) << c.value;
    }
}
