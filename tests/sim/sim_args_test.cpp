/*
 * Tests the simulator's two parsers and its script cursor. parse_script turns script text into
 * ScriptLine records, each a frame or frame range with a key, a pad and its value, or text.
 * parse_sim_args fills SimArgs from an argv array. Both return false and set their error string on
 * bad input. ScriptCursor reports the lines held at a given frame, and its answer is checked
 * against a plain scan of the whole script.
 */
#include "tools/sim/sim_args.h"

#include <gtest/gtest.h>

#include <algorithm>

// Whole-line comments, blank lines and trailing "#" comments give no ScriptLine, so five input
// lines yield three. A single frame sets both from and to, and a pad line leaves text empty.
TEST(SimScript, ParsesKeysPadsRangesAndComments) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(parse_script(
        "# walk right\n10-20 key 205\n30 pad 2 0x10  # bomb\n\n40 text 10.0.0.7:9\n", lines, error))
        << error;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, 10);
    EXPECT_EQ(lines[0].to, 20);
    EXPECT_FALSE(lines[0].pad);
    EXPECT_EQ(lines[0].value, 205);
    EXPECT_EQ(lines[1].from, 30);
    EXPECT_EQ(lines[1].to, 30);
    EXPECT_TRUE(lines[1].pad);
    EXPECT_EQ(lines[1].pad_number, 2);
    EXPECT_EQ(lines[1].value, 0x10);
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].from, 40);
    EXPECT_EQ(lines[2].text, "10.0.0.7:9");
}

