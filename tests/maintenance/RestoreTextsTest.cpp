/*
 * Checks the texts shown around a restore: the question before it, which names where the data lie,
 * the backup's date and record count and the current count, and the message after it, which names
 * where the replaced data were kept.
 */
#include "maintenance/RestoreTexts.h"

#include <gtest/gtest.h>

namespace {

using RestoreTexts::Place;

struct QuestionCase {
    const char* name;
    Place place;
    // A count of -1 stands for records that could not be read, and the question then says so in
    // place of a number.
    qint64 current;
    QString text;
};

// Lets googletest print a failing case by its name rather than by its fields.
void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreQuestion : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(RestoreQuestion, NamesTheBackupsDateAndBothRecordCounts) {
    const QuestionCase& c = GetParam();
    // The backup time 9:07 on 2026-03-05 must come out zero-padded as "2026-03-05 09:07".
    EXPECT_EQ(RestoreTexts::Question(c.place, QDateTime({2026, 3, 5}, {9, 7}), 120, c.current), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RestoreQuestion,
    ::testing::Values(
        QuestionCase{"File", Place::File, 0,
                     "还原将用备份文件中的数据替换数据库中的全部数据。\r\n备份文件的日期为 2026-03-05 "
                     "09:07，其中有 120 条客户记录；\r\n数据库中现有 0 条客户记录。\r\n是否继续?"},
        QuestionCase{"Server", Place::Server, 1234567,
                     "还原将用备份文件中的数据替换服务器上的全部数据。\r\n备份文件的日期为 2026-03-05 "
                     "09:07，其中有 120 条客户记录；\r\n服务器上现有 1234567 条客户记录。\r\n是否继续?"},
        QuestionCase{"CurrentUnreadable", Place::File, -1,
                     "还原将用备份文件中的数据替换数据库中的全部数据。\r\n备份文件的日期为 2026-03-05 "
                     "09:07，其中有 120 条客户记录；\r\n无法读取数据库中现有的客户记录。\r\n是否继续?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestoreDone, NamesWhereTheReplacedDataAreKept) {
    EXPECT_EQ(RestoreTexts::Done("/data/dbo/还原前数据库.gmd"),
              "成功还原数据库！\r\n还原前的数据保存在“/data/dbo/还原前数据库.gmd”。");
    // With no path, only the success sentence is left.
    EXPECT_EQ(RestoreTexts::Done({}), "成功还原数据库！");
}

} // namespace
