// Backups and restores while the data is on a server the test run started: a backup is the
// server's data in an encrypted file, a restore puts such a file's data on the server.

#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseCheck.h"
#include "db/server/PgConnection.h"
#include "db/file/SqlConnection.h"
#include "autobackup/AutoBackup.h"
#include "autobackup/AutoBackupFiles.h"
#include "maintenance/BackupRestore.h"
#include "maintenance/MirrorRefresh.h"
#include "maintenance/RestoreTexts.h"
#include "filesafety/ServerData.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/NotAFile.h"
#include "support/PgTestServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kBackupDone = "成功备份数据库！";
const QString kOtherDesk = "其他电脑正在使用数据库，不能还原！请先关闭其他电脑上的程序。";
const QString kNotABackup = "所选文件不是有效的数据库备份，数据库未被改动！";
const QString kUnopenable = "打开备份文件时发生错误！可能是文件名或路径不正确。";
const QString kWithoutPasswords =
    "ALTER TABLE admin RENAME TO 旧; CREATE TABLE admin AS SELECT 用户名 FROM 旧; DROP TABLE 旧";

Message Inform(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

// The program on a server database that took the data of a studio's file (three records), with
// its connection open as the main window holds it.
class ServerModeTest : public PgDatabaseTest {
  protected:
    void SetUp() override {
        PgDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        url.emplace("LUMESTRA_DB_URL", m_db->ConnectionText().toUtf8());
        for (const char* groom : {"甲", "乙", "丙"})
            studio.AddRecord(studio.DbPath(), {"新郎姓名"}, {groom});
        ASSERT_TRUE(server.Open(m_db->ConnectionText())) << server.LastError().toStdString();
        const DataTransfer::Outcome imported =
            ServerData::Import(studio.DbPath(), DatabasePassword(), server);
        ASSERT_TRUE(imported.done) << imported.error.toStdString();
        ASSERT_EQ(access.Open(CurrentDataSource()), 1);
        ASSERT_TRUE(access.ServerMode());
        // The server's data now differs from the file's.
        ASSERT_EQ(access.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = 2", {"服务器上改的"}), 1);
    }

    // The question before a restore from `backup` (of `backupRecords`) over `serverRecords`.
    static Message Question(const QString& backup, qint64 backupRecords, qint64 serverRecords) {
        return {RestoreTexts::Question(RestoreTexts::Place::Server, QFileInfo(backup).lastModified(),
                                       backupRecords, serverRecords),
                "确认还原", MessageButtons::OkCancel, MessageIcon::None};
    }
    static QString KeptPath() {
        return QFileInfo(MainDatabasePath()).absolutePath() + "/" + BackupRestore::kReplacedFileName;
    }
    TableRows FileRows(const QString& path) {
        SqlConnection file;
        EXPECT_TRUE(file.Open(path, DatabasePassword())) << file.LastError().toStdString();
        return ReadTableRows(file);
    }
    QString Backup(const QString& chosen) {
        FileChoiceScript files({chosen});
        tool.OnBackup();
        return WithBackupEnding(chosen);
    }
    void Restore(const QString& chosen, MessageReply answer = MessageReply::Ok) {
        FileChoiceScript files({chosen});
        messages.replies = {answer};
        tool.OnRestore();
    }

    TestDatabase studio;
    std::optional<ScopedEnvironment> url;
    PgConnection server; // looks at the server outside the program's connection
    MessageRecorder messages;
    WindowDb access;
    QTemporaryDir backups;
    int reloads = 0;
    BackupRestore tool{access, nullptr, [this] { ++reloads; }};
};

// The backup holds the server's rows (not the studio's old file), opens as the program's database
// and is private; nothing else is left in the folder.
TEST_F(ServerModeTest, ABackupIsTheServersDataInAFileTheProgramOpens) {
    const QString written = Backup(backups.filePath("服务器备份"));

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kBackupDone)});
    EXPECT_EQ(FolderEntries(backups.path()), QStringList{"服务器备份.gmd"});
    EXPECT_TRUE(DatabaseCheck::IsProgramDatabase(written, DatabasePassword()));
    EXPECT_EQ(FileMode(written), 0600);
    const TableRows rows = FileRows(written);
    EXPECT_EQ(rows, ReadTableRows(server));
    EXPECT_EQ(rows[CustomerTable::kTable][1][0], "服务器上改的");
}

