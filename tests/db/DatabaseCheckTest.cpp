/*
 * Each case applies its statements to a database the program made and checks that
 * DatabaseCheck::IsProgramDatabase accepts it. Acceptance holds only when the file is left as made
 * or gains nothing but the engine's statistics. Triggers, views, indexes, extra or missing tables,
 * and changed, reordered, added, removed or constrained columns must all be refused. A second
 * suite gives paths that are not regular files, which must be refused without being read.
 */
#include "db/file/DatabaseCheck.h"
#include "db/AccessDb.h"
#include "support/NotAFile.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct SchemaCase {
    const char* name;
    // Each statement runs in turn on the file after the record is added, and before the check.
    QStringList statements; // run on a database the program made
    bool isProgramDatabase;
};

// With this, gtest names a failing case by its name instead of printing its bytes.
void PrintTo(const SchemaCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramSchema : public ::testing::TestWithParam<SchemaCase> {};

// Only what the program itself makes passes: a file from elsewhere brings data, never code that
// runs on the next write, and never a table the program would read wrongly.
TEST_P(ProgramSchema, IsTheProgramsOwnAndNothingElse) {
    TestDatabase db;
    db.AddRecord(db.DbPath(), {"新郎姓名"}, {"甲"});
    for (const QString& statement : GetParam().statements)
        db.Exec(db.DbPath(), statement);

    EXPECT_EQ(DatabaseCheck::IsProgramDatabase(db.DbPath(), DatabasePassword()),
              GetParam().isProgramDatabase);
}

// The name generator turns each case name into the test's name. gtest needs these to be unique and
// made of letters and digits only, as these are.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramSchema,
    ::testing::Values(
        SchemaCase{"AsTheProgramMadeIt", {}, true}, SchemaCase{"WithTheEnginesStatistics", {"ANALYZE"}, true},
        SchemaCase{"WithATriggerThatEmptiesTheList",
                   {"CREATE TRIGGER wipe AFTER UPDATE ON 列表 BEGIN DELETE FROM 列表; END"},
                   false},
        SchemaCase{"WithAnInsertTrigger",
                   {"CREATE TRIGGER more AFTER INSERT ON 接待小姐 BEGIN DELETE FROM admin; END"},
                   false},
        SchemaCase{"WithAView", {"CREATE VIEW 名单 AS SELECT 新郎姓名 FROM 列表"}, false},
        SchemaCase{"WithAnIndex", {"CREATE UNIQUE INDEX 同名 ON 列表 (新郎姓名)"}, false},
        SchemaCase{"WithAnotherTable", {"CREATE TABLE 备忘 (内容 TEXT)"}, false},
        SchemaCase{"WithoutATable", {"DROP TABLE 系统设置"}, false},
        SchemaCase{"WithAColumnMissing",
                   {"DROP TABLE admin", "CREATE TABLE admin (用户名 TEXT NOT NULL DEFAULT '')"},
                   false},
        SchemaCase{"WithAColumnMore", {"ALTER TABLE 列表 ADD COLUMN 额外 TEXT NOT NULL DEFAULT ''"}, false},
        SchemaCase{"WithAColumnRenamed",
                   {"DROP TABLE admin",
                    "CREATE TABLE admin (用户名 TEXT NOT NULL DEFAULT '', 口令 TEXT NOT NULL DEFAULT '')"},
                   false},
        SchemaCase{
            "WithAColumnOfAnotherType",
            {"DROP TABLE 系统设置",
             "CREATE TABLE 系统设置 (同步数据库path TEXT NOT NULL DEFAULT '', 每行打印条数 INTEGER NOT NULL "
             "DEFAULT 1)"},
            false},
        SchemaCase{"WithTheColumnsInAnotherOrder",
                   {"DROP TABLE admin",
                    "CREATE TABLE admin (密码 TEXT NOT NULL DEFAULT '', 用户名 TEXT NOT NULL "
                    "DEFAULT '')"},
                   false},
        SchemaCase{"WithAConstraintThatRefusesEverySave",
                   {"DROP TABLE admin",
                    "CREATE TABLE admin (用户名 TEXT NOT NULL DEFAULT '' CHECK (0), 密码 TEXT "
                    "NOT NULL DEFAULT '')"},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

class NotAFileDatabase : public ::testing::TestWithParam<NotAFile> {};

// Answered at once, without reading: a FIFO would keep the check waiting for ever.
TEST_P(NotAFileDatabase, IsNoProgramDatabase) {
    QTemporaryDir folder;
    const QString path = folder.filePath("备份.gmd");
    // make creates the path as one of the kinds of non-regular file. The temporary folder removes
    // it at the end of the test.
    GetParam().make(path);

    EXPECT_FALSE(DatabaseCheck::IsProgramDatabase(path, DatabasePassword()));
}

// One test runs for each entry NotRegularFiles returns, named by NotAFileName.
INSTANTIATE_TEST_SUITE_P(Paths, NotAFileDatabase, ::testing::ValuesIn(NotRegularFiles()), NotAFileName);

} // namespace
