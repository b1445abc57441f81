// Which language a run shows, and the text table it reads.
#include "app/command_line.h"
#include "ui/language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Language, ChosenFromTheRunTheKeptChoiceAndTheLocale) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        std::optional<Language> kept;
        const char* given; // --lang; none when empty
        Language shown;
    };
    const Case cases[] = {
        // First start: the first set and non-empty of LC_ALL, LC_MESSAGES, LANG.
        {nullptr, nullptr, "ja_JP.UTF-8", {}, "", LANG_JA},
        {nullptr, nullptr, "en_US.UTF-8", {}, "", LANG_EN},
        {nullptr, nullptr, "de_DE.UTF-8", {}, "", LANG_EN},
        {nullptr, nullptr, nullptr, {}, "", LANG_EN},
        {nullptr, nullptr, "C", {}, "", LANG_EN},
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", {}, "", LANG_EN},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", {}, "", LANG_JA},
        {"", "", "ja", {}, "", LANG_JA},
        {"ja_JP.eucJP", nullptr, "en_US", {}, "", LANG_JA},
        // A prefix only, not a language that merely contains "ja".
        {nullptr, nullptr, "nja", {}, "", LANG_EN},
        // After that the kept choice, whatever the locale says ...
        {nullptr, nullptr, "ja_JP.UTF-8", LANG_EN, "", LANG_EN},
        {"en_US.UTF-8", nullptr, nullptr, LANG_JA, "", LANG_JA},
        // ... and --lang over both, for one run.
        {nullptr, nullptr, "ja_JP.UTF-8", LANG_JA, "en", LANG_EN},
        {"en_US.UTF-8", nullptr, nullptr, LANG_EN, "ja", LANG_JA},
        {nullptr, nullptr, "en_US.UTF-8", {}, "ja", LANG_JA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lc_all ? c.lc_all : "-") << " / "
                                        << (c.lc_messages ? c.lc_messages : "-") << " / "
                                        << (c.lang ? c.lang : "-") << " given " << c.given);
        CommandLine command;
        std::string error;
        std::vector<std::string> args;
        if (*c.given) args = {"--lang", c.given};
        ASSERT_TRUE(parse_command_line(args, command, error)) << error;
        const Language from_locale = language_from_locale(c.lc_all, c.lc_messages, c.lang);
        EXPECT_EQ(choose_language(command.language, c.kept, from_locale), c.shown);
    }
}

TEST(Language, OnlyJaAndEnAreLanguagesOnTheCommandLine) {
    for (const char* bad : {"", "jp", "EN", "english", "ja_JP"}) {
        CommandLine command;
        std::string error;
        EXPECT_FALSE(parse_command_line({"--lang", bad}, command, error)) << bad;
        EXPECT_EQ(error, "--lang takes ja or en") << bad;
    }
}

// Every row stands at its id and has both strings; values fill their places in each.
TEST(Language, TheTableHasEveryTextInBothLanguages) {
    for (int id = T_NONE + 1; id < TEXT_COUNT; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(TEXT_TABLE[id].id, id);
        ASSERT_NE(TEXT_TABLE[id].ja, nullptr);
        ASSERT_NE(TEXT_TABLE[id].en, nullptr);
        EXPECT_GT(std::strlen(TEXT_TABLE[id].ja), 0u);
        EXPECT_GT(std::strlen(TEXT_TABLE[id].en), 0u);
        // A placeholder in one language is a placeholder in the other.
        for (const char* slot : {"{1}", "{2}"})
            EXPECT_EQ(std::strstr(TEXT_TABLE[id].ja, slot) != nullptr,
                      std::strstr(TEXT_TABLE[id].en, slot) != nullptr)
                << slot;
    }
    set_language(LANG_EN);
    EXPECT_EQ(tr_with(T_STAGE_START, {"3", "5"}), "3-5 START");
    EXPECT_EQ(tr_with(T_HOSTING, {"30123", "1"}), "HOST port 30123: 1 joined");
    EXPECT_EQ(tr(TEXT_COUNT), std::string());
    set_language(LANG_JA);
    EXPECT_EQ(tr_with(T_PLAYER_WINS, {"2"}), "2P WIN！");
    EXPECT_EQ(tr_with(T_PLAYER_WINS, {}), "{1}P WIN！") << "a missing value leaves its place";
}
