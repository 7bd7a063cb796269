/*
 * Runs DbTool commands in-process against a fresh temporary data folder and checks the resulting
 * database by opening it directly with SqlConnection. Run builds a new DbTool for each call,
 * feeding it the typed text as standard input and capturing its standard output and error into the
 * fixture's output and errors strings. The tests cover create, seed, rekey and the user-password
 * command, including their refusals. Each refusal is expected to leave the database file
 * byte-for-byte unchanged. PasswordSetting scopes override the database password that
 * DatabasePassword() reports, which lets tests check the empty-password and wrong-password cases.
 */
#include "DbTool.h"
#include "Seeder.h"
#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/SqlConnection.h"
#include "db/core/StaticResultSet.h"
#include "filesafety/DatabaseCreation.h"
#include "filesafety/MirrorMarker.h"
#include "support/Files.h"
#include "support/PasswordSetting.h"
#include "passwords/PasswordHash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class DbToolTest : public ::testing::Test {
  protected:
    // Both captures are cleared first, so after a call output and errors hold only what that one
    // command wrote. The result is the command's exit code, with 0 meaning success in every test
    // here.
    int Run(const std::function<int(DbTool&)>& command, QString typed = {}) {
        output.clear();
        errors.clear();
        QTextStream in(&typed);
        QTextStream out(&output);
        QTextStream err(&errors);
        DbTool tool(in, out, err);
        return command(tool);
    }
    // A trailing newline is appended, as a shell-written file would end. The tool must strip it,
    // because tests later verify the password without the newline. The full path is returned so it
    // can be passed as a password-file argument.
    QString WriteFile(const QString& name, const QString& text) const {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8() + "\n");
        return file.fileName();
    }
    // Returns the given field's text for every row, in query order. A failed open is only a
    // non-fatal expectation, so the test goes on and then compares against whatever list comes
    // back.
    QStringList Column(const QString& path, const QString& password, const QString& sql,
                       const QString& field) {
        SqlConnection connection;
        EXPECT_TRUE(connection.Open(path, password)) << connection.LastError().toStdString();
        auto rows = connection.Query(sql);
        QStringList values;
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            QString text;
            rows->FieldText(field, &text);
            values.append(text);
        }
        return values;
    }
    QString DbPath() const { return DatabaseCreation::DatabasePathIn(dir.path()); }

    // A new QTemporaryDir is made for each test, so every test starts with no database and no
    // mirror folder.
    QTemporaryDir dir;
    QString output;
    QString errors;
};

// Besides the admin row, create fills in the mirror path as an absolute folder with a trailing
// slash and makes that folder. It also sets the per-line print count to 1 and adds one
// receptionist row and one package row.
TEST_F(DbToolTest, CreateMakesTheDeliveredDatabase) {
    const QString pw = WriteFile("pw", "s3cret");
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "boss", pw); }), 0) << errors.toStdString();
    const QString password = DatabasePassword();
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM admin", "用户名"), QStringList{"boss"});
    const QString hash = Column(DbPath(), password, "SELECT * FROM admin", "密码").value(0);
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(VerifyPassword("s3cret", hash));
    // The password may reach the database only as a hash, never in the command's printed output.
    EXPECT_FALSE(output.contains("s3cret"));
    const QString mirror = Column(DbPath(), password, "SELECT * FROM 系统设置", "同步数据库path").value(0);
    EXPECT_EQ(mirror, QDir(dir.path()).absoluteFilePath("mirror") + "/");
    EXPECT_TRUE(QDir(mirror).exists());
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM 系统设置", "每行打印条数"), QStringList{"1"});
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM 接待小姐", "小姐名字").size(), 1);
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM 套系名称", "套系名称").size(), 1);

    // The file is encrypted: neither an empty password nor a different one opens it.
    SqlConnection withoutPassword;
    EXPECT_FALSE(withoutPassword.Open(DbPath(), ""));
    EXPECT_FALSE(withoutPassword.Open(DbPath(), "kestra"));
}

