#include "presence/core/EditorName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* label;
    QString user;
    QString carried; // what the other desks read back
};

class EditorNameTest : public ::testing::TestWithParam<NameCase> {};

// The server keeps printable ASCII of at most 63 bytes: anything else would reach the other
// desks as question marks or cut in the middle of a character.
TEST_P(EditorNameTest, TheUserComesBackWholeOrShortenedByWholeCharacters) {
    const QByteArray name = EditorName::ApplicationName(GetParam().user);
    EXPECT_LE(name.size(), EditorName::kMaxBytes);
    for (const char c : name)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << name.toStdString();
    EXPECT_EQ(EditorName::User(QString::fromLatin1(name)), GetParam().carried);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EditorNameTest,
    ::testing::Values(NameCase{"ascii", "admin", "admin"}, NameCase{"chinese", "张三", "张三"},
                      NameCase{"blank_and_percent", "a b%c", "a b%c"},
                      NameCase{"ten_gbk_bytes", "欧阳小明子", "欧阳小明子"},
                      NameCase{"too_long", QString(20, QChar(0x5f20)), QString(5, QChar(0x5f20))},
                      NameCase{"surrogate_pair_not_split", "abcdefghijk张张张😀", "abcdefghijk张张张"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EditorNameOthers, ConnectionsOfOtherKindsCarryNoUser) {
    for (const char* other : {"lumestra deskA", "psql", "", "lumestra-editor"})
        EXPECT_FALSE(EditorName::User(other)) << other;
}

} // namespace
