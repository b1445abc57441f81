#include "net/lobby/lobby_server.h"
#include "net/lobby/lobby_wire.h"

#include <gtest/gtest.h>

#include <set>

using namespace lobby;

namespace {

std::vector<Message> samples() {
    return {Register{"", 4, "0.2"},
            Register{"ABCDEF", 2, "0.2-dirty"},
            Room{"XYZWVU"},
            Join{"HJKMNP", "0.2"},
            Peer{{0xc0000201, 40000}, 51234},
            Refused{LobbyRefusal::GameVersion},
            Punch{"QRSTUV", true},
            Query{},
            Answer{"den", 3, 4, 27960, "0.2"}};
}

std::vector<std::uint8_t> bytes_of(const Message& m) {
    return encode(m);
}

} // namespace

TEST(LobbyWire, EveryMessageComesBackAsItWent) {
    for (const Message& m : samples()) {
        const std::vector<std::uint8_t> bytes = encode(m);
        ASSERT_FALSE(bytes.empty()) << m.index();
        const std::optional<Message> back = decode(bytes);
        ASSERT_TRUE(back) << m.index();
        EXPECT_EQ(encode(*back), bytes) << m.index();
    }
    // A query is as long as an answer, so a forged sender gains nothing by it.
    EXPECT_GE(encode(Query{}).size(), encode(Answer{"name", 1, 2, 1, "v"}).size());
}

TEST(LobbyWire, RefusesWhatNoPeerMaySend) {
    const std::vector<std::uint8_t> join = bytes_of(Join{"ABCDEF", "0.2"});
    const auto changed = [&join](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = join;
        b.at(at) = value;
        return b;
    };
    std::vector<std::uint8_t> longer = join;
    longer.push_back(0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"empty", {}},
        {"header only", {join.begin(), join.begin() + 8}},
        {"cut short", {join.begin(), join.end() - 1}},
        {"one byte more", longer},
        {"other magic", changed(0, 'X')},
        {"other wire version", changed(4, 9)},
        {"unknown type", changed(6, 99)},
        {"type zero", changed(6, 0)},
        {"header's zero byte set", changed(7, 1)},
        {"look-alike letter in the code", changed(8, 'O')},
        {"lower-case code", changed(8, 'a')},
        {"text after its end", changed(8 + CODE_LETTERS + 5, 'x')},
        {"control character in text", changed(8 + CODE_LETTERS, '\n')},
        {"register for five players",
         [] {
             std::vector<std::uint8_t> b = bytes_of(Register{"", 4, "v"});
             b.at(8 + CODE_LETTERS) = 5;
             return b;
         }()},
        {"refusal of no known reason",
         [] {
             std::vector<std::uint8_t> b = bytes_of(Refused{LobbyRefusal::NoRoom});
             b.at(8) = LOBBY_REFUSAL_LAST + 1;
             return b;
         }()},
        {"query with a non-zero pad",
         [] {
             std::vector<std::uint8_t> b = bytes_of(Query{});
             b.back() = 1;
             return b;
         }()},
    };
    for (const auto& b : bad) EXPECT_FALSE(decode(b.bytes)) << b.what;

    // Nothing out of range is ever written.
    EXPECT_TRUE(encode(Register{"ABC", 4, "v"}).empty());
    EXPECT_TRUE(encode(Register{"", 1, "v"}).empty());
    EXPECT_TRUE(encode(Join{"ABCDEF", std::string(TEXT_BYTES + 1, 'v')}).empty());
    EXPECT_TRUE(encode(Query{"x"}).empty());
}

TEST(LobbyWire, CodesAreSixFairLettersWithoutLookAlikes) {
    std::set<std::string> codes;
    std::set<char> letters;
    for (int i = 0; i < 200; ++i) {
        const std::string code = draw_code();
        ASSERT_TRUE(valid_code(code)) << code;
        codes.insert(code);
        letters.insert(code.begin(), code.end());
    }
    // 148 million codes: two alike in 200 draws would point at a broken source.
    EXPECT_EQ(codes.size(), 200u);
    EXPECT_EQ(letters.size(), CODE_ALPHABET.size());
    EXPECT_EQ(normal_code("abcDEF"), "ABCDEF");
    for (const char* bad : {"ABCDE", "ABCDEFG", "ABCDE1", "ABCDEI", "ABCDEL", "ABCDE "})
        EXPECT_FALSE(valid_code(bad)) << bad;
}
