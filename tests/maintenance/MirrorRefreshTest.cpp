#include "maintenance/MirrorRefresh.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/file/DatabaseIdentity.h"
#include "db/file/SqlConnection.h"
#include "maintenance/CopyFileDlg.h"
#include "filesafety/MirrorMove.h"
#include "support/CopyDialogWatcher.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QString kMirrorLabel = "正在创建同步数据库...";

Message Inform(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

Message OpenFailure(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
}

const QString kAddRecords =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
    "INSERT INTO 列表 (新郎姓名, 家庭地址) SELECT '郎' || i, hex(zeroblob(100)) FROM n";

// Leaves the hot journal of a program killed in the middle of a commit beside a database file.
void LeaveHotJournal(const QString& path) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUMESTRA_DB_PASSWORD", DatabasePassword());
    child.setProcessEnvironment(environment);
    child.start(LUMESTRA_HOT_JOURNAL, {path});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "exit code " << child.exitCode();
    const QByteArray journal = ReadAll(path + "-journal");
    ASSERT_GT(journal.size(), 4096);
    ASSERT_NE(journal[0], '\0');
}

class MirrorRefreshTest : public ::testing::Test {
  protected:
    int Refresh() { return MirrorRefresh(access, nullptr).RefreshMirror(); }

    void StoreFolder(const QString& folder) const {
        db.Exec(db.DbPath(), "UPDATE 系统设置 SET 同步数据库path = ?", {folder});
    }

    // The refresh copied the mirror without a word and left both files open.
    void ExpectCopiedAndAttached() const {
        EXPECT_TRUE(messages.messages.isEmpty());
        EXPECT_EQ(copies.labels, QStringList{kMirrorLabel});
        EXPECT_EQ(ReadAll(db.MirrorPath()), ReadAll(db.DbPath()));
        EXPECT_EQ(access.DbOpen(), 1);
        EXPECT_EQ(access.MirrorPath(), db.MirrorPath());
        EXPECT_EQ(access.MirrorInStep(), db.MirrorPath());
    }

    TestDatabase db;
    MessageRecorder messages;
    CopyDialogWatcher copies;
    WindowDb access;
};

TEST_F(MirrorRefreshTest, AMissingMirrorIsCopiedAndAttached) {
    ASSERT_FALSE(QFile::exists(db.MirrorPath()));

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();

    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"张伟"}), 1);
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(db.Column(path, "SELECT * FROM 列表", "新郎姓名"), QStringList{"张伟"})
            << path.toStdString();
}

// A mirror known to hold every write (the last run ended cleanly) and of the same length stays
// as it is, also when the connection already has it attached.
TEST_F(MirrorRefreshTest, AMirrorInStepOfEqualLengthIsNotCopied) {
    db.CopyToMirror();
    db.Exec(db.MirrorPath(), "UPDATE 系统设置 SET 每行打印条数 = '2'");
    const QByteArray mirror = ReadAll(db.MirrorPath());
    ASSERT_EQ(mirror.size(), QFileInfo(db.DbPath()).size());
    ASSERT_NE(mirror, ReadAll(db.DbPath()));
    access.SetMirrorInStep(db.MirrorPath());

    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(access.MirrorPath(), db.MirrorPath());
    EXPECT_EQ(Refresh(), 1);

    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
    EXPECT_EQ(access.DbOpen(), 1);
    EXPECT_EQ(access.MirrorInStep(), db.MirrorPath());
}

// A run killed between the write to the database and the write to the mirror leaves two files
// of equal length that differ; without the word of a clean end the mirror is copied afresh.
TEST_F(MirrorRefreshTest, AMirrorNotKnownToBeInStepIsCopiedAfresh) {
    db.CopyToMirror();
    db.Exec(db.DbPath(), "UPDATE 接待小姐 SET 小姐名字 = '李小姐'");
    ASSERT_EQ(QFileInfo(db.MirrorPath()).size(), QFileInfo(db.DbPath()).size());
    access.SetMirrorInStep(db.ProgramDir() + "/elsewhere/资料同步.gmd");

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 接待小姐", "小姐名字"), QStringList{"李小姐"});
}

enum class ForeignMirror { OtherPassword, MissingTable, NotADatabase };

void PrintTo(ForeignMirror kind, std::ostream* os) {
    const char* names[] = {"OtherPassword", "MissingTable", "NotADatabase"};
    *os << names[int(kind)];
}

class ASameLengthMirror : public MirrorRefreshTest, public ::testing::WithParamInterface<ForeignMirror> {};

