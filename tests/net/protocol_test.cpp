// The message format: what is sent comes back the same, and any packet that breaks a rule is
// refused whole, never read past its end.
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <random>

using namespace net;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values sit at the edges that the malformed cases step past: win count 3 (4 is refused), COM
// strength 2 (3 is refused), lives -1 and 9 (-2 and 10 are refused), wins 3 equal to the win
// count, arena 6 (7 is refused). Only the two MAN slots have owners, and each owner is different.
Start sample_start() {
    Start s;
    s.seed = 0x0123456789abcdefULL;
    s.settings.win_count = 3;
    s.settings.com_strength = 2;
    s.settings.time_limit = 4 * 3600;
    s.settings.sudden_death = true;
    s.settings.slot_modes = {SLOT_OFF, SLOT_MAN, SLOT_COM, SLOT_MAN, SLOT_OFF};
    s.settings.start_lives = {0, -1, 9, 0, 3};
    s.settings.wins = {0, 3, 0, 1, 0};
    s.settings.battle_stage = 6;
    s.slot_owner = {0, 2, 0, 1, 0};
    return s;
}

// Frame 300, player 4, a full history of words counting down from INPUT_ACTION_BITS, and acks that
// include 0 and MAX_FRAME.
Input sample_input() {
    Input in{300, 4, INPUT_HISTORY, {}, {0, 300, 299, 0, MAX_FRAME}};
    for (int k = 0; k < INPUT_HISTORY; ++k)
        in.words[static_cast<std::size_t>(k)] = static_cast<InputWord>(INPUT_ACTION_BITS - k);
    return in;
}

// One valid message of every type, near the edges of its ranges.
std::vector<Message> samples() {
    // The order must match the Sample enum, because packet() indexes this vector by its value.
    return {Hello{"0.2"},
            Hello{std::string(VERSION_TEXT_BYTES, '~')},
            Welcome{4, 4},
            Welcome{2, 3},
            Refuse{RefuseReason::Started, "1.0-test"},
            sample_start(),
            sample_input(),
            Input{1, 1, 1, {INPUT_ACTION_BITS}},
            Checksum{MAX_FRAME, 3, 0xffffffffffffffffULL},
            Bye{1, MAX_FRAME}};
}

// The samples by name. Fields follow the eight header bytes in the order of the structs:
// Start has its seed at 8, win count 16, COM strength 17, time 18, sudden death 22, slot
// modes 23, lives 27, wins 31, arena 35, owners 36; Input its frame at 8, player 12, count
// 13, words 14 (two bytes each), acks 78; Bye its player at 8, frame 9.
enum Sample { HELLO, HELLO_LONG, WELCOME, WELCOME_3, REFUSE, START, INPUT, INPUT_1, CHECKSUM, BYE };

// Encodes afresh on each call, so a test can overwrite the returned bytes without touching later
// calls.
Bytes packet(Sample s) {
    return encode(samples()[s]);
}

} // namespace

// For each sample, the byte count must equal encoded_size(), decoding must succeed with the same
// alternative, and re-encoding must give identical bytes.
TEST(Protocol, EveryMessageComesBackAsSent) {
    for (const Message& m : samples()) {
        const Bytes bytes = encode(m);
        ASSERT_EQ(bytes.size(), encoded_size(m)) << "type " << m.index();
        const std::optional<Message> back = decode(bytes);
        ASSERT_TRUE(back) << "type " << m.index();
        EXPECT_EQ(back->index(), m.index());
        EXPECT_EQ(encode(*back), bytes) << "type " << m.index();
    }
    // The byte form is little-endian and the fields land where they belong.
    const Bytes start = packet(START);
    // Header: four magic bytes, a two-byte little-endian version (the version patches write
    // offsets 4 and 5), the type byte, and a reserved zero.
    EXPECT_EQ((Bytes{start.begin(), start.begin() + 8}),
              (Bytes{'T', 'R', 'V', 'N', PROTOCOL_VERSION, 0, 4, 0}));
    // The seed's lowest byte comes first, which shows the little-endian order.
    EXPECT_EQ(start[8], 0xef);
    const auto got = std::get<Start>(*decode(start));
    EXPECT_EQ(got.seed, sample_start().seed);
    EXPECT_EQ(got.settings.start_lives, sample_start().settings.start_lives);
    EXPECT_EQ(got.settings.slot_modes, sample_start().settings.slot_modes);
    EXPECT_EQ(got.slot_owner, sample_start().slot_owner);
    EXPECT_TRUE(got.settings.sudden_death);
    EXPECT_EQ(std::get<Input>(*decode(packet(INPUT))).words, sample_input().words);
    EXPECT_EQ(std::get<Input>(*decode(packet(INPUT))).acks, sample_input().acks);
}

