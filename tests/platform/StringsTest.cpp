/*
 * Checks the string helpers, mostly by running tables of inputs against exact expected results, so
 * a new edge case is one more row. Splitting and joining are tested as inverses on the same rows,
 * and so are formatting and parsing a double. Most loops print the row's input on failure, because
 * the line of the assertion alone would not tell which row broke.
 */
#include "platform/util/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

TEST(StringsTest, SplitKeepsEveryItemAndJoinInvertsIt) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"", {""}}, {"5", {"5"}}, {"0,2,,", {"0", "2", "", ""}}, {",a", {"", "a"}}, {"w5,w7", {"w5", "w7"}},
    };
    // Empty items count: "0,2,," has three commas and so gives four items, the last two empty.
    // Empty text gives one empty item, not an empty list.
    for (auto& c : cases) {
        EXPECT_EQ(Strings::Split(c.text, ','), c.items) << c.text;
        EXPECT_EQ(Strings::Join(c.items, ","), c.text) << c.text;
    }
    std::vector<int32_t> stars{3, 0, -1};
    EXPECT_EQ(Strings::Join(stars, ","), "3,0,-1");
}

TEST(StringsTest, CaseAndSearchHelpers) {
    EXPECT_EQ(Strings::Trim(" \t level-1 \r\n"), "level-1");
    EXPECT_EQ(Strings::Trim("   "), "");
    // The bytes of the non-ASCII letter must pass through unchanged.
    EXPECT_EQ(Strings::ToUpperAscii("watch_ad-Ü1"), "WATCH_AD-Ü1");
    EXPECT_EQ(Strings::ToLowerAscii("BossGolem"), "bossgolem");
    EXPECT_TRUE(Strings::Contains("bone-pig(3)", "bone-pig"));
    EXPECT_FALSE(Strings::Contains("Bone-Pig", "bone-pig"));
    EXPECT_TRUE(Strings::ContainsIgnoreCase("World2_BOSS", "boss"));
    EXPECT_FALSE(Strings::ContainsIgnoreCase("bos", "boss"));
    EXPECT_TRUE(Strings::EndsWith("bundle-level-1-0", "level-1-0"));
    EXPECT_FALSE(Strings::StartsWith("lv", "lvl"));
    EXPECT_EQ(Strings::ReplaceAll("kill_the_boss", "_", " "), "kill the boss");
    // One pass only: the first "aa" becomes "a" and the last "a" is copied. Scanning the result
    // again would shrink it to "a".
    EXPECT_EQ(Strings::ReplaceAll("aaa", "aa", "a"), "aa");
    // An empty search text would match at every position, so the text must come back as it was.
    EXPECT_EQ(Strings::ReplaceAll("abc", "", "x"), "abc");
}

TEST(StringsTest, FindIgnoreCaseReturnsTheOriginalSlice) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"World2_BossGolem_A", "BossGolem"},
        {"lvl_boss", "boss"},
        {"x", ""},
        {"BOSSY", "BOSSY"},
        {"a_bOsS_", "bOsS"},
    };
    // The slice runs to the next '_' or the end of the text and keeps its own case:
    // "World2_BossGolem_A" gives "BossGolem". No match gives empty text.
    for (auto& c : cases)
        EXPECT_EQ(Strings::FindIgnoreCase(c.text, "boss", '_'), c.expected) << c.text;
}

TEST(StringsTest, ParseIntAcceptsOnlyWholeInt32Numbers) {
    struct Case {
        const char* text;
        // An empty optional keeps a refused text apart from a real 0.
        std::optional<int32_t> value;
    } cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+8", 8},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
    };
    // Blanks are allowed around the number but not inside it, with one sign at most. A value one
    // past either int32 limit is refused, not wrapped or clamped.
    for (auto& c : cases)
        EXPECT_EQ(Strings::ParseInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(StringsTest, DoubleTextsRoundTripExactly) {
    for (double v : {0.0, 1712345678.125, 1712345678.1234567, 0.1, -3.5e-7, 14400.0, 1e300}) {
        std::string text = Strings::FormatDouble(v);
        ASSERT_EQ(Strings::ParseDouble(text), v) << text;
    }
    EXPECT_EQ(Strings::FormatDouble(0.1), "0.1");
    EXPECT_EQ(Strings::FormatDouble(1712345678.5), "1712345678.5");
    EXPECT_EQ(Strings::ParseDouble(" 86400 "), 86400.0);
    EXPECT_EQ(Strings::ParseDouble("+2.5"), 2.5);
    // A common parser such as strtod accepts "nan" and "inf" and turns "1e999" into infinity; here
    // all three must be refused.
    for (const char* bad : {"", "abc", "1,5", "nan", "inf", "1e999", "2.5s", "--1"}) {
        EXPECT_EQ(Strings::ParseDouble(bad), std::nullopt) << bad;
    }
}

TEST(StringsTest, FormatThousandsByLanguage) {
    struct Case {
        int64_t value;
        const char* language;
        const char* expected;
    } cases[] = {
        {1234567, "en", "1,234,567"},
        {1234567, "vi", "1.234.567"},
        {0, "en", "0"},
        {-1234, "en", "-1,234"},
        {-1234, "vi", "-1.234"},
        {999, "vi", "999"},
        {100000, "fr", "100,000"},
        {std::numeric_limits<int64_t>::min(), "en", "-9,223,372,036,854,775,808"},
    };
    // The smallest int64 has no positive counterpart in its type, so negating it before grouping
    // would overflow.
    for (auto& c : cases)
        EXPECT_EQ(Strings::FormatThousands(c.value, c.language), c.expected) << c.value;
}
