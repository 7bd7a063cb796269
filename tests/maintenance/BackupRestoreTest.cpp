/*
 * Tests BackupRestore's backup and restore commands by scripting the file dialog's answer and
 * recording every message and copy-dialog label the commands produce. The fixture builds a test
 * database with one record, "甲", and attaches its mirror to a WindowDb connection. The tool under
 * test gets a reload callback that runs the same mirror refresh. After each command the tests
 * check the bytes written, the exact sequence of messages, the files left in each folder, and that
 * the connection is open again with the expected mirror. Parameterized suites cover name endings,
 * non-regular targets and sources, targets among the data, read-only marks and foreign backup
 * files. Tests that need a small tmpfs skip themselves when it cannot be mounted.
 */
#include "maintenance/BackupRestore.h"
#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/file/Schema.h"
#include "db/file/SqlConnection.h"
#include "db/file/Sqlite.h"
#include "autobackup/AutoBackupSettings.h"
#include "maintenance/MirrorRefresh.h"
#include "maintenance/RestoreTexts.h"
#include "support/CopyDialogWatcher.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/NotAFile.h"
#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

// The expected texts are compared whole against recorded messages, so any change of wording in the
// tool must be made here too.
const QString kBackupDone = "成功备份数据库！";
const QString kCannotCreate = "创建备份文件时发生错误！可能是文件名或路径不正确。";
const QString kNotABackup = "所选文件不是有效的数据库备份，数据库未被改动！";
const QString kRestoreFailed = "还原数据库时发生错误！数据库未被改动。";
const QString kUnopenable = "打开备份文件时发生错误！可能是文件名或路径不正确。";
// Shown when the target is the database, the mirror, or a file in the database's folder, reached
// directly or through a link.
const QString kAmongTheData =
    "不能备份到数据库或同步数据库本身，也不能备份到数据库所在的文件夹，请选择其他位置。";
// Ordering by 编号 keeps Grooms lists stable: after record 1 is updated to "丙" and a second record
// "乙" is inserted, the list is {"丙", "乙"}.
const QString kRecords = "SELECT * FROM 列表 ORDER BY 编号";

