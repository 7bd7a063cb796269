#include "common/core/TextCodec.h"

#include <gtest/gtest.h>

using namespace TextCodec;
using namespace Qt::StringLiterals;

TEST(TextCodec, LengthCountsChineseAsTwoBytes) {
    EXPECT_EQ(Gb18030Length(""), 0);
    EXPECT_EQ(Gb18030Length("abc"), 3);
    EXPECT_EQ(Gb18030Length("王小姐"), 6);
    EXPECT_EQ(Gb18030Length("A王-1"), 5);
}

TEST(TextCodec, TruncateKeepsWholeCharacters) {
    EXPECT_EQ(TruncateToGb18030("王小姐", 5), "王小");
    EXPECT_EQ(TruncateToGb18030("ab王", 3), "ab");
    EXPECT_EQ(TruncateToGb18030("ab王", 4), "ab王");
    EXPECT_EQ(TruncateToGb18030("12345678", 4), "1234");
}

// A flag, a ZWJ sequence and an emoji with its skin tone are one character each.
TEST(TextCodec, TruncateKeepsEmojiSequencesWhole) {
    EXPECT_EQ(TruncateToGb18030(u"ab\U0001F1E8\U0001F1F3"_s, 9), "ab");
    EXPECT_EQ(TruncateToGb18030(u"ab\U0001F1E8\U0001F1F3"_s, 10), u"ab\U0001F1E8\U0001F1F3"_s);
    EXPECT_EQ(TruncateToGb18030(u"a\U0001F469\u200D\U0001F4BBz"_s, 12), "a");
    EXPECT_EQ(TruncateToGb18030(u"\U0001F44D\U0001F3FD!"_s, 7), "");
}

TEST(TextCodec, SignedByteOrder) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"王", "-", -1},    // Chinese before the dash
        {"王", "Wang", -1}, // Chinese before Latin
        {"-", "800", -1},   // 0x2D before 0x38
        {"王", "王小", -1}, // a prefix before the longer text
        {"阿", "王", -1},   // GBK order of Chinese (pinyin for common characters)
        {"abc", "abc", 0},  {"b", "a", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareGb18030(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected)
            << c.a << " " << c.b;
        EXPECT_EQ(CompareGb18030(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.expected)
            << c.b << " " << c.a;
    }
}
