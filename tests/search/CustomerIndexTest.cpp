/*
 * Exercises CustomerIndex on records shaped as the database stores them. StoredRecord turns a
 * sparse map of column values into a full row, and IndexOf feeds each row to Add. Each test then
 * checks what Search returns: the total, the hits in rank order, each hit's texts, and its marks
 * bitmask, which has one bit per ListColumn that matched. Later tests check that Put replaces a
 * record's entries, that Remove drops them, and that Texts reads records back by id.
 */
#include "search/CustomerIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace CustomerTable;

namespace {

// One customer record as the database holds it: "-" where nothing was typed.
struct StoredRecord {
    // One text per list column, indexed by the ListColumn value.
    std::array<std::string, COLUMN_COUNT> texts;
    StoredRecord(int id, const std::map<ListColumn, QString>& values) {
        // Columns not given keep the stored placeholder, and the id column is always overwritten
        // from id.
        texts.fill("-");
        texts[COL_ID] = std::to_string(id);
        for (const auto& [column, value] : values)
            texts[column] = value.toStdString();
    }
    // Copies each column's text to the same index of a record, the form that Add and Put take.
    RecordReader::Record View() const {
        RecordReader::Record record;
        for (size_t c = 0; c < texts.size(); ++c)
            record[c] = texts[c];
        return record;
    }
};

// Rows are added in vector order, but ties are not ranked by that order: EqualMatchesNewestFirst
// adds ids 4, 9, 6 and expects 9, 6, 4.
CustomerIndex IndexOf(const std::vector<StoredRecord>& records) {
    CustomerIndex index;
    for (const StoredRecord& record : records)
        index.Add(record.View());
    return index;
}

// Keeps the ids in the order Search returned them, so a comparison checks the ranking as well as
// membership.
QStringList HitIds(const SearchResult& result) {
    QStringList ids;
    for (const SearchHit& hit : result.hits)
        ids.append(hit.texts[COL_ID]);
    return ids;
}

// One bit per column, so Bit(COL_GROOM) | Bit(COL_ADDRESS) is the mark of a hit found through both
// fields.
quint16 Bit(ListColumn column) {
    return quint16(1u << column);
}

// Each case is a one-record index, one query and the marks expected on the single hit.
struct MatchCase {
    const char* name;
    std::map<ListColumn, QString> record;
    QString query;
    quint16 marks; // the columns marked when found; 0: not found
};

// gtest prints only the case name, not the record map.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatches, FindsTheRecordByEveryWordOrNot) {
    const MatchCase& c = GetParam();
    // Every case uses id 7, so KeyIsNotSearched can type "7" and show that the id column is not
    // searched.
    const CustomerIndex index = IndexOf({StoredRecord(7, c.record)});
    const SearchResult result = index.Search(c.query);
    // Not found must mean both a zero total and an empty hit list.
    if (c.marks == 0) {
        EXPECT_EQ(result.total, 0);
        EXPECT_TRUE(result.hits.isEmpty());
        return;
    }
    // ASSERT stops the case before hits[0] is read when the count is wrong.
    ASSERT_EQ(result.total, 1);
    ASSERT_EQ(result.hits.size(), 1);
    EXPECT_EQ(result.hits[0].texts[COL_ID], "7");
    EXPECT_EQ(result.hits[0].marks, c.marks);
}

const std::map<ListColumn, QString> kLi = {{COL_GROOM, "李明朗"}};
const std::map<ListColumn, QString> kZeng = {{COL_BRIDE, "曾国藩"}};
const std::map<ListColumn, QString> kPhone = {{COL_PHONE, "138 1234-5678"}};
const std::map<ListColumn, QString> kZhang = {{COL_GROOM, "张伟"}, {COL_ADDRESS, "广州市天河区中山路8号"}};