// A restore puts the file's rows in place of all the server's, keys as the file has them; the
// server numbers a new record after the largest key restored, as the restored file itself would.
TEST_F(ServerModeTest, ARestoreReplacesTheServersRows) {
    const QString backup = Backup(backups.filePath("备份.gmd"));
    const TableRows backedUp = FileRows(backup);
    ASSERT_EQ(access.Execute("DELETE FROM 列表 WHERE 编号 = 1"), 1);
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES ('后来的')"), 1);
    ASSERT_EQ(access.Execute("INSERT INTO admin (用户名, 密码) VALUES ('前台', 'x')"), 1);
    messages.messages.clear();
    const TableRows replaced = ReadTableRows(server);
    const QStringList entries = FolderEntries(QFileInfo(KeptPath()).absolutePath());

    Restore(backup);

    EXPECT_EQ(messages.messages,
              (QList<Message>{Question(backup, 3, 3), Inform(RestoreTexts::Done(KeptPath()))}));
    // The server's data before the restore are kept in a private file the program opens.
    EXPECT_EQ(FileRows(KeptPath()), replaced);
    EXPECT_EQ(FileMode(KeptPath()), 0600);
    EXPECT_EQ(FolderEntries(QFileInfo(KeptPath()).absolutePath()),
              entries + QStringList{BackupRestore::kReplacedFileName});
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(ReadTableRows(server), backedUp);
    const auto record = server.InsertRow(CustomerTable::kTable, {"新郎姓名"}, {"新"}, std::nullopt);
    ASSERT_TRUE(record) << server.LastError().toStdString();
    EXPECT_EQ(*record, 4);
}

// The server ends the restore's session in the middle of its transaction (it allows no pause
// within one): the restore fails with the engine's text and the server keeps every row, none of
// the later statements having run on a new connection of their own.
TEST_F(ServerModeTest, ARestoreWhoseConnectionIsLostChangesNothing) {
    studio.Exec(studio.DbPath(), "INSERT INTO 列表 (新郎姓名) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                 "SELECT i + 1 FROM n WHERE i < 5000) SELECT 'x' || i FROM n");
    const TableRows before = ReadTableRows(server);
    WindowDb desk;
    ASSERT_EQ(desk.Open(DataSource{
                  {}, {}, m_db->ConnectionText() + "&options=-c%20idle_in_transaction_session_timeout%3D1"}),
              1);

    const DataTransfer::Outcome outcome = desk.ReplaceData(studio.DbPath(), DatabasePassword());

    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.error.contains("connection")) << outcome.error.toStdString(); // the engine's text
    EXPECT_EQ(ReadTableRows(server), before);
}

struct RefusedRestore {
    const char* name;
    bool anotherDesk;
    MessageReply answer;
    bool chooseABackup;
    QList<Message> messages; // after the question, when one is asked
    bool asked;
};

void PrintTo(const RefusedRestore& c, std::ostream* os) {
    *os << c.name;
}

class RestoreRefused : public ServerModeTest, public ::testing::WithParamInterface<RefusedRestore> {};