// Every informational message has this shape: the program name as title, Ok only and no icon. A
// recorded message equals it only if all four fields match.
Message Inform(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

// For example, WithReason(kCannotCreate, "磁盘已满") is the text, then CRLF, then the label, then the
// reason. The separator must match the tool's byte for byte.
QString WithReason(const QString& text, const QString& reason) {
    return text + "\r\n错误信息:" + reason;
}

// Adds 200 records with long addresses, some 150 KB.
void Grow(const QString& path) {
    // The 200 inserts run in one transaction so they commit once. An ASSERT here only leaves Grow,
    // so callers check the resulting size themselves.
    SqlConnection connection;
    ASSERT_TRUE(connection.Open(path, DatabasePassword()));
    ASSERT_TRUE(connection.ExecuteNative("BEGIN"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(connection.Execute("INSERT INTO 列表 (家庭地址) VALUES (?)", {QString(200, u'址')}));
    ASSERT_TRUE(connection.ExecuteNative("COMMIT"));
}

// Hidden files are listed so that the ".name.XXXXXX" temporary copies show up. Sorting by name
// makes list comparisons independent of directory order. Folders are not listed.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A connection with its mirror attached, as the main window holds it after the login; the
// restore's reload is the mirror refresh.
class BackupRestoreTest : public ::testing::Test {
  protected:
    // A refresh returns 1 once the mirror is built and attached. The recorders are cleared
    // afterwards so each test sees only what its own commands produced.
    void SetUp() override {
        db.AddRecord(db.DbPath(), {"新郎姓名"}, {"甲"});
        ASSERT_EQ(MirrorRefresh(access, nullptr).RefreshMirror(), 1);
        messages.messages.clear();
        copies.labels.clear();
    }

    // The scripted choice answers the save dialog with `chosen`; an empty string acts as a
    // cancelled dialog. The check requires exactly one Save request, with the gmd filter and no
    // start folder.
    void Backup(const QString& chosen) {
        FileChoiceScript files({chosen});
        tool.OnBackup();
        EXPECT_EQ(files.requests,
                  (QList<FileDialogRequest>{{FileDialogKind::Save, "数据库备份文件(*.gmd)", {}}}));
    }
    // Like Backup, but the dialog is an Open dialog that starts in DefaultBackupFolder().
    void Restore(const QString& chosen) {
        FileChoiceScript files({chosen});
        tool.OnRestore();
        EXPECT_EQ(files.requests, (QList<FileDialogRequest>{{FileDialogKind::Open, "数据库备份文件(*.gmd)",
                                                             DefaultBackupFolder()}}));
    }
    QString BackupPath(const QString& name = "备份.gmd") const { return backups.filePath(name); }
    QStringList Grooms(const QString& path) const { return db.Column(path, kRecords, "新郎姓名"); }
    // MainDatabasePath() follows ProgramInfo::SetProgramDir, so after a test moves the program
    // folder this names the new folder.
    QString DboFolder() const { return QFileInfo(MainDatabasePath()).absolutePath(); }
    QString KeptPath() const { return DboFolder() + "/" + BackupRestore::kReplacedFileName; }
    // The question before a restore from `backup` (of `backupRecords`) over `currentRecords`.
    static Message Question(const QString& backup, qint64 backupRecords, qint64 currentRecords) {
        // The backup's modification time is read now, so the expected question must be built after
        // the last write to the backup.
        return {RestoreTexts::Question(RestoreTexts::Place::File, QFileInfo(backup).lastModified(),
                                       backupRecords, currentRecords),
                "确认还原", MessageButtons::OkCancel, MessageIcon::None};
    }
    // Built from KeptPath(), so the expected text follows the current program folder.
    Message Done() const { return Inform(RestoreTexts::Done(KeptPath())); }

    // Both files exactly as before, nothing left in the database's folder, the connection open again
    // with its mirror.
    void ExpectNothingChanged(const QByteArray& database, const QByteArray& mirror) const {
        // Comparing whole contents shows that no partial write happened. The folder listing shows
        // that neither a kept file nor a temporary copy was left behind.
        EXPECT_EQ(ReadAll(MainDatabasePath()), database);
        EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
        EXPECT_EQ(Entries(DboFolder()), QStringList{"mydbo.mdb"});
        EXPECT_EQ(access.DbOpen(), 1);
        EXPECT_EQ(access.MirrorPath(), db.MirrorPath());
    }

    // An edit through the connection after the restore: every record stays, in both files.
    void ExpectAnEditKeepsEveryRecord() {
        // Record 1 is SetUp's "甲". Seeing the edit in both files proves the mirror is still
        // attached. A restored backup carrying the list-emptying trigger would leave both lists
        // empty here.
        ASSERT_EQ(access.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = 1", {"丁"}), 1);
        EXPECT_EQ(Grooms(db.DbPath()), QStringList{"丁"});
        EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"丁"});
    }

    // Members are built in declaration order, so access and backups exist before tool, and tool is
    // destroyed first.
    TestDatabase db;
    MessageRecorder messages;
    CopyDialogWatcher copies;
    WindowDb access;
    QTemporaryDir backups;
    // The callback captures `this` and refreshes through `access`; it is valid only while the
    // fixture lives.
    BackupRestore tool{access, nullptr, [this] { MirrorRefresh(access, nullptr).RefreshMirror(); }};
};

// `typed` is the name given to the dialog; `written` is the file name the backup must produce.
struct EndingCase {
    const char* name;
    QString typed;
    QString written;
};

// Makes gtest print the case name instead of the struct's raw bytes.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class BackupEnding : public BackupRestoreTest, public ::testing::WithParamInterface<EndingCase> {};

// The file written is the database byte for byte, private, and opens with the database password.
TEST_P(BackupEnding, WritesTheDatabaseUnderTheCompletedName) {
    // Checking WithBackupEnding on its own first tells a naming failure apart from a writing
    // failure.
    EXPECT_EQ(WithBackupEnding(BackupPath(GetParam().typed)), BackupPath(GetParam().written));

    Backup(BackupPath(GetParam().typed));

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kBackupDone)});
    EXPECT_EQ(copies.labels, QStringList{"正在备份数据库..."});
    EXPECT_EQ(Entries(backups.path()), QStringList{GetParam().written});
    EXPECT_EQ(ReadAll(BackupPath(GetParam().written)), ReadAll(db.DbPath()));
    EXPECT_EQ(Grooms(BackupPath(GetParam().written)), QStringList{"甲"});
    // Owner read and write only. ReadUser and WriteUser appear because the test's user owns the
    // file.
    EXPECT_EQ(QFileInfo(BackupPath(GetParam().written)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    EXPECT_EQ(access.DbOpen(), 1);
}

// "gmd" is matched case-sensitively: ".GMD" and ".mdb" still get ".gmd" appended. The ".MBd",
// ".gmB" and ".MBB" names are kept as typed. "gm" is shorter than the ending itself.
INSTANTIATE_TEST_SUITE_P(Names, BackupEnding,
                         ::testing::Values(EndingCase{"NoEnding", "备份", "备份.gmd"},
                                           EndingCase{"Gmd", "备份.gmd", "备份.gmd"},
                                           EndingCase{"Mdb", "备份.mdb", "备份.mdb.gmd"},
                                           EndingCase{"UpperCaseGmd", "备份.GMD", "备份.GMD.gmd"},
                                           EndingCase{"OddKeptMBd", "备份.MBd", "备份.MBd"},
                                           EndingCase{"OddKeptgmB", "备份.gmB", "备份.gmB"},
                                           EndingCase{"OddKeptMBB", "备份.MBB", "备份.MBB"},
                                           EndingCase{"NoPoint", "备份gmd", "备份gmd.gmd"},
                                           EndingCase{"ShortName", "gm", "gm.gmd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupRestoreTest, ABackupReplacesAnEarlierFileOfTheCompletedName) {
    // The completed name already exists with other content; it must be overwritten, and no second
    // file may appear.
    WriteFile(BackupPath(), "earlier");

    Backup(BackupPath("备份"));

    EXPECT_EQ(ReadAll(BackupPath()), ReadAll(db.DbPath()));
    EXPECT_EQ(Entries(backups.path()), QStringList{"备份.gmd"});
}

// Temporary copies that killed backups left in the folder go before the next backup there; one
// still being written (by another computer sharing the folder) and other people's files stay.
TEST_F(BackupRestoreTest, ABackupClearsTheCopiesKilledBackupsLeft) {
    // A week-old modification time marks a copy as left behind. The ".写入中" copy keeps a current
    // time, so it counts as still being written.
    const QDateTime lastWeek = QDateTime::currentDateTime().addDays(-7);
    // Per the expected listing, the old ".gmd" and ".MBd" copies and the "-journal" file are
    // removed. The old ".txt" copy and the ".keep" name stay.
    for (const QString name : {".备份.gmd.Ab3dE9", ".旧备份.MBd.x1Y2z3", ".旧备份.MBd.x1Y2z3-journal",
                               ".写入中.gmd.k7Lm2P", ".notes.txt.Ab3dE9", ".旧备份.MBd.x1Y2z3.keep"}) {
        WriteFile(BackupPath(name), ReadAll(db.DbPath()));
        if (!name.startsWith(".写入中")) {
            QFile file(BackupPath(name));
            // The file must be open for setFileTime to change its time.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(lastWeek, QFileDevice::FileModificationTime));
        }
    }

    Backup(BackupPath("备份"));

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kBackupDone)});
    EXPECT_EQ(Entries(backups.path()), (QStringList{".notes.txt.Ab3dE9", ".写入中.gmd.k7Lm2P",
                                                    ".旧备份.MBd.x1Y2z3.keep", "备份.gmd"}));
}