// start_with copies the sample Start and applies one change, so each case breaks a single rule.
TEST(Protocol, InvalidMessagesAreNotEncoded) {
    const auto start_with = [](auto change) {
        Start s = sample_start();
        change(s);
        return Message{s};
    };
    const std::vector<std::pair<const char*, Message>> cases = {
        {"empty version", Hello{""}},
        {"long version", Hello{std::string(VERSION_TEXT_BYTES + 1, 'a')}},
        {"control character", Hello{"0.2\n"}},
        {"welcome to the host's number", Welcome{1, 2}},
        {"more players than connected", Welcome{3, 2}},
        {"unknown refusal", Refuse{static_cast<RefuseReason>(9), "0.2"}},
        {"no arena", start_with([](Start& s) { s.settings.battle_stage = 0; })},
        {"rival slot", start_with([](Start& s) { s.settings.slot_modes[2] = SLOT_RIVAL; })},
        {"owner of a COM slot", start_with([](Start& s) { s.slot_owner[2] = 3; })},
        {"one player, two slots", start_with([](Start& s) { s.slot_owner[3] = 2; })},
        {"nobody plays", start_with([](Start& s) {
             // The owners are cleared as well, so that no slot has an owner without a player; only
             // the "nobody plays" rule is broken.
             s.settings.slot_modes = {SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF};
             s.slot_owner = {};
         })},
        {"history before frame 1", Input{3, 1, 4, {}}},
        {"words past the count", Input{10, 1, 1, {0, 5}}},
        {"a bit beyond the actions", Input{10, 1, 1, {INPUT_ACTION_BITS + 1}}},
        {"a negative ack", Input{10, 1, 1, {}, {0, 0, -1, 0, 0}}},
        {"checksum of frame 0", Checksum{0, 1, 0}},
        {"bye from player 5", Bye{5}},
        {"bye from a negative frame", Bye{2, -1}},
    };
    // An invalid message must fail valid() and must also encode to no bytes at all.
    for (const auto& [name, m] : cases) {
        EXPECT_FALSE(valid(m)) << name;
        EXPECT_TRUE(encode(m).empty()) << name;
    }
}