// A mirror that does not open as the program's database with the password (a rekey while its
// drive was away, a stranger's file) counts as missing, whatever its length.
TEST_P(ASameLengthMirror, ThatIsNotTheProgramsDatabaseIsCopiedAfresh) {
    db.CopyToMirror();
    switch (GetParam()) {
    case ForeignMirror::OtherPassword: {
        SqlConnection mirror;
        ASSERT_TRUE(mirror.Open(db.MirrorPath(), DatabasePassword()));
        ASSERT_TRUE(mirror.Rekey("an-old-password"));
        break;
    }
    case ForeignMirror::MissingTable:
        db.Exec(db.MirrorPath(), "DROP TABLE 接待小姐");
        break;
    case ForeignMirror::NotADatabase:
        WriteFile(db.MirrorPath(), QByteArray(int(QFileInfo(db.DbPath()).size()), 'x'));
        break;
    }
    ASSERT_EQ(QFileInfo(db.MirrorPath()).size(), QFileInfo(db.DbPath()).size());
    access.SetMirrorInStep(db.MirrorPath());

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ASameLengthMirror,
                         ::testing::Values(ForeignMirror::OtherPassword, ForeignMirror::MissingTable,
                                           ForeignMirror::NotADatabase),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// A run killed while the mirror's commit was in flight leaves the mirror's journal behind. The
// fresh copy that replaces the mirror never takes that journal for its own: it holds what the
// database holds, the change saved since included.
TEST_F(MirrorRefreshTest, AJournalLeftBesideTheMirrorNeverReachesTheFreshCopy) {
    db.Exec(db.DbPath(), kAddRecords, {"3000"});
    db.CopyToMirror();
    LeaveHotJournal(db.MirrorPath());
    db.Exec(db.DbPath(), "UPDATE 列表 SET 家庭地址 = '新地址' WHERE 编号 = 5");

    EXPECT_EQ(Refresh(), 1);
    access.Close();

    EXPECT_FALSE(QFileInfo::exists(db.MirrorPath() + "-journal"));
    const QString addresses =
        "SELECT group_concat(家庭地址) AS a FROM (SELECT 家庭地址 FROM 列表 ORDER BY 编号)";
    EXPECT_EQ(db.Column(db.MirrorPath(), addresses, "a"), db.Column(db.DbPath(), addresses, "a"));
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 列表 WHERE 编号 = 5", "家庭地址"),
              QStringList{"新地址"});
    EXPECT_EQ(FolderEntries(db.MirrorFolder()), QStringList{"资料同步.gmd"});
}

// A mirror the last run vouched for, of the database's length, is still copied afresh when a table
// holds other rows than the database's (a write lost after the mirror's commit).
TEST_F(MirrorRefreshTest, AMirrorInStepWithOtherRowsIsCopiedAfresh) {
    db.Exec(db.DbPath(), kAddRecords, {"50"});
    db.CopyToMirror();
    db.Exec(db.MirrorPath(), "DELETE FROM 列表 WHERE 编号 = 50");
    ASSERT_EQ(QFileInfo(db.MirrorPath()).size(), QFileInfo(db.DbPath()).size());
    access.SetMirrorInStep(db.MirrorPath());

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();
}

// A killed run's temporary copies (each a full copy of the data) and idle journals go at the next
// start, in the data folder and in the mirror folder; a journal that holds a transaction, and
// files the program did not make, stay.
TEST_F(MirrorRefreshTest, TheLeftoversOfAKilledRunAreCleared) {
    const QString dbo = QFileInfo(db.DbPath()).absolutePath();
    db.CopyToMirror();
    access.SetMirrorInStep(db.MirrorPath());
    const QByteArray copy = ReadAll(db.DbPath());
    for (const QString& leftover : {dbo + "/.mydbo.mdb.Ab3dE9", db.MirrorFolder() + ".资料同步.gmd.x1Y2z3",
                                    db.MirrorFolder() + ".资料同步.gmd.x1Y2z3-journal"})
        WriteFile(leftover, copy);
    WriteFile(db.MirrorPath() + "-journal", QByteArray(512, '\0'));
    WriteFile(db.DbPath() + "-journal", {});
    const QStringList strangers = {dbo + "/.mydbo.mdb.notes.txt", dbo + "/mydbo.mdb.Ab3dE9",
                                   db.MirrorFolder() + ".资料同步.gmd.Ab3dE99"};
    for (const QString& stranger : strangers)
        WriteFile(stranger, "not the program's");

    EXPECT_EQ(Refresh(), 1);

    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(FolderEntries(dbo), (QStringList{".mydbo.mdb.notes.txt", "mydbo.mdb", "mydbo.mdb.Ab3dE9"}));
    EXPECT_EQ(FolderEntries(db.MirrorFolder()), (QStringList{".资料同步.gmd.Ab3dE99", "资料同步.gmd"}));
}