TEST_F(BackupRestoreTest, ACancelledBackupWritesNothing) {
    // An empty answer is a cancelled dialog: no message, no copy dialog, no file.
    Backup("");

    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_TRUE(Entries(backups.path()).isEmpty());
}

TEST_F(BackupRestoreTest, ABackupIntoAMissingFolderSaysSo) {
    // The reason names the missing folder, and the backup does not create that folder.
    Backup(backups.filePath("missing/备份"));

    EXPECT_EQ(messages.messages, QList<Message>{Inform(WithReason(kCannotCreate, "文件夹不存在"))});
    EXPECT_FALSE(QFileInfo::exists(backups.filePath("missing")));
}

// A full disk in the middle of the copy: the earlier backup stays, the partial file goes.
TEST_F(BackupRestoreTest, ABackupOntoAFullDiskKeepsTheEarlierBackup) {
    // A 16 KB filesystem, matching the size check below. An empty path means mounting failed.
    SmallFileSystem disk(16);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "no tmpfs could be mounted";
    Grow(db.DbPath());
    // The database must outgrow the disk so that the copy fails part way through.
    ASSERT_GT(QFileInfo(db.DbPath()).size(), 16 * 1024);
    const QString earlier = disk.Path() + "/备份.gmd";
    WriteFile(earlier, "earlier backup");

    Backup(earlier);

    EXPECT_EQ(messages.messages, QList<Message>{Inform(WithReason(kCannotCreate, "磁盘已满"))});
    // The earlier backup is intact, so the target is replaced only once a complete copy exists.
    EXPECT_EQ(ReadAll(earlier), "earlier backup");
    EXPECT_EQ(Entries(disk.Path()), QStringList{"备份.gmd"});
}

