/*
 * Checks Duplicates::Find, which looks in a CustomerIndex for another record sharing a phone
 * number or both names with the record being typed, along with the helpers that write its note and
 * split a phone text into numbers. StudioIndex builds the index from four records stored as the
 * database holds them. Each FindCase states which 编号 should be noted, with an empty text meaning
 * none.
 */
#include "duplicates/DuplicateFinder.h"
#include "db/core/CustomerTable.h"
#include "search/CustomerIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

using namespace CustomerTable;

// The records of a small studio, as the database holds them ("-" where nothing was typed).
CustomerIndex StudioIndex() {
    // Only the listed columns are set and every other column stays "-". Record 3 shares record 1's
    // groom but has no bride, and record 4 holds record 1's number inside other text.
    const std::vector<std::map<ListColumn, std::string>> records = {
        {{COL_ID, "1"}, {COL_GROOM, "张三"}, {COL_BRIDE, "李四"}, {COL_PHONE, "138 0013 8000"}},
        {{COL_ID, "2"},
         {COL_GROOM, "王五"},
         {COL_BRIDE, "赵六"},
         {COL_PHONE, "0571-8888-1234 / 139-1111-2222"}},
        {{COL_ID, "3"}, {COL_GROOM, "张三"}, {COL_BRIDE, "-"}, {COL_PHONE, "-"}},
        {{COL_ID, "4"}, {COL_GROOM, "孙七"}, {COL_BRIDE, "周八"}, {COL_PHONE, "备注13800138000"}},
    };
    CustomerIndex index;
    for (const auto& values : records) {
        std::array<std::string, COLUMN_COUNT> texts;
        // "-" is what an untyped field holds, so every column starts as "-" before the record's
        // own texts overwrite it.
        texts.fill("-");
        for (const auto& [column, text] : values)
            texts[column] = text;
        RecordReader::Record record;
        for (size_t c = 0; c < texts.size(); ++c)
            record[c] = texts[c];
        // Record fields are copied across by column index, because CustomerIndex::Add takes a
        // RecordReader::Record.
        index.Add(record);
    }
    return index;
}

struct FindCase {
    const char* name;
    QString id; // the record being typed
    QString groom;
    QString bride;
    QString phone;
    // In "the record itself is passed over" the typed id is 1, so record 1 cannot be noted; the
    // phone then matches record 4, whose "备注13800138000" contains that number.
    QString found; // the 编号 of the record noted; empty: none
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class DuplicateFinder : public ::testing::TestWithParam<FindCase> {};

TEST_P(DuplicateFinder, NotesTheRecordWithTheSamePhoneOrBothNames) {
    const FindCase& c = GetParam();
    const CustomerIndex index = StudioIndex();
    const std::optional<PossibleDuplicate> found = Duplicates::Find(index, c.id, c.groom, c.bride, c.phone);
    // No match maps to an empty QString, which equals the empty found text of the cases that
    // expect none.
    EXPECT_EQ(found ? found->id : QString(), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateFinder,
    ::testing::Values(FindCase{"phone with blanks as stored", "9", "-", "-", "138 0013 8000", "1"},
                      FindCase{"phone with dashes", "9", "-", "-", "138-0013-8000", "1"},
                      FindCase{"phone as digits", "9", "", "", "13800138000", "1"},
                      FindCase{"one of two numbers stored", "9", "", "", "13911112222", "2"},
                      FindCase{"the first of two numbers typed", "9", "", "", "0571 8888 1234，另一个", "2"},
                      FindCase{"part of a number is not the number", "9", "", "", "800138000", ""},
                      FindCase{"too short to go by", "9", "", "", "138 00", ""},
                      FindCase{"both names", "9", "张三", "李四", "", "1"},
                      FindCase{"both names with blanks around", "9", " 张三 ", "李四 ", "-", "1"},
                      FindCase{"the groom's name alone", "9", "张三", "王芳", "", ""},
                      FindCase{"a name left empty counts for nothing", "9", "张三", "-", "", ""},
                      FindCase{"the record itself is passed over", "1", "张三", "李四", "13800138000", "4"},
                      FindCase{"nothing alike", "9", "钱九", "吴十", "13900000000", ""}),
    [](const auto& info) {
        // Test names must be alphanumeric or underscores, so "phone with dashes" becomes
        // "phone_with_dashes"; every byte of other text is replaced the same way.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(DuplicateFinder, TheNoteNamesTheRecordAndItsCouple) {
    EXPECT_EQ(Duplicates::NoteText({"123", "张三", "李四"}), "可能与 No.123 张三/李四 重复");
    // Blanks and dashes go and "/" separates numbers, so "0571-8888 1234" gives "057188881234".
    EXPECT_EQ(Duplicates::PhoneNumbers("0571-8888 1234 / 138 0013 8000"),
              (QStringList{"057188881234", "13800138000"}));
}

} // namespace