// The phone cases fix that blanks and dashes are ignored on both sides, so "5678" matches as the
// last digits of "138 1234-5678". The zeng and ceng cases fix that 曾 is read as zeng only as the
// first character. The percent and underscore cases show that both are literal characters, not
// wildcards.
INSTANTIATE_TEST_SUITE_P(
    CustomerIndex, SearchMatches,
    ::testing::Values(
        MatchCase{"NameByInitials", kLi, "lml", Bit(COL_GROOM)},
        MatchCase{"NameByFullPinyin", kLi, "liminglang", Bit(COL_GROOM)},
        MatchCase{"NameByCharacters", kLi, "李明", Bit(COL_GROOM)},
        MatchCase{"NameByPinyinBeingTyped", kLi, "limingl", Bit(COL_GROOM)},
        MatchCase{"CaseIgnored", kLi, "LiMingLang", Bit(COL_GROOM)},
        MatchCase{"ToneMarksIgnored", kLi, "lǐmíng", Bit(COL_GROOM)},
        MatchCase{"FullWidthLettersAsPlain", kLi, "ｌｍｌ", Bit(COL_GROOM)},
        MatchCase{"SurnameByInitials", kZeng, "zgf", Bit(COL_BRIDE)},
        MatchCase{"SurnameReadAsSurname", kZeng, "zeng", Bit(COL_BRIDE)},
        MatchCase{"SurnameNotByItsOtherReading", kZeng, "ceng", 0},
        MatchCase{"OtherReadingInsideAName", {{COL_GROOM, "李曾"}}, "lizeng", 0},
        MatchCase{"PhoneByDigitsAlone", kPhone, "13812345678", Bit(COL_PHONE)},
        MatchCase{"PhoneByItsLastDigits", kPhone, "5678", Bit(COL_PHONE)},
        MatchCase{"PhoneTypedWithDashes", kPhone, "138-1234-5678", Bit(COL_PHONE)},
        MatchCase{"PhoneTypedAsWritten", kPhone, "1234-5678", Bit(COL_PHONE)},
        MatchCase{"FullWidthDigits", kPhone, "５６７８", Bit(COL_PHONE)},
        MatchCase{"WordsAcrossFields", kZhang, "zhang 天河", quint16(Bit(COL_GROOM) | Bit(COL_ADDRESS))},
        MatchCase{"WordsSeparatedByAnyBlanks", kZhang, "  天河\u3000zw ",
                  quint16(Bit(COL_GROOM) | Bit(COL_ADDRESS))},
        MatchCase{"EveryWordMustBeFound", kZhang, "zhang 越秀", 0},
        MatchCase{"NoWordAcrossTwoFields", {{COL_GROOM, "李明"}, {COL_BRIDE, "朗月"}}, "minglang", 0},
        MatchCase{"AddressByPinyin", kZhang, "tianhequ", Bit(COL_ADDRESS)},
        MatchCase{"ReceptionistByInitials", {{COL_RECEPTIONIST, "王小姐"}}, "wxj", Bit(COL_RECEPTIONIST)},
        MatchCase{"PackageContentByPinyin",
                  {{COL_PACKAGE_CONTENT, "精修30张"}},
                  "jingxiu30",
                  Bit(COL_PACKAGE_CONTENT)},
        MatchCase{"DateAsTyped", {{COL_WEDDING, "2005-11-1"}}, "2005-11", Bit(COL_WEDDING)},
        MatchCase{"LatinLettersIgnoreCase", {{COL_VIP, "VIP"}}, "vip", Bit(COL_VIP)},
        MatchCase{"PercentIsPlainText", {{COL_PACKAGE_CONTENT, "精修30张"}}, "%", 0},
        MatchCase{"UnderscoreIsPlainText", {{COL_PACKAGE_CONTENT, "精修30张"}}, "精_", 0},
        MatchCase{"StatementIsPlainText", kLi, "' OR '1'='1", 0},
        MatchCase{"QuoteFoundAsTyped", {{COL_GROOM, "O'Neil"}}, "o'neil", Bit(COL_GROOM)},
        MatchCase{"KeyIsNotSearched", kLi, "7", 0}, MatchCase{"BlankFindsNothing", kLi, "   ", 0}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(CustomerIndex, NameAtTheStartComesBeforeAWordInsideAnAddress) {
    const CustomerIndex index = IndexOf({StoredRecord(1, {{COL_GROOM, "李明朗"}}),
                                         StoredRecord(2, {{COL_ADDRESS, "广州市李明路3号"}}),
                                         StoredRecord(3, {{COL_BRIDE, "张李明"}})});
    // Three kinds of match rank as follows: a name starting with the query (id 1), then a name
    // containing it later (id 3), then the same text in an address (id 2).
    EXPECT_EQ(HitIds(index.Search("李明")), QStringList({"1", "3", "2"}));
}

TEST(CustomerIndex, EqualMatchesNewestFirst) {
    const CustomerIndex index =
        IndexOf({StoredRecord(4, {{COL_GROOM, "张伟"}}), StoredRecord(9, {{COL_GROOM, "张强"}}),
                 StoredRecord(6, {{COL_GROOM, "张军"}})});
    // All three match equally, so they come back by id, highest first.
    EXPECT_EQ(HitIds(index.Search("zhang")), QStringList({"9", "6", "4"}));
}

TEST(CustomerIndex, ListsAtMostTheLimitAndCountsAll) {
    std::vector<StoredRecord> records;
    // All 1200 rows match. The total counts every one, but the hit list stops at kMaxHits, and its
    // first hit is id 1200, the highest id.
    for (int id = 1; id <= 1200; ++id)
        records.emplace_back(id, std::map<ListColumn, QString>{{COL_GROOM, "张伟"}});
    const SearchResult result = IndexOf(records).Search("zw");
    EXPECT_EQ(result.total, 1200);
    ASSERT_EQ(result.hits.size(), CustomerIndex::kMaxHits);
    EXPECT_EQ(result.hits.front().texts[COL_ID], "1200");
}

TEST(CustomerIndex, HitsCarryTheStoredTextsInListOrder) {
    // The texts include a blank, a newline and mixed scripts, and every column, including the
    // placeholders, must come back unchanged.
    const StoredRecord stored(5, {{COL_GROOM, "Li 明"},
                                  {COL_PHONE, "138 1234-5678"},
                                  {COL_ADDRESS, "天河区"},
                                  {COL_PACKAGE_CONTENT, "精修30张\n放大照2张"},
                                  {COL_SATISFACTION, "好"}});
    const SearchResult result = IndexOf({stored}).Search("tianhe");
    ASSERT_EQ(result.hits.size(), 1);
    for (int c = 0; c < COLUMN_COUNT; ++c)
        EXPECT_EQ(result.hits[0].texts[c].toStdString(), stored.texts[size_t(c)]) << c;
    // Texts answers in request order, with an empty optional for id "6", which was never added.
    EXPECT_EQ(IndexOf({stored}).Texts({"5", "6"}),
              (std::vector<std::optional<QStringList>>{result.hits[0].texts, {}}));
}

TEST(CustomerIndex, ChangedRecordIsFoundByItsNewTextsAlone) {
    CustomerIndex index =
        IndexOf({StoredRecord(1, {{COL_GROOM, "李明朗"}}), StoredRecord(2, {{COL_GROOM, "王芳"}})});
    for (int i = 0; i < 50; ++i) // enough changes to give the old places back
        index.Put(StoredRecord(1, {{COL_GROOM, i % 2 ? "李明朗" : "曾国藩"}}).View());
    // The loop ends at i = 49, which is odd, on the first name, so this Put is the change that
    // must make the old initials find nothing.
    index.Put(StoredRecord(1, {{COL_GROOM, "曾国藩"}}).View());
    EXPECT_EQ(index.Search("lml").total, 0);
    EXPECT_EQ(HitIds(index.Search("zgf")), QStringList({"1"}));
    EXPECT_EQ(HitIds(index.Search("wf")), QStringList({"2"}));
    // Put replaced record 1 instead of adding a third record.
    EXPECT_EQ(index.Count(), 2);
}

TEST(CustomerIndex, RemovedRecordIsNotFound) {
    CustomerIndex index =
        IndexOf({StoredRecord(1, {{COL_GROOM, "李明朗"}}), StoredRecord(12, {{COL_GROOM, "李明"}})});
    // The unknown id "99" is passed over, so only one record goes.
    index.Remove({"1", "99"});
    EXPECT_EQ(HitIds(index.Search("李明")), QStringList({"12"}));
    EXPECT_EQ(index.Count(), 1);
}

} // namespace