// A folder that cannot be written is named as such, not as a wrong name or a full disk.
TEST_F(BackupRestoreTest, ABackupIntoAReadOnlyFolderSaysSo) {
    SmallFileSystem disk(64);
    // A filesystem that cannot be made read-only is skipped as well.
    if (disk.Path().isEmpty() || !disk.MakeReadOnly())
        GTEST_SKIP() << "no tmpfs could be mounted";

    Backup(disk.Path() + "/备份");

    EXPECT_EQ(messages.messages, QList<Message>{Inform(WithReason(kCannotCreate, "没有写入权限"))});
    // Not even a temporary copy is left in the folder.
    EXPECT_TRUE(Entries(disk.Path()).isEmpty());
}

class BackupOntoNotAFile : public BackupRestoreTest, public ::testing::WithParamInterface<NotAFile> {};

// What is there stays as it was (a FIFO is not replaced, a link is not followed).
TEST_P(BackupOntoNotAFile, IsRefused) {
    // The completed name itself is chosen, so completion cannot move the target away from the
    // entry made below.
    const QString target = BackupPath();
    GetParam().make(target);
    const QFileInfo before(target);

    Backup(target);

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kCannotCreate)});
    const QFileInfo after(target);
    // Comparing with the entry's state before the backup shows that nothing replaced it.
    EXPECT_FALSE(after.isFile());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    // System is included so that FIFOs, devices and broken links are listed. Exactly one entry
    // must remain.
    EXPECT_EQ(
        QDir(backups.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"备份.gmd"});
}

// The cases and their printable names come from the support header.
INSTANTIATE_TEST_SUITE_P(Targets, BackupOntoNotAFile, ::testing::ValuesIn(NotRegularFiles()), NotAFileName);

struct DataPlace {
    const char* name;
    // The target chosen, given the database, the live mirror and a folder elsewhere.
    QString (*target)(const QString& database, const QString& mirror, const QString& elsewhere);
};

void PrintTo(const DataPlace& c, std::ostream* os) {
    *os << c.name;
}

class BackupAmongTheData : public BackupRestoreTest, public ::testing::WithParamInterface<DataPlace> {};