enum class KilledMove { BeforeTheSetting, AfterTheSetting };

class AMirrorMoveKilled : public MirrorRefreshTest, public ::testing::WithParamInterface<KilledMove> {};

// A move of the mirror killed after its copy was renamed into the new folder: the next start
// keeps exactly one mirror, the one the stored folder names, and no temporary copy.
TEST_P(AMirrorMoveKilled, LeavesOneMirrorWhereTheSettingSays) {
    ASSERT_EQ(Refresh(), 1);
    access.Close();
    QTemporaryDir newFolder;
    const QString moved = newFolder.filePath("资料同步.gmd");
    // A run killed during the move never ends it: its note stays.
    static_cast<void>(new MirrorMove(db.DbPath(), db.MirrorPath(), moved));
    QFile::copy(db.DbPath(), moved);
    WriteFile(newFolder.filePath(".资料同步.gmd.k7Lm2P"), ReadAll(db.DbPath()));
    const bool stored = GetParam() == KilledMove::AfterTheSetting;
    if (stored)
        StoreFolder(newFolder.path() + "/");
    const QString kept = stored ? moved : db.MirrorPath();
    const QString gone = stored ? db.MirrorPath() : moved;

    EXPECT_EQ(Refresh(), 1);

    EXPECT_EQ(access.MirrorPath(), kept);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(FolderEntries(newFolder.path()), stored ? QStringList{"资料同步.gmd"} : QStringList{});
    EXPECT_FALSE(QFileInfo::exists(db.ProgramDir() + "/dbo/mirror-moving"));
}

INSTANTIATE_TEST_SUITE_P(Moments, AMirrorMoveKilled,
                         ::testing::Values(KilledMove::BeforeTheSetting, KilledMove::AfterTheSetting),
                         [](const auto& info) {
                             return info.param == KilledMove::BeforeTheSetting ? "BeforeTheSetting"
                                                                               : "AfterTheSetting";
                         });

TEST_F(MirrorRefreshTest, AMirrorOfAnotherLengthIsCopiedAgain) {
    WriteFile(db.MirrorPath(), "an old mirror");

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();
}

TEST_F(MirrorRefreshTest, AnUnreachableFolderFailsTheCreateAndTheOpen) {
    const QString notAFolder = db.ProgramDir() + "/notes.txt";
    WriteFile(notAFolder, "notes");
    StoreFolder(notAFolder + "/mirror/");

    EXPECT_EQ(Refresh(), 0);

    EXPECT_EQ(messages.messages,
              (QList<Message>{Inform("创建同步数据库失败！"), OpenFailure("没有找到数据库!")}));
    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(access.MirrorPath(), notAFolder + "/mirror/资料同步.gmd");
    EXPECT_EQ(access.DbOpen(), 0);
}

TEST_F(MirrorRefreshTest, WithoutASettingsRowTheDatabaseOpensAlone) {
    db.Exec(db.DbPath(), "DELETE FROM 系统设置");
    QString path = "stale";
    EXPECT_EQ(MirrorRefresh(access, nullptr).GetMirrorPath(path), 0);
    EXPECT_TRUE(path.isEmpty());

    EXPECT_EQ(Refresh(), 1);

    EXPECT_EQ(messages.messages, QList<Message>{Inform("创建同步数据库失败！")});
    EXPECT_TRUE(access.MirrorPath().isEmpty());
    EXPECT_EQ(access.DbOpen(), 1);
}

TEST_F(MirrorRefreshTest, AnEmptyStoredFolderMeansTheCurrentFolder) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(db.ProgramDir()));
    StoreFolder("");

    const int result = Refresh();
    const QByteArray mirror = ReadAll(db.ProgramDir() + "/资料同步.gmd");
    access.Close();
    QDir::setCurrent(previous);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(access.MirrorPath(), "资料同步.gmd");
    EXPECT_EQ(mirror, ReadAll(db.DbPath()));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A copy that breaks off is not taken for a mirror: the old file stays as it was, no part of the