// Each patch overwrites bytes at one offset of a valid packet, so only the field that is named
// changes.
TEST(Protocol, MalformedPacketsAreRefused) {
    struct Patch {
        const char* name;
        Sample sample;
        std::size_t at;
        Bytes bytes;
    };
    // Multi-byte values are little-endian: {0, 0, 0, 1} at 18 is a time of 16777216, and 0x80 as
    // the last byte of a four-byte field sets its sign bit.
    const Patch patches[] = {
        {"magic", BYE, 0, {'X'}},
        {"older version", BYE, 4, {PROTOCOL_VERSION - 1, 0}},
        {"newer version", BYE, 4, {0, 1}},
        {"type 0", BYE, 6, {0}},
        {"type past the last", BYE, 6, {8}},
        {"type 255", BYE, 6, {255}},
        {"reserved byte", BYE, 7, {1}},
        {"text after its end", HELLO, 8 + 4, {'x'}},
        {"empty text", HELLO, 8, {0, 0, 0}},
        {"non-ASCII text", HELLO, 8, {0xff}},
        {"welcome player 1", WELCOME, 8, {1}},
        {"welcome player 5", WELCOME, 8, {5}},
        {"welcome players 1", WELCOME_3, 9, {1}},
        {"refusal 0", REFUSE, 8, {0}},
        {"refusal 4", REFUSE, 8, {4}},
        {"win count 0", START, 16, {0}},
        {"win count 4", START, 16, {4}},
        {"com strength 3", START, 17, {3}},
        {"time limit 0", START, 18, {0, 0, 0, 0}},
        {"time limit negative", START, 18, {0xff, 0xff, 0xff, 0xff}},
        {"time limit too long", START, 18, {0, 0, 0, 1}},
        {"sudden death 2", START, 22, {2}},
        {"slot mode rival", START, 23, {SLOT_RIVAL}},
        {"slot mode 200", START, 24, {200}},
        {"lives -2", START, 27, {0xfe}},
        {"lives 10", START, 28, {10}},
        {"wins above the win count", START, 32, {4}},
        {"arena 0", START, 35, {0}},
        {"arena 7", START, 35, {7}},
        {"owner 5", START, 36, {5}},
        {"owner of a COM slot", START, 37, {3}},
        {"same owner twice", START, 38, {2}},
        {"every slot off",
         START,
         23,
         {SLOT_OFF, SLOT_OFF, SLOT_OFF, SLOT_OFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"input frame 0", INPUT_1, 8, {0, 0, 0, 0}},
        {"input frame negative", INPUT, 8, {0, 0, 0, 0x80}},
        {"input player 0", INPUT, 12, {0}},
        {"input player 5", INPUT, 12, {5}},
        {"input count 0", INPUT, 13, {0}},
        {"input count 33", INPUT, 13, {INPUT_HISTORY + 1}},
        {"input count 255", INPUT, 13, {255}},
        {"history before frame 1", INPUT_1, 13, {2}},
        {"word past the count", INPUT_1, 16, {1}},
        {"word beyond the actions", INPUT_1, 15, {0x0f}},
        {"ack negative", INPUT, 81, {0x80}},
        {"checksum frame 0", CHECKSUM, 8, {0, 0, 0, 0}},
        {"checksum player 9", CHECKSUM, 12, {9}},
        {"bye player 0", BYE, 8, {0}},
        {"bye frame negative", BYE, 9, {0, 0, 0, 0x80}},
    };
    for (const Patch& p : patches) {
        Bytes bytes = packet(p.sample);
        // The patch must fit inside the packet, or the copy below would write past its end.
        ASSERT_LE(p.at + p.bytes.size(), bytes.size()) << p.name;
        std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + static_cast<long>(p.at));
        EXPECT_FALSE(decode(bytes)) << p.name;
    }
    // Every cut short and every lengthened packet, and hostile sizes.
    for (const Message& m : samples()) {
        Bytes bytes = encode(m);
        // Every prefix is refused, from empty up to one byte short.
        for (std::size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(decode({bytes.data(), n})) << "type " << m.index() << " cut to " << n;
        // A single trailing byte is enough to refuse an otherwise exact packet.
        bytes.push_back(0);
        EXPECT_FALSE(decode(bytes)) << "type " << m.index() << " one byte long";
        // Grows the packet far past any message length, filling the new bytes with 0xff.
        bytes.resize(70000, 0xff);
        EXPECT_FALSE(decode(bytes)) << "type " << m.index() << " huge";
    }
}

// Random bytes from a seeded generator: whatever decode accepts must be a valid message that
// encodes back to the very same bytes; anything else is refused without a crash.
TEST(Protocol, RandomPacketsAreRefusedOrExact) {
    // A fixed seed makes every run decode the same bytes, so a failure can be reproduced.
    std::mt19937 random(20261213);
    const std::vector<Message> base = samples();
    int accepted = 0;
    int refused = 0;
    // A packet that is accepted must be valid and must re-encode to exactly its own bytes, so no
    // two byte forms decode to the same message.
    const auto try_decode = [&](const Bytes& bytes) {
        if (const std::optional<Message> m = decode(bytes)) {
            ++accepted;
            ASSERT_TRUE(valid(*m));
            ASSERT_EQ(encode(*m), bytes);
        } else {
            ++refused;
        }
    };
    for (int round = 0; round < 20000; ++round) {
        // Pure noise of any short length.
        Bytes noise(random() % 64);
        for (auto& b : noise) b = static_cast<std::uint8_t>(random());
        try_decode(noise);
        // A good header and size with a noisy payload reaches every field check.
        Bytes framed = encode(base[random() % base.size()]);
        for (std::size_t i = HEADER_BYTES; i < framed.size(); ++i)
            framed[i] = static_cast<std::uint8_t>(random());
        try_decode(framed);
        // A good packet with a few bytes changed.
        Bytes flipped = encode(base[random() % base.size()]);
        // One to three XORs with a nonzero value, so each one changes the byte it hits.
        for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k)
            flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        try_decode(flipped);
    }
    // With 20000 rounds of three tries each, these bounds show that both accepting and refusing
    // were exercised.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 20000);
}
