#include "tools/sim/sim_args.h"

#include <gtest/gtest.h>

TEST(SimScript, ParsesKeysPadsRangesAndComments) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(
        parse_script("# walk right\n10-20 key 205\n30 pad 2 0x10  # bomb\n\n", lines, error))
        << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, 10);
    EXPECT_EQ(lines[0].to, 20);
    EXPECT_FALSE(lines[0].pad);
    EXPECT_EQ(lines[0].value, 205);
    EXPECT_EQ(lines[1].from, 30);
    EXPECT_EQ(lines[1].to, 30);
    EXPECT_TRUE(lines[1].pad);
    EXPECT_EQ(lines[1].pad_number, 2);
    EXPECT_EQ(lines[1].value, 0x10);
}

TEST(SimScript, RejectsMalformedLinesNamingTheLine) {
    const char* bad[] = {"x key 1",   "5-3 key 1", "0 key 1",    "1 key 256",
                         "1 pad 5 1", "1 mouse 3", "1 key 44 9", "1-2"};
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
    ASSERT_TRUE(parse_sim_args(13, const_cast<char**>(good), args, error)) << error;
    EXPECT_EQ(args.seed, 7u);
    EXPECT_EQ(args.frames, 300);
    EXPECT_EQ(args.dump_at, (std::vector<int>{1, 300}));
    ASSERT_EQ(args.shots.size(), 1u);
    EXPECT_EQ(args.shots[0].path, "a.png");
    EXPECT_EQ(args.start, "battle");
    EXPECT_EQ(args.slots[1], "COM");
    for (const char* start : {"battle", "ending"}) {
        const char* argv[] = {"tarvo-sim", "--start", start};
        SimArgs a;
        ASSERT_TRUE(parse_sim_args(3, const_cast<char**>(argv), a, error)) << error;
        EXPECT_EQ(a.start, start);
    }

    const std::vector<std::vector<const char*>> bad = {{"tarvo-sim", "--frames", "ten"},
                                                       {"tarvo-sim", "--dump-at", "0"},
                                                       {"tarvo-sim", "--shot", "x.png"},
                                                       {"tarvo-sim", "--start", "story:9:1"},
                                                       {"tarvo-sim", "--start", "ending:1"},
                                                       {"tarvo-sim", "--slots", "MAN,COM"},
                                                       {"tarvo-sim", "--bogus"},
                                                       {"tarvo-sim", "--seed"}};
    for (const auto& argv : bad) {
        SimArgs a;
        std::string e;
        EXPECT_FALSE(
            parse_sim_args(static_cast<int>(argv.size()), const_cast<char**>(argv.data()), a, e))
            << argv[1];
        EXPECT_FALSE(e.empty());
    }
}