// The server keeps every row, and the window is not reloaded.
TEST_P(RestoreRefused, AndTheServerKeepsItsRows) {
    const QString backup = Backup(backups.filePath("备份.gmd"));
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES ('后来的')"), 1);
    const QString notABackup = backups.filePath("笔记.gmd");
    WriteFile(notABackup, "not a database");
    std::optional<PgTestClient> otherDesk;
    if (GetParam().anotherDesk) {
        otherDesk.emplace(m_db->ConnectionText() + "&application_name=lumestra%20front-desk-2:4711");
        ASSERT_TRUE(otherDesk->IsOpen()) << otherDesk->Error().toStdString();
    }
    const TableRows before = ReadTableRows(server);
    messages.messages.clear();

    const QStringList entries = FolderEntries(QFileInfo(KeptPath()).absolutePath());

    Restore(GetParam().chooseABackup ? backup : notABackup, GetParam().answer);

    const QList<Message> asked = GetParam().asked ? QList<Message>{Question(backup, 3, 4)} : QList<Message>{};
    EXPECT_EQ(messages.messages, asked + GetParam().messages);
    EXPECT_EQ(ReadTableRows(server), before);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(FolderEntries(QFileInfo(KeptPath()).absolutePath()), entries) << "nothing kept, nothing left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreRefused,
    ::testing::Values(
        RefusedRestore{
            "WhileAnotherDeskIsConnected", true, MessageReply::Ok, true, {Inform(kOtherDesk)}, false},
        RefusedRestore{"WhenTheUserDeclines", false, MessageReply::Cancel, true, {}, true},
        RefusedRestore{
            "FromAFileThatIsNoBackup", false, MessageReply::Ok, false, {Inform(kNotABackup)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A column the file lacks would be read as a text of its own name: every user's password would
// become "密码".
TEST_F(ServerModeTest, ARestoreOfAFileWithAColumnMissingIsRefused) {
    const QString backup = Backup(backups.filePath("备份.gmd"));
    TestDatabase::ExecScript(backup, kWithoutPasswords);
    const TableRows before = ReadTableRows(server);
    messages.messages.clear();

    Restore(backup);

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kNotABackup)});
    EXPECT_EQ(ReadTableRows(server), before);
    EXPECT_EQ(reloads, 0);
}

class ServerRestoreFromNotAFile : public ServerModeTest, public ::testing::WithParamInterface<NotAFile> {};

// Refused before a byte is read: a FIFO would keep the program waiting for ever.
TEST_P(ServerRestoreFromNotAFile, ChangesNothing) {
    const QString chosen = backups.filePath("备份.gmd");
    GetParam().make(chosen);
    const TableRows before = ReadTableRows(server);

    Restore(chosen);

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kUnopenable)});
    EXPECT_EQ(ReadTableRows(server), before);
    EXPECT_EQ(reloads, 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, ServerRestoreFromNotAFile, ::testing::ValuesIn(NotRegularFiles()),
                         NotAFileName);

// The mirror belongs to a single desk's file: on a server the refresh makes none and leaves the
// connection open on the server.
TEST_F(ServerModeTest, TheMirrorRefreshLeavesTheMirrorOut) {
    EXPECT_EQ(MirrorRefresh(access, nullptr).RefreshMirror(), 1);

    EXPECT_FALSE(QFile::exists(studio.MirrorPath()));
    EXPECT_EQ(access.DbOpen(), 1);
    EXPECT_TRUE(access.ServerMode());
    EXPECT_FALSE(access.MirrorAttached());
}

// The automatic backup writes the server's data, read on a connection of its own.
TEST_F(ServerModeTest, TheAutomaticBackupWritesTheServersData) {
    ASSERT_TRUE((AutoBackupSettings{true, backups.path(), {}}.Save()));
    const QDateTime now = QDateTime::fromString("2026-01-04 18:00", "yyyy-MM-dd HH:mm");
    AutoBackup automatic(nullptr, [now] { return now; });

    automatic.Start();
    automatic.WaitUntilIdle();

    EXPECT_EQ(FolderEntries(backups.path()), QStringList{AutoBackupFiles::FileName(now)});
    EXPECT_EQ(FileRows(backups.filePath(AutoBackupFiles::FileName(now))), ReadTableRows(server));
}

} // namespace