// new one is left, and the mirror does not count as in step.
TEST_F(MirrorRefreshTest, AFailedCopyKeepsTheOldMirrorAndLeavesNoPart) {
    SmallFileSystem disk(64);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "mounting needs root";
    StoreFolder(disk.Path() + "/");
    const QString mirror = disk.Path() + "/资料同步.gmd";
    WriteFile(mirror, "an old mirror");
    ASSERT_TRUE(disk.FillUp());

    EXPECT_EQ(Refresh(), 0);

    EXPECT_EQ(copies.labels, QStringList{kMirrorLabel});
    EXPECT_EQ(
        messages.messages,
        (QList<Message>{Inform("创建同步数据库失败！"),
                        OpenFailure("打开数据库失败!\r\n错误信息:file is encrypted or is not a database")}));
    EXPECT_EQ(ReadAll(mirror), "an old mirror");
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "资料同步.gmd"}));
    EXPECT_TRUE(access.MirrorInStep().isEmpty());
    EXPECT_EQ(access.DbOpen(), 0);
}

// A link planted at the mirror path is replaced by the mirror; the file it pointed to keeps its
// bytes.
TEST_F(MirrorRefreshTest, ALinkAtTheMirrorPathIsReplacedNotFollowed) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("notes.txt");
    WriteFile(victim, "not yours");
    ASSERT_TRUE(QFile::link(victim, db.MirrorPath()));

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();
    EXPECT_FALSE(QFileInfo(db.MirrorPath()).isSymLink());
    EXPECT_EQ(ReadAll(victim), "not yours");
}

