#include "filesafety/DatabaseCreation.h"

#include "db/AccessDb.h"
#include "db/file/DatabaseCheck.h"
#include "db/file/DatabaseIdentity.h"
#include "db/file/SqlConnection.h"
#include "db/core/StaticResultSet.h"
#include "support/Files.h"
#include "support/SmallFileSystem.h"
#include "passwords/PasswordHash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using DatabaseCreation::Result;

QString Field(const QString& path, const QString& sql, const QString& column) {
    SqlConnection connection;
    if (!connection.Open(path, DatabasePassword()))
        return "cannot open";
    auto rows = connection.Query(sql);
    QString text;
    if (rows && !rows->Eof())
        rows->FieldText(column, &text);
    return text;
}

class DatabaseCreationTest : public ::testing::Test {
  protected:
    QString DataDir() const { return tmp.filePath("data"); }
    QString DbPath() const { return DatabaseCreation::DatabasePathIn(DataDir()); }
    QString Building() const { return DataDir() + "/dbo/.mydbo.mdb.new"; }

    QTemporaryDir tmp;
};

TEST_F(DatabaseCreationTest, MakesTheDeliveredDatabaseWithTheFirstUser) {
    const DatabaseCreation::Outcome outcome = DatabaseCreation::Create(DataDir(), "店长", "婚纱摄影");

    ASSERT_EQ(outcome.result, Result::Created) << outcome.error.toStdString();
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(DbPath(), DatabasePassword()));
    EXPECT_EQ(Field(DbPath(), "SELECT * FROM admin", "用户名"), "店长");
    const QString stored = Field(DbPath(), "SELECT * FROM admin", "密码");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword("婚纱摄影", stored));
    EXPECT_EQ(Field(DbPath(), "SELECT * FROM 系统设置", "同步数据库path"), DataDir() + "/mirror/");
    EXPECT_TRUE(QDir(DataDir() + "/mirror").exists());
    EXPECT_EQ(FolderEntries(DataDir() + "/dbo"), QStringList{"mydbo.mdb"});
}

// Each database made has an identity of its own, taken for the place it was renamed to: the
// program's first claim finds it there and changes nothing.
TEST_F(DatabaseCreationTest, EachDatabaseHasAnIdentityOfItsOwnAtItsPlace) {
    QTemporaryDir other;
    ASSERT_EQ(DatabaseCreation::Create(DataDir(), "admin", "secret").result, Result::Created);
    ASSERT_EQ(DatabaseCreation::Create(other.path(), "admin", "secret").result, Result::Created);
    const std::optional<QString> identity = DatabaseIdentity::Of(DbPath(), DatabasePassword());
    const QByteArray database = ReadAll(DbPath());

    ASSERT_TRUE(identity.has_value());
    EXPECT_FALSE(identity->isEmpty());
    EXPECT_NE(DatabaseIdentity::Of(DatabaseCreation::DatabasePathIn(other.path()), DatabasePassword()),
              identity);
    EXPECT_EQ(DatabaseIdentity::Claim(DbPath(), DatabasePassword()), *identity);
    EXPECT_EQ(ReadAll(DbPath()), database);
}

// The program killed during a first start leaves the database under its building name: it is
// never taken for the studio's data, and the next creation starts afresh over it.
TEST_F(DatabaseCreationTest, ALeftoverOfACreationCutShortIsMadeAfresh) {
    ASSERT_TRUE(QDir().mkpath(DataDir() + "/dbo"));
    WriteFile(Building(), QByteArray(4096, 'x'));
    WriteFile(Building() + "-journal", "half a transaction");
    EXPECT_FALSE(DatabaseCreation::DatabaseThere(DataDir()));

    ASSERT_EQ(DatabaseCreation::Create(DataDir(), "admin", "secret").result, Result::Created);

    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(DbPath(), DatabasePassword()));
    EXPECT_EQ(FolderEntries(DataDir() + "/dbo"), QStringList{"mydbo.mdb"});
}

// Whatever stands at the database's name (a database, a damaged file, a link) stays as it is.
TEST_F(DatabaseCreationTest, NeverReplacesWhatStandsAtTheDatabasesName) {
    ASSERT_TRUE(QDir().mkpath(DataDir() + "/dbo"));
    WriteFile(DbPath(), "not a database, but the studio's file");

    EXPECT_EQ(DatabaseCreation::Create(DataDir(), "admin", "secret").result, Result::AlreadyThere);
    EXPECT_EQ(ReadAll(DbPath()), "not a database, but the studio's file");

    ASSERT_TRUE(QFile::remove(DbPath()));
    ASSERT_TRUE(QFile::link(tmp.filePath("nowhere"), DbPath()));
    EXPECT_EQ(DatabaseCreation::Create(DataDir(), "admin", "secret").result, Result::AlreadyThere);
    EXPECT_FALSE(QFile::exists(tmp.filePath("nowhere")));
}

TEST_F(DatabaseCreationTest, AFolderThatCannotBeMadeLeavesNothing) {
    WriteFile(tmp.filePath("file"), "a file, not a folder");
    const QString underAFile = tmp.filePath("file/data");

    EXPECT_EQ(DatabaseCreation::Create(underAFile, "admin", "secret").result, Result::FoldersUncreatable);
    EXPECT_EQ(FolderEntries(tmp.path()), QStringList{"file"});
}

TEST_F(DatabaseCreationTest, APasswordOverTenBytesIsRefusedBeforeAnythingIsMade) {
    EXPECT_EQ(DatabaseCreation::Create(DataDir(), "admin", "婚纱摄影小店").result, Result::BadPassword);
    EXPECT_EQ(DatabaseCreation::Create(DataDir(), "admin", "").result, Result::BadPassword);
    EXPECT_FALSE(QDir(DataDir()).exists());
}

// A full disk during the creation: the engine's reason comes back, and neither the database,
// its building file nor the folders made for it are left.
TEST(DatabaseCreationOnAFullDisk, FailsAndRemovesWhatItMade) {
    SmallFileSystem disk(256);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "mounting needs root";
    ASSERT_TRUE(disk.FillUp(2048));

    const DatabaseCreation::Outcome outcome =
        DatabaseCreation::Create(disk.Path() + "/data", "admin", "secret");

    EXPECT_EQ(outcome.result, Result::Failed);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(FolderEntries(disk.Path()), QStringList{".filler"});
}

} // namespace
