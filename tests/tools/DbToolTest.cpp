#include "DbTool.h"
#include "Seeder.h"
#include "common/MessageService.h"
#include "db/AccessDb.h"
#include "db/SqlConnection.h"
#include "db/StaticResultSet.h"
#include "users/PasswordHash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class DbToolTest : public ::testing::Test {
  protected:
    int Run(const std::function<int(DbTool&)>& command) {
        output.clear();
        errors.clear();
        QTextStream out(&output);
        QTextStream err(&errors);
        DbTool tool(out, err);
        return command(tool);
    }
    QString WriteFile(const QString& name, const QString& text) const {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8() + "\n");
        return file.fileName();
    }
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
    QString DbPath() const { return DbTool::DatabasePathIn(dir.path()); }

    QTemporaryDir dir;
    QString output;
    QString errors;
};

TEST_F(DbToolTest, CreateMakesTheDeliveredDatabase) {
    const QString pw = WriteFile("pw", "s3cret");
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "boss", pw); }), 0) << errors.toStdString();
    const QString password = DatabasePassword();
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM admin", "用户名"), QStringList{"boss"});
    const QString hash = Column(DbPath(), password, "SELECT * FROM admin", "密码").value(0);
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(VerifyPassword("s3cret", hash));
    EXPECT_FALSE(output.contains("s3cret"));
    const QString mirror = Column(DbPath(), password, "SELECT * FROM 系统设置", "同步数据库path").value(0);
    EXPECT_EQ(mirror, QDir(dir.path()).absoluteFilePath("mirror") + "/");
    EXPECT_TRUE(QDir(mirror).exists());
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM 系统设置", "每行打印条数"), QStringList{"1"});
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM 接待小姐", "小姐名字").size(), 1);
    EXPECT_EQ(Column(DbPath(), password, "SELECT * FROM 套系名称", "套系名称").size(), 1);

    SqlConnection withoutPassword;
    EXPECT_FALSE(withoutPassword.Open(DbPath(), ""));
    EXPECT_FALSE(withoutPassword.Open(DbPath(), "kestra"));
}

TEST_F(DbToolTest, CreateGeneratesAndPrintsAPasswordOnceAndRefusesToOverwrite) {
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
    EXPECT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 1);
    EXPECT_TRUE(errors.contains("already exists"));
    QFile after(DbPath());
    after.open(QIODevice::ReadOnly);
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(DbToolTest, RekeyChangesThePasswordOfTheDatabaseAndItsMirror) {
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    const QString mirror = dir.filePath("mirror/资料同步.gmd");
    ASSERT_TRUE(QFile::copy(DbPath(), mirror));
    ASSERT_EQ(Run([&](DbTool& t) { return t.Rekey(dir.path(), WriteFile("new", "n3w-key")); }), 0)
        << errors.toStdString();
    for (const QString& path : {DbPath(), mirror}) {
        SqlConnection connection;
        EXPECT_FALSE(connection.Open(path, DatabasePassword()));
        EXPECT_TRUE(connection.Open(path, "n3w-key")) << path.toStdString();
    }
}

TEST_F(DbToolTest, SeedAddsDeterministicRecordsInStoredForms) {
    ASSERT_EQ(Run([&](DbTool& t) { return t.Create(dir.path(), "admin", {}); }), 0);
    ASSERT_EQ(Run([&](DbTool& t) { return t.Seed(dir.path(), 200, 7); }), 0) << errors.toStdString();
    const QStringList dates = Column(DbPath(), DatabasePassword(), "SELECT * FROM 列表", "佳期");
    ASSERT_EQ(dates.size(), 200);
    const QRegularExpression storedDate(R"(^(\d{4}-\d{1,2}-\d{1,2}|\d{4}-00-00|00-00-00)$)");
    for (const QString& date : dates)
        EXPECT_TRUE(storedDate.match(date).hasMatch()) << date.toStdString();
    EXPECT_TRUE(dates.contains("00-00-00"));
    const QRegularExpression withZero(R"(-0\d)");
    EXPECT_TRUE(std::any_of(dates.begin(), dates.end(), [&](const QString& d) {
        return withZero.match(d).hasMatch() && !d.endsWith("00");
    }));
    for (const QString& price : Column(DbPath(), DatabasePassword(), "SELECT * FROM 列表", "套系金额"))
        EXPECT_FALSE(price.isEmpty());

    Seeder a(7), b(7), c(8);
    const QStringList first = a.NextRecord();
    EXPECT_EQ(first, b.NextRecord());
    EXPECT_NE(first, c.NextRecord());
    EXPECT_EQ(first.size(), Seeder::Columns().size());
}

} // namespace