// Nothing is written: the database and the mirror stay as they were, and the mirror goes on
// receiving every write.
TEST_P(BackupAmongTheData, IsRefused) {
    // The link cases create their link inside the backups folder here, before the database's
    // contents are read.
    const QString target = GetParam().target(db.DbPath(), db.MirrorPath(), backups.path());
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());
    // Listing the mirror's folder shows that no temporary copy was left beside the mirror.
    const QStringList mirrorFolder = Entries(QFileInfo(db.MirrorPath()).absolutePath());

    Backup(target);

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kAmongTheData)});
    EXPECT_TRUE(copies.labels.isEmpty());
    ExpectNothingChanged(database, mirror);
    EXPECT_EQ(Entries(QFileInfo(db.MirrorPath()).absolutePath()), mirrorFolder);
    ExpectAnEditKeepsEveryRecord();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, BackupAmongTheData,
    ::testing::Values(DataPlace{"TheMirror",
                                [](const QString&, const QString& mirror, const QString&) { return mirror; }},
                      DataPlace{"TheDatabasesName", [](const QString& database, const QString&,
                                                       const QString&) { return database; }},
                      DataPlace{"ANewFileBesideTheDatabase",
                                [](const QString& database, const QString&, const QString&) {
                                    // This file does not exist yet, but it would sit in the
                                    // database's folder, so it is refused too.
                                    return QFileInfo(database).absolutePath() + "/备份.gmd";
                                }},
                      DataPlace{"ALinkToTheDatabase",
                                [](const QString& database, const QString&, const QString& elsewhere) {
                                    const QString link = elsewhere + "/数据库.gmd";
                                    // EXPECT rather than ASSERT, because ASSERT needs a void
                                    // function and this lambda returns the path.
                                    EXPECT_TRUE(QFile::link(database, link));
                                    return link;
                                }},
                      DataPlace{"ALinkToTheMirror",
                                [](const QString&, const QString& mirror, const QString& elsewhere) {
                                    const QString link = elsewhere + "/同步.gmd";
                                    EXPECT_TRUE(QFile::link(mirror, link));
                                    return link;
                                }},
                      DataPlace{"AFolderLinkedToTheDatabasesFolder",
                                [](const QString& database, const QString&, const QString& elsewhere) {
                                    const QString link = elsewhere + "/dbo";
                                    EXPECT_TRUE(QFile::link(QFileInfo(database).absolutePath(), link));
                                    // The path looks like a folder elsewhere, but it resolves into
                                    // the database's own folder.
                                    return link + "/备份.gmd";
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupRestoreTest, ABackupWithoutADatabaseFileKeepsTheEarlierBackup) {
    WriteFile(BackupPath(), "earlier");
    // Renaming rather than deleting makes the database file missing for the backup.
    ASSERT_TRUE(QFile::rename(db.DbPath(), db.DbPath() + ".away"));

    Backup(BackupPath());

    // A missing source has its own message, not kCannotCreate, and the earlier backup is kept.
    EXPECT_EQ(messages.messages, QList<Message>{Inform("打开源数据库错误！")});
    EXPECT_EQ(ReadAll(BackupPath()), "earlier");
}

// A backup taken, the records changed in both files, the backup put back: the backed-up records
// are in the database and in a new mirror, and the replaced database is kept beside it.
TEST_F(BackupRestoreTest, ARestoreBringsBackTheBackedUpRecords) {
    Backup(BackupPath());
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"乙"}), 1);
    ASSERT_EQ(access.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 编号 = 1", {"丙"}), 1);
    // Both files now hold two records, while the backup holds only "甲".
    ASSERT_EQ(Grooms(db.MirrorPath()), (QStringList{"丙", "乙"}));

    Restore(BackupPath("备份"));

    // The question gives 1 record in the backup against 2 current ones. Choosing "备份" resolves to
    // the completed "备份.gmd".
    EXPECT_EQ(messages.messages, (QList<Message>{Inform(kBackupDone), Question(BackupPath(), 1, 2), Done()}));
    // One label for the backup copy, one for the restore copy and one for building the new mirror.
    EXPECT_EQ(copies.labels,
              (QStringList{"正在备份数据库...", "正在还原数据库...", "正在创建同步数据库..."}));
    EXPECT_EQ(ReadAll(db.DbPath()), ReadAll(BackupPath()));
    EXPECT_EQ(Grooms(db.DbPath()), QStringList{"甲"});
    EXPECT_EQ(Grooms(db.MirrorPath()), QStringList{"甲"});
    EXPECT_EQ(ReadAll(db.MirrorPath()), ReadAll(db.DbPath()));
    EXPECT_EQ(access.DbOpen(), 1);
    EXPECT_EQ(access.MirrorPath(), db.MirrorPath());
    // The kept file holds the records the restore replaced.
    EXPECT_EQ(Grooms(KeptPath()), (QStringList{"丙", "乙"}));
    EXPECT_EQ(Entries(DboFolder()), (QStringList{"mydbo.mdb", BackupRestore::kReplacedFileName}));
}

// Restoring the kept file undoes a restore of the wrong backup.
TEST_F(BackupRestoreTest, TheKeptDatabaseUndoesARestore) {
    Backup(BackupPath());
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"乙"}), 1);
    Restore(BackupPath());
    ASSERT_EQ(Grooms(db.DbPath()), QStringList{"甲"});

    // Restoring the kept file first keeps the current database in its place, so the kept file now
    // holds only "甲".
    Restore(KeptPath());

    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"甲", "乙"}));
    EXPECT_EQ(Grooms(db.MirrorPath()), (QStringList{"甲", "乙"}));
    // Each restore overwrites the kept file, so only the last replaced database can be brought
    // back.
    EXPECT_EQ(Grooms(KeptPath()), QStringList{"甲"});
}