TEST(SimScript, RejectsMalformedLinesNamingTheLine) {
    // Each string breaks one rule: a frame that is not a number, a range running backwards, frame
    // 0, scan code 256, pad 5, an unknown kind, a trailing word, no kind, text missing, text over
    // a range, text with a space, and text with a control byte.
    const char* bad[] = {"x key 1",   "5-3 key 1",  "0 key 1",    "1 key 256",
                         "1 pad 5 1", "1 mouse 3",  "1 key 44 9", "1-2",
                         "1 text",    "1-3 text a", "1 text a b", "1 text \x01"};
    for (const char* text : bad) {
        std::vector<ScriptLine> lines;
        std::string error;
        EXPECT_FALSE(parse_script(std::string("# ok\n") + text, lines, error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(SimArgs, ParsesEveryOptionAndRejectsBadOnes) {
    const char* good[] = {
        "tarvo-sim", "--seed",    "7",       "--frames", "300",     "--dump-at",      "1,300",
        "--shot",    "300:a.png", "--start", "battle",   "--slots", "MAN,COM,OFF,OFF"};
    SimArgs args;
    std::string error;
    // argc of 13 includes the program name. The const_cast is needed because parse_sim_args takes
    // char** while the literals are const.
    ASSERT_TRUE(parse_sim_args(13, const_cast<char**>(good), args, error)) << error;
    EXPECT_EQ(args.seed, 7u);
    EXPECT_EQ(args.frames, 300);
    EXPECT_EQ(args.dump_at, (std::vector<int>{1, 300}));
    ASSERT_EQ(args.shots.size(), 1u);
    EXPECT_EQ(args.shots[0].path, "a.png");
    EXPECT_EQ(args.start, "battle");
    EXPECT_EQ(args.slots[1], "COM");
    // Bare "battle" and "ending" are accepted, while "ending:1" is refused below.
    for (const char* start : {"battle", "ending"}) {
        const char* argv[] = {"tarvo-sim", "--start", start};
        SimArgs a;
        ASSERT_TRUE(parse_sim_args(3, const_cast<char**>(argv), a, error)) << error;
        EXPECT_EQ(a.start, start);
    }
    // --port is accepted only with --net-menus, and a port of 70000 is refused with it.
    const char* menus[] = {"tarvo-sim", "--net-menus", "300", "--port", "5000"};
    SimArgs through_menus;
    ASSERT_TRUE(parse_sim_args(5, const_cast<char**>(menus), through_menus, error)) << error;
    EXPECT_EQ(through_menus.net_menus, 300);
    EXPECT_EQ(through_menus.menu_port, 5000);

    // Every case must fail with a non-empty message, and argv[1] names the case in the failure
    // output. Some options are refused alone or in certain pairings: --room, --lobby, --port, and
    // --net-menus with --host or --start.
    const std::vector<std::vector<const char*>> bad = {
        {"tarvo-sim", "--frames", "ten"},
        {"tarvo-sim", "--dump-at", "0"},
        {"tarvo-sim", "--shot", "x.png"},
        {"tarvo-sim", "--start", "story:9:1"},
        {"tarvo-sim", "--start", "ending:1"},
        {"tarvo-sim", "--slots", "MAN,COM"},
        {"tarvo-sim", "--bogus"},
        {"tarvo-sim", "--seed"},
        {"tarvo-sim", "--room", "ABCDEF"},
        {"tarvo-sim", "--lobby", "lobby.example"},
        {"tarvo-sim", "--host", "5000", "--relay"},
        {"tarvo-sim", "--join", "a:1", "--room", "ABCDEF", "--lobby", "l"},
        {"tarvo-sim", "--discover", "--seed", "1"},
        {"tarvo-sim", "--port", "5000"},
        {"tarvo-sim", "--net-menus", "0"},
        {"tarvo-sim", "--net-menus", "300", "--host", "5000"},
        {"tarvo-sim", "--net-menus", "300", "--start", "battle"},
        {"tarvo-sim", "--net-menus", "300", "--port", "70000"}};
    for (const auto& argv : bad) {
        SimArgs a;
        std::string e;
        EXPECT_FALSE(
            parse_sim_args(static_cast<int>(argv.size()), const_cast<char**>(argv.data()), a, e))
            << argv[1];
        EXPECT_FALSE(e.empty());
    }
}

TEST(SimArgs, ReadsNumbersToTheEdgeOfTheirRanges) {
    // The seed reaches 2^64 - 1, the largest unsigned 64-bit value. --dump-every reads hex, so
    // 0x10 becomes 16, and story:1:7 sets start_stage to 7.
    const char* argv[] = {"tarvo-sim", "--seed",    "18446744073709551615",
                          "--frames",  "100000000", "--dump-every",
                          "0x10",      "--start",   "story:1:7"};
    SimArgs args;
    std::string error;
    ASSERT_TRUE(parse_sim_args(9, const_cast<char**>(argv), args, error)) << error;
    EXPECT_EQ(args.seed, 18446744073709551615u);
    EXPECT_EQ(args.frames, 100000000);
    EXPECT_EQ(args.dump_every, 16);
    EXPECT_EQ(args.start_stage, 7);

    std::vector<ScriptLine> lines;
    // Script numbers also read hex, so 0x2C is scan code 44. A pad value reaches 2147483647, the
    // largest 32-bit int.
    ASSERT_TRUE(parse_script("1-100000000 key 0x2C\n5 pad 4 2147483647\n", lines, error)) << error;
    EXPECT_EQ(lines[0].to, 100000000);
    EXPECT_EQ(lines[0].value, 44);
    EXPECT_EQ(lines[1].value, 2147483647);
}

// The cursor must hold exactly the lines a pass over the whole script would find.
TEST(SimScript, CursorHoldsWhatAFullPassFinds) {
    std::vector<ScriptLine> script;
    // A fixed linear congruential generator makes the script the same on every run. next(n) drops
    // the low 8 bits, which cycle fastest, before taking the value modulo n.
    unsigned state = 12345;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < 300; ++i) {
        ScriptLine s;
        s.from = 1 + next(400);
        // About one line in four holds for up to 299 extra frames and the rest for up to 2, so
        // short and long holds overlap. Since from is at most 400, to stays below 700, and frames
        // up to 800 also cover the stretch where nothing is held.
        s.to = s.from + (next(4) == 0 ? next(300) : next(3));
        s.pad = next(2) == 1;
        // value carries the line's index, so both results can be compared as sorted value lists
        // whatever order the cursor returns.
        s.value = i;
        script.push_back(s);
    }
    ScriptCursor cursor(script);
    auto values = [](const std::vector<ScriptLine>& lines) {
        std::vector<int> v;
        for (const ScriptLine& s : lines) v.push_back(s.value);
        std::sort(v.begin(), v.end());
        return v;
    };
    // Frames are asked in rising order, one at a time, and the expected set is found by checking
    // every line against the frame.
    for (int frame = 1; frame <= 800; ++frame) {
        std::vector<ScriptLine> expected;
        for (const ScriptLine& s : script)
            if (frame >= s.from && frame <= s.to) expected.push_back(s);
        ASSERT_EQ(values(cursor.held_at(frame)), values(expected)) << "frame " << frame;
    }
}
