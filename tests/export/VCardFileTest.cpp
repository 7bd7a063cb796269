/*
 * Tests VCardFile::Write on contacts from CustomerSheet::Contacts and on hand-made ones. ReadBack
 * parses the written bytes the way a vCard 3.0 reader would. Each test therefore checks both the
 * raw text where escaping or folding matters and the values that come back.
 */
#include "export/core/VCardFile.h"
#include "export/ExportRows.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// A vCard 3.0 file read back as an address book reads it: lines unfolded, each property's name
// (with its parameters) and its value unescaped, one list per card.
using Card = QList<std::pair<QString, QString>>;

// Undoes value escaping. A backslash followed by n or N becomes a line break, a backslash followed
// by anything else becomes that character, and a backslash at the very end is kept.
QString Unescaped(const QString& value) {
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        text += next == 'n' || next == 'N' ? QChar('\n') : next;
    }
    return text;
}

// The file must end in CRLF. Folds, each a CRLF followed by a space, are removed before splitting
// at LF, so every remaining line must still end in CR.
QList<Card> ReadBack(const QByteArray& file) {
    EXPECT_TRUE(file.endsWith("\r\n"));
    QByteArray unfolded = file;
    unfolded.replace("\r\n ", "");
    QList<Card> cards;
    for (const QByteArray& line : unfolded.split('\n')) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.endsWith('\r')) << "a line ends in CRLF";
        const QString text = QString::fromUtf8(line.chopped(1));
        const qsizetype colon = text.indexOf(':');
        const QString name = text.left(colon);
        // BEGIN opens a card, END adds nothing, and lines before the first BEGIN are dropped.
        if (name == "BEGIN")
            cards.append(Card());
        else if (name != "END" && !cards.isEmpty())
            cards.last().append({name, name == "N" ? text.mid(colon + 1) : Unescaped(text.mid(colon + 1))});
    }
    return cards;
}

TEST(VCardFile, WritesOneCardPerContactThatReadsBack) {
    const QByteArray file = VCardFile::Write(CustomerSheet::Contacts(kExportRows, Role::Owner));
    const QList<Card> cards = ReadBack(file);
    ASSERT_EQ(cards.size(), 3);
    // The first row's phone gets TYPE=VOICE and 赵敏's +86 number gets TYPE=CELL. Her card has no
    // NOTE line because her note is empty.
    EXPECT_EQ(cards[0], Card({{"VERSION", "3.0"},
                              {"N", "张三;;;;"},
                              {"FN", "张三"},
                              {"TEL;TYPE=VOICE", "05718888123"},
                              {"NOTE", "小姐姓名：李四\n佳期：2024-05-01"}}));
    EXPECT_EQ(
        cards[2],
        Card(
            {{"VERSION", "3.0"}, {"N", "赵敏;;;;"}, {"FN", "赵敏"}, {"TEL;TYPE=CELL", "+86 138 0013 8000"}}));
}

TEST(VCardFile, EscapesWhatWouldEndAValueOrALine) {
    const QByteArray file = VCardFile::Write({{"张;三,\\", {"138-0013-8000"}, "第一行\r\n第二行; a,b"}});
    // A semicolon, comma or backslash is escaped in both name and note, and the note's CRLF
    // becomes a single escaped n.
    EXPECT_TRUE(file.contains("N:张\\;三\\,\\\\;;;;\r\n"));
    EXPECT_TRUE(file.contains("NOTE:第一行\\n第二行\\; a\\,b\r\n"));
    const QList<Card> cards = ReadBack(file);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_TRUE(cards[0].contains(std::pair<QString, QString>("FN", "张;三,\\")));
    EXPECT_TRUE(cards[0].contains(std::pair<QString, QString>("NOTE", "第一行\n第二行; a,b")));
}

// A long note is folded into lines of at most 75 bytes, never between the bytes of one character.
TEST(VCardFile, FoldsLongLinesBetweenCharacters) {
    // The three ASCII letters shift the multi-byte characters after them, so a fold made at a
    // fixed byte count would land inside a character.
    const QString note = QString("备注").repeated(60) + "abc" + QString("完").repeated(30);
    const QByteArray file = VCardFile::Write({{"王芳", {}, note}});
    for (const QByteArray& line : file.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.constData(); // 75 bytes and the CR
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter)) << "a character was cut";
    }
    const QList<Card> cards = ReadBack(file);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_TRUE(cards[0].contains(std::pair<QString, QString>("NOTE", note)));
}

TEST(VCardFile, LeavesOutPartnersWithoutAName) {
    CustomerRow nameless = kExportRows[0];
    nameless[CustomerTable::COL_GROOM] = "-";
    nameless[CustomerTable::COL_BRIDE] = "";
    EXPECT_TRUE(CustomerSheet::Contacts({nameless}, Role::Owner).empty());
    // No contacts give an empty file, not a file of empty cards.
    EXPECT_EQ(VCardFile::Write({}), QByteArray());
}

} // namespace