TEST_F(BackupRestoreTest, TheNewMirrorGoesWhereTheRestoredDatabaseSays) {
    Backup(BackupPath());
    QTemporaryDir other;
    // The mirror-folder setting inside the backup, with its trailing slash, points at another
    // folder. The new mirror is named 资料同步.gmd inside it.
    db.Exec(BackupPath(), "UPDATE 系统设置 SET 同步数据库path = ?", {other.path() + "/"});
    const QString newMirror = other.filePath("资料同步.gmd");

    Restore(BackupPath());

    EXPECT_EQ(messages.messages, (QList<Message>{Inform(kBackupDone), Question(BackupPath(), 1, 1), Done()}));
    // The old mirror file is removed, not left beside the new one.
    EXPECT_FALSE(QFileInfo::exists(db.MirrorPath()));
    EXPECT_EQ(ReadAll(newMirror), ReadAll(db.DbPath()));
    EXPECT_EQ(access.MirrorPath(), newMirror);
    EXPECT_EQ(access.DbOpen(), 1);
}

// A copy of the data folder names the original's mirror folder: a restore there neither removes
// nor replaces the original's mirror.
TEST_F(BackupRestoreTest, ARestoreInACopiedDataFolderLeavesTheOriginalsMirror) {
    Backup(BackupPath());
    QTemporaryDir copy;
    ASSERT_TRUE(QDir(copy.path()).mkpath("dbo"));
    const QString copyPath = copy.filePath("dbo/mydbo.mdb");
    // The copied database still names the original's mirror folder in its settings.
    ASSERT_TRUE(QFile::copy(db.DbPath(), copyPath));
    access.Close();
    access.SetMirrorPath({});
    ProgramInfo::SetProgramDir(copy.path());
    ASSERT_EQ(MirrorRefresh(access, nullptr).RefreshMirror(), 1);
    // After the refresh in the copied folder, no mirror is attached.
    ASSERT_TRUE(access.MirrorPath().isEmpty());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore(BackupPath());

    // Only the final message is checked, because the question's counts are not the subject here.
    EXPECT_TRUE(messages.messages.contains(Done()));
    EXPECT_EQ(Grooms(copyPath), QStringList{"甲"});
    // The original's mirror keeps its bytes.
    EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
    EXPECT_TRUE(access.MirrorPath().isEmpty());
}

// Declined at the question, the restore has copied nothing.
TEST_F(BackupRestoreTest, ARestoreDeclinedAtTheQuestionChangesNothing) {
    Backup(BackupPath());
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"乙"}), 1);
    messages.messages.clear();
    copies.labels.clear();
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());
    // The recorder answers Cancel to the question.
    messages.replies = {MessageReply::Cancel};

    Restore(BackupPath());

    // The question is the only message, so nothing was copied or reported after it.
    EXPECT_EQ(messages.messages, QList<Message>{Question(BackupPath(), 1, 2)});
    EXPECT_TRUE(copies.labels.isEmpty());
    ExpectNothingChanged(database, mirror);
    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"甲", "乙"}));
}

TEST_F(BackupRestoreTest, ACancelledRestoreChangesNothing) {
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore("");

    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(copies.labels.isEmpty());
    ExpectNothingChanged(database, mirror);
}

// "缺失" is completed to "缺失.gmd", which does not exist either.
TEST_F(BackupRestoreTest, AMissingBackupFileChangesNothing) {
    // A file exists under the typed name, but the restore looks only for the completed "缺失.gmd".
    WriteFile(BackupPath("缺失"), "a file without the ending");
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore(BackupPath("缺失"));

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kUnopenable)});
    ExpectNothingChanged(database, mirror);
}

// A mode that lets no one write, which root would otherwise write through, for as long as it lives.
class NoWriteMode {
  public:
    // Saves the current mode, then clears every write bit. Set() reports whether the change took.
    explicit NoWriteMode(const QString& path) : m_path(path), m_mode(QFileInfo(path).permissions()) {
        m_set = QFile::setPermissions(
            path, m_mode & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    }
    // Puts back the saved mode even when an assertion ends the test early.
    ~NoWriteMode() { QFile::setPermissions(m_path, m_mode); }
    NoWriteMode(const NoWriteMode&) = delete;
    NoWriteMode& operator=(const NoWriteMode&) = delete;
    bool Set() const { return m_set; }

  private:
    QString m_path;
    QFile::Permissions m_mode;
    bool m_set = false;
};

struct ReadOnlyCase {
    const char* name;
    // A function rather than a path, because MainDatabasePath() must be read at test time, after
    // SetUp.
    std::function<QString()> path; // of what is marked read-only
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreOverReadOnly : public BackupRestoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// Marked read-only by its mode (chmod 444 on the file, 555 on its folder), the database stays as
// it was, with its mode, also when the tests run as root.
TEST_P(RestoreOverReadOnly, ChangesNothing) {
    Backup(BackupPath());
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"乙"}), 1);
    messages.messages.clear();
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());
    const QString marked = GetParam().path();
    const NoWriteMode readOnly(marked);
    ASSERT_TRUE(readOnly.Set());
    // The mode is read after marking, so the comparison below shows that the restore leaves the
    // mode alone.
    const QFile::Permissions mode = QFileInfo(marked).permissions();

    Restore(BackupPath());

    EXPECT_EQ(messages.messages, QList<Message>{Inform("还原数据库错误！数据库为只读状态。")});
    EXPECT_EQ(QFileInfo(marked).permissions(), mode);
    ExpectNothingChanged(database, mirror);
    EXPECT_EQ(Grooms(db.DbPath()), (QStringList{"甲", "乙"}));
}