// The mirror made by the refresh is its user's alone, whatever the umask.
TEST_F(MirrorRefreshTest, TheMirrorMadeIsPrivate) {
    const mode_t previous = ::umask(022);
    const int result = Refresh();
    ::umask(previous);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(QFile::permissions(db.MirrorPath()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Destroys one page among the records, late in a database file (the file still opens: its
// schema lies in the first pages).
void DamagePage(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / 1024;
    ASSERT_GT(pages, 8);
    ASSERT_TRUE(file.seek((pages * 3 / 4) * 1024 + 100));
    ASSERT_EQ(file.write(QByteArray(200, '\x5a')), 200);
}

// A damaged database never replaces the mirror: the older, intact mirror stays untouched and
// out of the connection, and the user learns where the last good copy is.
TEST_F(MirrorRefreshTest, ADamagedDatabaseKeepsTheMirror) {
    db.Exec(db.DbPath(), kAddRecords, {"200"});
    db.CopyToMirror();
    db.Exec(db.DbPath(), kAddRecords, {"50"});
    DamagePage(db.DbPath());
    const QByteArray mirror = ReadAll(db.MirrorPath());
    ASSERT_NE(mirror.size(), QFileInfo(db.DbPath()).size());

    EXPECT_EQ(Refresh(), 1);

    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              OpenFailure("数据库已损坏，同步数据库没有被它覆盖。\r\n同步数据库“" + db.MirrorPath() +
                          "”保存着最后一份完好的数据，可以用“从备份还原”选择它来恢复数据库。"));
    EXPECT_TRUE(access.MirrorPath().isEmpty());
    EXPECT_EQ(access.DbOpen(), 1);
    EXPECT_TRUE(access.MirrorInStep().isEmpty());
}

enum class MirrorObstacle { FullDisk, ReadOnlyFolder };

void PrintTo(MirrorObstacle obstacle, std::ostream* os) {
    *os << (obstacle == MirrorObstacle::FullDisk ? "FullDisk" : "ReadOnlyFolder");
}

class AMirrorWriteFailing : public MirrorRefreshTest, public ::testing::WithParamInterface<MirrorObstacle> {};

// With the mirror's disk full or its folder read-only, records still reach the database; the user
// is told once that the mirror copy failed, and once the disk takes writes again the next
// refresh copies the mirror afresh, although the two files have the same length.
TEST_P(AMirrorWriteFailing, IsReportedOnceAndRepairedByTheNextRefresh) {
    SmallFileSystem disk(1024);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "mounting needs root";
    StoreFolder(disk.Path() + "/");
    const QString mirror = disk.Path() + "/资料同步.gmd";
    ASSERT_EQ(Refresh(), 1);
    ASSERT_EQ(access.MirrorPath(), mirror);
    const QByteArray before = ReadAll(mirror);
    // A file system with files open for writing cannot be made read-only.
    access.Close();
    ASSERT_TRUE(GetParam() == MirrorObstacle::FullDisk ? disk.FillUp() : disk.MakeReadOnly());
    ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);

    for (const char* groom : {"张伟", "李强", "王磊"}) {
        ASSERT_EQ(access.OpenRecordset("SELECT top 1 * FROM 列表"), 1);
        EXPECT_EQ(access.AddNewRecord({"新郎姓名"}, {QString::fromUtf8(groom)}), 1);
    }

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("同步数据库操作失败!"))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(db.Column(db.DbPath(), "SELECT * FROM 列表 ORDER BY 编号", "新郎姓名"),
              (QStringList{"张伟", "李强", "王磊"}));
    EXPECT_EQ(ReadAll(mirror), before);
    EXPECT_TRUE(access.MirrorInStep().isEmpty());

    access.Close();
    if (GetParam() == MirrorObstacle::FullDisk)
        ASSERT_TRUE(disk.Free());
    else
        ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,rw", disk.Path()}), 0);
    ASSERT_EQ(QFileInfo(mirror).size(), QFileInfo(db.DbPath()).size());
    messages.messages.clear();
    copies.labels.clear();

    EXPECT_EQ(Refresh(), 1);

    EXPECT_EQ(copies.labels, QStringList{kMirrorLabel});
    EXPECT_EQ(ReadAll(mirror), ReadAll(db.DbPath()));
    EXPECT_TRUE(messages.messages.isEmpty());
    access.Close();
}

INSTANTIATE_TEST_SUITE_P(Obstacles, AMirrorWriteFailing,
                         ::testing::Values(MirrorObstacle::FullDisk, MirrorObstacle::ReadOnlyFolder),
                         [](const auto& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// Later refreshes (after the settings change) start from a connection that holds the mirror; a
// mirror it can no longer open is repaired, not taken for the reason the database cannot open.
TEST_F(MirrorRefreshTest, ARefreshRepairsAMirrorItsConnectionCannotOpen) {
    ASSERT_EQ(Refresh(), 1);
    WriteFile(db.MirrorPath(), "damaged");
    copies.labels.clear();

    EXPECT_EQ(Refresh(), 1);

    ExpectCopiedAndAttached();
}

// A copy of the data folder (the marker copied with it vouching for the mirror) still names the
// original's mirror folder. The copy says so once and works alone: the original's mirror keeps
// its bytes and none of the copy's writes reach it.
TEST_F(MirrorRefreshTest, ACopiedDataFolderLeavesTheOriginalsMirrorAlone) {
    db.CopyToMirror();
    const QByteArray mirror = ReadAll(db.MirrorPath());
    QTemporaryDir copy;
    ASSERT_TRUE(QDir(copy.path()).mkpath("dbo"));
    const QString copyPath = copy.filePath("dbo/mydbo.mdb");
    ASSERT_TRUE(QFile::copy(db.DbPath(), copyPath));
    ProgramInfo::SetProgramDir(copy.path());
    access.SetMirrorInStep(db.MirrorPath());

    EXPECT_EQ(Refresh(), 1);
    EXPECT_TRUE(access.MirrorPath().isEmpty());
    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"复制"}), 1);
    EXPECT_EQ(Refresh(), 1);

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("同步数据库属于另一个数据库，没有被覆盖"))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
    EXPECT_EQ(db.Column(copyPath, "SELECT * FROM 列表", "新郎姓名"), QStringList{"复制"});
    EXPECT_NE(DatabaseIdentity::Of(copyPath, DatabasePassword()),
              DatabaseIdentity::Of(db.DbPath(), DatabasePassword()));
}

// A database made before identities takes one at its first refresh, once; its mirror, copied
// afresh, carries it.
TEST_F(MirrorRefreshTest, ADatabaseWithoutIdentityTakesOneOnceAndItsMirrorCarriesIt) {
    db.Exec(db.DbPath(), "DROP TABLE 数据库标识");
    db.CopyToMirror();
    access.SetMirrorInStep(db.MirrorPath());

    EXPECT_EQ(Refresh(), 1);
    const std::optional<QString> identity = DatabaseIdentity::Of(db.DbPath(), DatabasePassword());
    const QByteArray database = ReadAll(db.DbPath());
    EXPECT_EQ(Refresh(), 1);

    ASSERT_TRUE(identity.has_value());
    EXPECT_FALSE(identity->isEmpty());
    EXPECT_EQ(ReadAll(db.DbPath()), database);
    EXPECT_EQ(DatabaseIdentity::Of(db.MirrorPath(), DatabasePassword()), identity);
    EXPECT_EQ(access.MirrorPath(), db.MirrorPath());
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