TEST_F(DbToolTest, CreateGeneratesAndPrintsAPasswordOnceAndRefusesToOverwrite) {
    // With no password file, create makes up a password and prints it in the form "password:
    // <value>". The capture group takes the value up to the next whitespace.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    const QRegularExpressionMatch printed = QRegularExpression("password: (\\S+)").match(output);
    ASSERT_TRUE(printed.hasMatch()) << output.toStdString();
    const QString hash = Column(DbPath(), DatabasePassword(), "SELECT * FROM admin", "密码").value(0);
    EXPECT_TRUE(VerifyPassword(printed.captured(1), hash));

    const QByteArray before = [&] {
        QFile f(DbPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A second create on the same folder must fail with kDatabaseExists and leave the existing
    // file's bytes exactly as they were.
    EXPECT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), DbTool::kDatabaseExists);
    EXPECT_TRUE(errors.contains("already exists"));
    QFile after(DbPath());
    after.open(QIODevice::ReadOnly);
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(DbToolTest, RekeyChangesThePasswordOfTheDatabaseAndItsMirror) {
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    // A plain copy of the database stands in as the mirror file, so rekey has a second encrypted
    // file to change.
    const QString mirror = dir.filePath("mirror/资料同步.gmd");
    ASSERT_TRUE(QFile::copy(DbPath(), mirror));
    ASSERT_EQ(Run([&](DbTool& t) { return t.Rekey(dir.path(), WriteFile("new", "n3w-key")); }), 0)
        << errors.toStdString();
    // Both files must stop opening with the old database password and start opening with the new
    // one.
    for (const QString& path : {DbPath(), mirror}) {
        SqlConnection connection;
        EXPECT_FALSE(connection.Open(path, DatabasePassword()));
        EXPECT_TRUE(connection.Open(path, "n3w-key")) << path.toStdString();
    }
}

TEST_F(DbToolTest, SeedAddsDeterministicRecordsInStoredForms) {
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    // Seed takes a record count (200) and a seed (7). Every seeded row must carry a 佳期 value in
    // one of the three stored date shapes.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Seed(dir.path(), 200, 7); }), 0) << errors.toStdString();
    const QStringList dates = Column(DbPath(), DatabasePassword(), "SELECT * FROM 列表", "佳期");
    ASSERT_EQ(dates.size(), 200);
    const QRegularExpression storedDate(R"(^(\d{4}-\d{1,2}-\d{1,2}|\d{4}-00-00|00-00-00)$)");
    for (const QString& date : dates)
        EXPECT_TRUE(storedDate.match(date).hasMatch()) << date.toStdString();
    // The all-zero date must occur at least once. At least one date must also hold a zero-padded
    // month or day without ending in "00", for example 2023-05-07.
    EXPECT_TRUE(dates.contains("00-00-00"));
    const QRegularExpression withZero(R"(-0\d)");
    EXPECT_TRUE(std::any_of(dates.begin(), dates.end(), [&](const QString& d) {
        return withZero.match(d).hasMatch() && !d.endsWith("00");
    }));
    for (const QString& price : Column(DbPath(), DatabasePassword(), "SELECT * FROM 列表", "套系金额"))
        EXPECT_FALSE(price.isEmpty());

    // Seeders with equal seeds give equal first records, and a different seed gives a different
    // one. Each record has one value per stored column of the customer table.
    Seeder a(7), b(7), c(8);
    const QStringList first = a.NextRecord();
    EXPECT_EQ(first, b.NextRecord());
    EXPECT_NE(first, c.NextRecord());
    EXPECT_EQ(first.size(), CustomerTable::StoredColumnNames().size());
}

// Passwords typed at the prompt arrive one per line, also when they are piped in.
TEST_F(DbToolTest, RekeyReadsATypedPasswordTwice) {
    // The typed lines "n3w-key" and "other" differ, so the command exits 1 and the old database
    // password still opens the file.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);

    EXPECT_EQ(Run([&](DbTool& t) { return t.Rekey(dir.path(), {}); }, "n3w-key\nother\n"), 1);
    EXPECT_TRUE(errors.contains("differ")) << errors.toStdString();
    SqlConnection connection;
    EXPECT_TRUE(connection.Open(DbPath(), DatabasePassword()));

    // The same connection object is reopened with each password, and an open succeeds only with
    // the password set last.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Rekey(dir.path(), {}); }, "n3w-key\nn3w-key\n"), 0)
        << errors.toStdString();
    EXPECT_TRUE(connection.Open(DbPath(), "n3w-key"));
    EXPECT_FALSE(connection.Open(DbPath(), DatabasePassword()));
}

TEST_F(DbToolTest, AMissingPasswordFileIsNamedAndNothingChanges) {
    const QString missing = dir.filePath("no-such-file");
    EXPECT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", missing); }), 1);
    // The error names the full path and ends with the system's reason for the failed read. Create
    // stops before any database file exists.
    EXPECT_EQ(errors, "Cannot read the password file " + missing + ": No such file or directory\n");
    EXPECT_FALSE(QFile::exists(DbPath()));

    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    // Rekey checks the password file before touching the database, so the old database password
    // still works afterwards.
    EXPECT_EQ(Run([&](DbTool& t) { return t.Rekey(dir.path(), missing); }), 1);
    EXPECT_TRUE(errors.startsWith("Cannot read the password file")) << errors.toStdString();
    SqlConnection connection;
    EXPECT_TRUE(connection.Open(DbPath(), DatabasePassword()));
}

// One case of the first-user password length check: the password text and the exit code create
// must return for it.
struct FirstPassword {
    const char* name;
    QString password;
    int exitCode;
};

// Makes gtest print only the case name in failure messages, instead of the QString's raw bytes.
void PrintTo(const FirstPassword& p, std::ostream* os) {
    *os << p.name;
}

class DbToolFirstPassword : public DbToolTest, public ::testing::WithParamInterface<FirstPassword> {};

// The login takes up to ten bytes with a Chinese character counted as two; so does create.
TEST_P(DbToolFirstPassword, IsCountedInGb18030Bytes) {
    const QString file = WriteFile("pw", GetParam().password);
    EXPECT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", file); }), GetParam().exitCode)
        << errors.toStdString();
    // On success the stored hash must match the password. On refusal the error must state the byte
    // limit, and no database may be left behind.
    if (GetParam().exitCode == 0) {
        const QString hash = Column(DbPath(), DatabasePassword(), "SELECT * FROM admin", "密码").value(0);
        EXPECT_TRUE(VerifyPassword(GetParam().password, hash));
    } else {
        EXPECT_TRUE(errors.contains("1 to 10 bytes")) << errors.toStdString();
        EXPECT_FALSE(QFile::exists(DbPath()));
    }
}

// Counted in GB18030 bytes: four Chinese characters are 8 bytes and five are 10, so both pass. Six
// are 12 and fail. Ten ASCII letters are 10 bytes and pass, eleven fail.
INSTANTIATE_TEST_SUITE_P(Lengths, DbToolFirstPassword,
                         ::testing::Values(FirstPassword{"FourChinese", "婚纱摄影", 0},
                                           FirstPassword{"FiveChinese", "婚纱摄影店", 0},
                                           FirstPassword{"TenAscii", "abcdefghij", 0},
                                           FirstPassword{"SixChinese", "婚纱摄影小店", 1},
                                           FirstPassword{"ElevenAscii", "abcdefghijk", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DbToolTest, AnEmptyDatabasePasswordIsRefused) {
    {
        // The empty PasswordSetting holds only inside this block. Within it both the tool and a
        // bare SqlConnection in Create mode refuse, and neither leaves a file.
        const PasswordSetting empty("");
        EXPECT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 1);
        EXPECT_TRUE(errors.contains("must not be empty")) << errors.toStdString();
        EXPECT_FALSE(QFile::exists(DbPath()));
        SqlConnection connection;
        EXPECT_FALSE(connection.Open(dir.filePath("plain.db"), "", SqlConnection::Mode::Create));
        EXPECT_FALSE(QFile::exists(dir.filePath("plain.db")));
    }
    // Once the block ends, the default database password is back in effect, which confirms the
    // override was scoped.
    ASSERT_EQ(DatabasePassword(), "kestra207");
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    const QByteArray before = [&] {
        QFile f(DbPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // This override lasts to the end of the test. Seed and rekey must both refuse, and the
    // database made under the default password must keep its exact bytes.
    const PasswordSetting empty("");
    EXPECT_EQ(Run([&](DbTool& t) { return t.Seed(dir.path(), 5, 1); }), 1);
    EXPECT_EQ(Run([&](DbTool& t) { return t.Rekey(dir.path(), WriteFile("new", "n3w-key")); }), 1);
    QFile after(DbPath());
    after.open(QIODevice::ReadOnly);
    EXPECT_EQ(after.readAll(), before);
}

// Records added by the tool reach the database alone, so the mirror no longer counts as in step.
TEST_F(DbToolTest, SeedTakesTheMirrorMarkerAway) {
    // The marker file beside the database records the mirror path, which stands for a mirror that
    // is in step with the database.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    QFile marker(QFileInfo(DbPath()).absolutePath() + "/mirror-in-step");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(dir.filePath("mirror/资料同步.gmd").toUtf8());
    marker.close();

    ASSERT_EQ(Run([&](DbTool& t) { return t.Seed(dir.path(), 3, 1); }), 0);

    // After seeding, the file itself is gone and MirrorMarker::Take finds no mirror path.
    EXPECT_FALSE(marker.exists());
    EXPECT_TRUE(MirrorMarker::Take(DbPath()).isEmpty());
}

// A forgotten password is replaced without the old one: every row of the user gets the new one,
// the other users keep theirs, and the mirror no longer counts as in step.
TEST_F(DbToolTest, PasswdSetsTheUsersPasswordWithoutTheOldOne) {
    // The extra rows give admin two rows and add a second user, 李四, whose password must survive
    // the change.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", WriteFile("pw", "forgotten")); }), 0);
    {
        SqlConnection connection;
        ASSERT_TRUE(connection.Open(DbPath(), DatabasePassword()));
        for (const auto& [name, password] : {std::pair{"admin", "second"}, std::pair{"李四", "keep"}})
            ASSERT_TRUE(connection.Execute("INSERT INTO admin (用户名, 密码) VALUES (?, ?)",
                                           {name, HashPassword(password)}));
    }
    QFile marker(QFileInfo(DbPath()).absolutePath() + "/mirror-in-step");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    // The new password is typed twice at the prompt. No old password is asked for, and the new one
    // must not be echoed to output.
    ASSERT_EQ(
        Run([&](DbTool& t) { return t.SetUserPassword(dir.path(), {}, "admin", {}); }, "新密码\n新密码\n"), 0)
        << errors.toStdString();

    EXPECT_FALSE(output.contains("新密码"));
    const QString users = "SELECT * FROM admin ORDER BY 用户名";
    // Sorting by 用户名 puts both admin rows first, so hashes 0 and 1 belong to admin and hash 2
    // belongs to 李四.
    EXPECT_EQ(Column(DbPath(), DatabasePassword(), users, "用户名"), (QStringList{"admin", "admin", "李四"}));
    const QStringList hashes = Column(DbPath(), DatabasePassword(), users, "密码");
    ASSERT_EQ(hashes.size(), 3);
    EXPECT_TRUE(VerifyPassword("新密码", hashes[0]));
    EXPECT_TRUE(VerifyPassword("新密码", hashes[1]));
    EXPECT_TRUE(VerifyPassword("keep", hashes[2]));
    EXPECT_FALSE(marker.exists());
}

// One refusal case of the user-password command: the user named, the typed input, and the text the
// error must contain.
struct PasswdRefusal {
    const char* name;
    QString user;
    QString typed;
    QString error;
};

void PrintTo(const PasswdRefusal& c, std::ostream* os) {
    *os << c.name;
}

class DbToolPasswdRefuses : public DbToolTest, public ::testing::WithParamInterface<PasswdRefusal> {};

// Each refusal says why and leaves every password as it was.
TEST_P(DbToolPasswdRefuses, AndChangesNothing) {
    // Only one admin row exists, so value(0) of the hash column is that user's password after the
    // refused command.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", WriteFile("pw", "old")); }), 0);
    const PasswdRefusal& c = GetParam();
    EXPECT_EQ(Run([&](DbTool& t) { return t.SetUserPassword(dir.path(), {}, c.user, {}); }, c.typed), 1);
    EXPECT_TRUE(errors.contains(c.error)) << errors.toStdString();
    EXPECT_TRUE(
        VerifyPassword("old", Column(DbPath(), DatabasePassword(), "SELECT * FROM admin", "密码").value(0)));
}

// An empty line is 0 bytes, and six Chinese characters are 12 GB18030 bytes. Both fall outside the
// 1 to 10 byte range.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbToolPasswdRefuses,
    ::testing::Values(PasswdRefusal{"UnknownUser", "nobody", "neu\nneu\n", "There is no user \"nobody\""},
                      PasswdRefusal{"TypedDifferently", "admin", "neu\nnue\n", "The two passwords differ"},
                      PasswdRefusal{"Empty", "admin", "\n\n", "1 to 10 bytes"},
                      PasswdRefusal{"TooLong", "admin", "婚纱摄影小店\n婚纱摄影小店\n", "1 to 10 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The database password opens the file, as for every command: without it nothing is changed.
TEST_F(DbToolTest, PasswdNeedsTheDatabasePassword) {
    // An empty and a wrong database password are each tried in turn. After both, the file bytes
    // are compared once with the bytes taken before.
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", WriteFile("pw", "old")); }), 0);
    const QByteArray before = ReadAll(DbPath());
    for (const QByteArray& wrong : {QByteArray(""), QByteArray("not-the-key")}) {
        const PasswordSetting setting(wrong);
        EXPECT_EQ(
            Run([&](DbTool& t) { return t.SetUserPassword(dir.path(), {}, "admin", {}); }, "neu\nneu\n"), 1)
            << wrong.toStdString();
        EXPECT_FALSE(errors.isEmpty());
    }
    EXPECT_EQ(ReadAll(DbPath()), before);
}

} // namespace