INSTANTIATE_TEST_SUITE_P(Marks, RestoreOverReadOnly,
                         ::testing::Values(ReadOnlyCase{"DatabaseFile", [] { return MainDatabasePath(); }},
                                           ReadOnlyCase{
                                               "DatabaseFolder",
                                               [] { return QFileInfo(MainDatabasePath()).absolutePath(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

class RestoreFromNotAFile : public BackupRestoreTest, public ::testing::WithParamInterface<NotAFile> {};

// Refused before a byte is read: a FIFO would keep the program waiting for ever, /dev/zero
// would fill the disk.
TEST_P(RestoreFromNotAFile, ChangesNothing) {
    // The non-regular entry takes the backup's exact name, so the restore finds it without
    // completion.
    GetParam().make(BackupPath());
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore(BackupPath());

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kUnopenable)});
    EXPECT_TRUE(copies.labels.isEmpty());
    ExpectNothingChanged(database, mirror);
}

INSTANTIATE_TEST_SUITE_P(Sources, RestoreFromNotAFile, ::testing::ValuesIn(NotRegularFiles()), NotAFileName);

struct ForeignFileCase {
    const char* name;
    std::function<void(const QString& path)> make;
};

void PrintTo(const ForeignFileCase& c, std::ostream* os) {
    *os << c.name;
}

// An SQLite file in the clear with the program's tables, made outside the connection layer (which
// refuses to make a database without a password).
void MakePlainDatabase(const QString& path) {
    // Uses the sqlite3 API directly. The handle is closed before the result is asserted, so a
    // failure does not leave it open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The tables carry the program's names, but the file has no password.
    const int made = sqlite3_exec(db,
                                  "CREATE TABLE 列表 (编号 INTEGER PRIMARY KEY); CREATE TABLE 接待小姐 (id);"
                                  "CREATE TABLE 套系名称 (id); CREATE TABLE admin (用户名);"
                                  "CREATE TABLE 系统设置 (同步数据库path);",
                                  nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(made, SQLITE_OK);
}

// Creates the file with `password`. With `withTables` false it holds only 列表.
void MakeDatabase(const QString& path, const QString& password, bool withTables) {
    SqlConnection connection;
    ASSERT_TRUE(connection.Open(path, password, SqlConnection::Mode::Create));
    ASSERT_TRUE(withTables ? Schema::CreateTables(connection)
                           : connection.ExecuteNative("CREATE TABLE 列表 (编号 INTEGER PRIMARY KEY);"));
}

// A byte copy of the database (a backup as the program makes it), then changed outside the program.
void CopyOfTheDatabaseWith(const QString& path, const QString& sql) {
    // A byte copy is a valid backup; the script then alters it outside the connection layer.
    ASSERT_TRUE(QFile::copy(MainDatabasePath(), path));
    TestDatabase::ExecScript(path, sql);
}

class ForeignFile : public BackupRestoreTest, public ::testing::WithParamInterface<ForeignFileCase> {};

TEST_P(ForeignFile, IsRefusedWithNothingChanged) {
    // Every case must get kNotABackup, whether the file is unreadable as a database or has an
    // unexpected schema.
    GetParam().make(BackupPath());
    const QByteArray database = ReadAll(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore(BackupPath());

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kNotABackup)});
    ExpectNothingChanged(database, mirror);
    EXPECT_EQ(Grooms(db.DbPath()), QStringList{"甲"});
    // Also shows that no foreign trigger or view took part in later writes.
    ExpectAnEditKeepsEveryRecord();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFile,
    ::testing::Values(ForeignFileCase{"TextFile", [](const QString& p) { WriteFile(p, "客户名单\n张三\n"); }},
                      ForeignFileCase{"EmptyFile", [](const QString& p) { WriteFile(p, ""); }},
                      ForeignFileCase{"PlainSqlite", [](const QString& p) { MakePlainDatabase(p); }},
                      ForeignFileCase{"OtherPassword",
                                      [](const QString& p) { MakeDatabase(p, "another", true); }},
                      ForeignFileCase{"WithoutTheTables",
                                      [](const QString& p) { MakeDatabase(p, DatabasePassword(), false); }},
                      ForeignFileCase{"WithATriggerThatEmptiesTheList",
                                      [](const QString& p) {
                                          CopyOfTheDatabaseWith(p, "CREATE TRIGGER wipe AFTER UPDATE ON 列表 "
                                                                   "BEGIN DELETE FROM 列表; END");
                                      }},
                      ForeignFileCase{"WithAView",
                                      [](const QString& p) {
                                          CopyOfTheDatabaseWith(p, "CREATE VIEW 名单 AS SELECT * FROM 列表");
                                      }},
                      ForeignFileCase{"WithAListOfOtherColumns",
                                      [](const QString& p) {
                                          CopyOfTheDatabaseWith(p, "ALTER TABLE 列表 ADD COLUMN 额外 TEXT");
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The database folder on a small filesystem of its own, holding a copy of the database; the
// connection follows it there.
class RestoreOnSmallDiskTest : public BackupRestoreTest {
  protected:
    // The filesystem can be unmounted only once the connection has left it.
    void TearDown() override { access.Close(); }
    void MoveProgramFolder() {
        // Fails rather than skips, so this must run only after the test's own skip check.
        ASSERT_FALSE(disk.Path().isEmpty());
        ASSERT_TRUE(QDir(disk.Path()).mkpath("dbo"));
        ASSERT_TRUE(QFile::copy(db.DbPath(), disk.Path() + "/dbo/mydbo.mdb"));
        // The connection is closed here; the restore's reload reopens it at the moved path, as
        // ExpectNothingChanged then requires.
        access.Close();
        ProgramInfo::SetProgramDir(disk.Path());
    }
    // A backup much larger than the database.
    void MakeLargeBackup() {
        // The backup is taken from the one-record database, then grown past 128 KB, the size of
        // the disk.
        Backup(BackupPath());
        Grow(BackupPath());
        ASSERT_GT(QFileInfo(BackupPath()).size(), 128 * 1024);
        messages.messages.clear();
    }

    // Mounted when the fixture is built; an empty path makes each test skip.
    SmallFileSystem disk{128};
};

TEST_F(RestoreOnSmallDiskTest, ACopyFailingInTheMiddleChangesNothing) {
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "no tmpfs could be mounted";
    MakeLargeBackup();
    MoveProgramFolder();
    const QByteArray database = ReadAll(MainDatabasePath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore(BackupPath());

    // 201 records: SetUp's one plus the 200 from Grow, against the single record in the moved
    // database.
    EXPECT_EQ(messages.messages, (QList<Message>{Question(BackupPath(), 201, 1), Inform(kRestoreFailed)}));
    ExpectNothingChanged(database, mirror);
}

TEST_F(RestoreOnSmallDiskTest, AReadOnlyDatabaseFolderChangesNothing) {
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "no tmpfs could be mounted";
    Backup(BackupPath());
    messages.messages.clear();
    MoveProgramFolder();
    // The tmpfs is remounted read-only; the remount must succeed for the test to mean anything.
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", disk.Path()}), 0);
    const QByteArray database = ReadAll(MainDatabasePath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    Restore(BackupPath());

    EXPECT_EQ(messages.messages, QList<Message>{Inform("还原数据库错误！数据库为只读状态。")});
    ExpectNothingChanged(database, mirror);
}

// The backup is looked at before the database: a missing one is named even when the database
// could not be written either.
TEST_F(RestoreOnSmallDiskTest, AMissingBackupIsNamedBeforeAReadOnlyDatabaseFolder) {
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "no tmpfs could be mounted";
    MoveProgramFolder();
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", disk.Path()}), 0);
    const QByteArray database = ReadAll(MainDatabasePath());
    const QByteArray mirror = ReadAll(db.MirrorPath());

    // The backup is missing and the folder is read-only; only kUnopenable may be shown.
    Restore(BackupPath("缺失"));

    EXPECT_EQ(messages.messages, QList<Message>{Inform(kUnopenable)});
    ExpectNothingChanged(database, mirror);
}

} // namespace
