#include "settings/SystemParamPage.h"
#include "SystemParamPageFixture.h"
#include "common/widgets/FileChoice.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "autobackup/AutoBackupSettings.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSettings = "SELECT * FROM 系统设置";
const QString kRecords = "SELECT * FROM 列表 ORDER BY 编号";
const QString kMirrorName = "资料同步.gmd";

Message Plain(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

Message NotSaved(const QString& text) {
    return {text, "未保存设置", MessageButtons::Ok, MessageIcon::None};
}

QString WithReason(const QString& text, const QString& reason) {
    return text + "\r\n错误信息:" + reason;
}

Message MakeQuestion(const QString& folder) {
    return {"文件夹“" + folder + "”不存在，是否创建？", ProgramInfo::ProgramName(), MessageButtons::OkCancel,
            MessageIcon::None};
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The page on a database of three records with its mirror attached, as the settings dialog
// finds the connection after the main window's start.
class SystemParamPageTest : public ::testing::Test, protected ShownSystemParamPage {
  protected:
    SystemParamPageTest() {
        for (const char* groom : {"甲", "乙", "丙"})
            db.AddRecord(db.DbPath(), {"新郎姓名"}, {groom});
    }
    void SetSettings(const QString& folder, const QString& labelsPerRow) {
        db.Exec(db.DbPath(), "UPDATE 系统设置 SET 同步数据库path = ?, 每行打印条数 = ?",
                {folder, labelsPerRow});
    }
    // Makes the database larger than a small disk.
    void Grow() {
        db.Exec(db.DbPath(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                             "INSERT INTO 列表 (备注) SELECT hex(randomblob(100)) FROM n");
    }
    void Open(const QString& mirrorPath) {
        connection.SetMirrorPath(mirrorPath);
        ShowPage(connection);
    }
    void Open() {
        db.CopyToMirror();
        Open(db.MirrorPath());
    }
    void Save(const QString& text) {
        folder->setText(text);
        QTest::mouseClick(page->findChild<QPushButton*>("m_buttonSave"), Qt::LeftButton);
    }
    // The stored folder and labels per row of a database file.
    QStringList Settings(const QString& path) const {
        return db.Column(path, kSettings, "同步数据库path") + db.Column(path, kSettings, "每行打印条数");
    }
    QStringList Records(const QString& path) const { return db.Column(path, kRecords, "新郎姓名").mid(0, 3); }
    // A write through the page's connection after the save, and whether the mirror got it.
    bool NextWriteReaches(const QString& mirrorPath) {
        EXPECT_EQ(connection.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 新郎姓名 = ?", {"丁", "丙"}), 1);
        return Records(mirrorPath) == QStringList{"甲", "乙", "丁"};
    }

    TestDatabase db;
    MessageRecorder messages;
    WindowDb connection;
};

// The automatic backups' switch and folders show on the page and are saved with the rest, beside the
// database and not in it: the 系统设置 row keeps its form.
TEST_F(SystemParamPageTest, ShowsAndSavesTheAutomaticBackupSettings) {
    ASSERT_TRUE((AutoBackupSettings{true, "", "/media/旧U盘"}.Save()));
    Open();
    auto* enabled = page->findChild<QGroupBox*>("m_groupAutoBackup");
    auto* first = page->findChild<QLineEdit*>("m_editBackupFolder");
    auto* second = page->findChild<QLineEdit*>("m_editSecondBackupFolder");
    ASSERT_TRUE(enabled && first && second);
    EXPECT_TRUE(enabled->isChecked());
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(first->placeholderText(), DefaultBackupFolder());
    EXPECT_EQ(second->text(), "/media/旧U盘");

    Type(first, "/srv/备份");
    second->clear();
    QTest::keyClick(enabled, Qt::Key_Space);
    EXPECT_FALSE(first->isEnabled());
    Save(db.MirrorFolder());

    EXPECT_EQ(messages.messages, QList<Message>{Plain("已经成功保存设置！")});
    EXPECT_EQ(changed, 1);
    const AutoBackupSettings stored = AutoBackupSettings::Load();
    EXPECT_FALSE(stored.enabled);
    EXPECT_EQ(stored.folder, "/srv/备份");
    EXPECT_EQ(stored.secondFolder, "");
    EXPECT_EQ(Settings(db.DbPath()), (QStringList{db.MirrorFolder(), "1"}));
}

// Each folder field has its "选择..." button: the folder dialog opens at the folder typed (or the
// one an empty field stands for) and the folder chosen replaces the text; a cancelled dialog
// leaves it.
TEST_F(SystemParamPageTest, EachFolderCanBeChosenInTheFolderDialog) {
    Open();
    const QString chosen = db.ProgramDir() + "/备份";
    ASSERT_TRUE(QDir().mkpath(chosen));
    struct Case {
        const char* button;
        const char* field;
        QString opensAt;
    };
    const Case cases[] = {{"m_buttonChooseFolder", "m_editFolder", db.MirrorFolder()},
                          {"m_buttonChooseBackupFolder", "m_editBackupFolder", DefaultBackupFolder()},
                          {"m_buttonChooseSecondBackupFolder", "m_editSecondBackupFolder", ""}};
    for (const Case& c : cases) {
        auto* button = page->findChild<QAbstractButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->text(), "选择...");
        auto* field = page->findChild<QLineEdit*>(c.field);
        const QString before = field->text();
        FileChoiceScript script({"", chosen});
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(field->text(), before) << c.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(field->text(), chosen) << c.button;
        ASSERT_EQ(script.requests.size(), 2);
        EXPECT_EQ(script.requests.front(), (FileDialogRequest{FileDialogKind::Folder, {}, c.opensAt}))
            << c.button;
    }
}

// A mirror folder typed that is not there is made when the user agrees, and the mirror goes there.
TEST_F(SystemParamPageTest, AMissingMirrorFolderIsMadeWhenTheUserAgrees) {
    Open();
    const QString missing = db.ProgramDir() + "/新/同步";
    Save(missing);
    EXPECT_EQ(messages.messages, (QList<Message>{MakeQuestion(missing), Plain("已经成功保存设置！")}));
    EXPECT_TRUE(QFile::exists(missing + "/" + kMirrorName));
    EXPECT_EQ(Settings(db.DbPath()).value(0), missing + "/");
    EXPECT_TRUE(NextWriteReaches(missing + "/" + kMirrorName));
}

// The backup folders are offered too while the automatic backups are on; a refused one stays
// as typed.
TEST_F(SystemParamPageTest, MissingBackupFoldersAreOfferedToBeMade) {
    ASSERT_TRUE((AutoBackupSettings{true, "", ""}.Save()));
    Open();
    const QString first = db.ProgramDir() + "/备份/一";
    const QString second = db.ProgramDir() + "/备份/二";
    page->findChild<QLineEdit*>("m_editBackupFolder")->setText(first);
    page->findChild<QLineEdit*>("m_editSecondBackupFolder")->setText(second);
    messages.replies = {MessageReply::Ok, MessageReply::Cancel};
    Save(db.MirrorFolder());
    EXPECT_EQ(messages.messages,
              (QList<Message>{MakeQuestion(first), MakeQuestion(second), Plain("已经成功保存设置！")}));
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_FALSE(QFileInfo(second).exists());
    EXPECT_EQ(AutoBackupSettings::Load().secondFolder, second);
}

TEST_F(SystemParamPageTest, ARefusedSaveKeepsTheBackupSettings) {
    Open();
    QTest::keyClick(page->findChild<QGroupBox*>("m_groupAutoBackup"), Qt::Key_Space);
    Save("");
    EXPECT_TRUE(AutoBackupSettings::Load().enabled);
}

TEST_F(SystemParamPageTest, ShowsTheStoredFolder) {
    Open();
    EXPECT_EQ(folder->text(), db.MirrorFolder());
    EXPECT_EQ(labelsPerRow->currentText(), "1");
    EXPECT_EQ(labelsPerRow->count(), 2);
}

struct LabelsCase {
    const char* name;
    QString stored;
    int shown;           // the item selected, -1 for none
    QString storedAfter; // what a save of the folder leaves stored
};

void PrintTo(const LabelsCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelsPerRow : public SystemParamPageTest, public ::testing::WithParamInterface<LabelsCase> {};

// A value the box does not offer selects nothing, and a save keeps it as stored.
TEST_P(LabelsPerRow, SelectsTheItemTheStoredValueBeginsAndSaveKeepsAnUnknownOne) {
    const LabelsCase& c = GetParam();
    SetSettings(db.MirrorFolder(), c.stored);
    Open();
    EXPECT_EQ(labelsPerRow->currentIndex(), c.shown);
    Save(db.MirrorFolder());
    EXPECT_EQ(Settings(db.DbPath()), (QStringList{db.MirrorFolder(), c.storedAfter}));
    EXPECT_EQ(Settings(db.MirrorPath()), Settings(db.DbPath()));
}

INSTANTIATE_TEST_SUITE_P(Stored, LabelsPerRow,
                         ::testing::Values(LabelsCase{"One", "1", 0, "1"}, LabelsCase{"Two", "2", 1, "2"},
                                           LabelsCase{"NoItem", "3", -1, "3"},
                                           LabelsCase{"Longer", "21", -1, "21"},
                                           LabelsCase{"Empty", "", -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemParamPageTest, SavesTheChosenLabelsPerRow) {
    Open();
    labelsPerRow->setCurrentIndex(1);
    Save(db.MirrorFolder());
    EXPECT_EQ(Settings(db.DbPath()), (QStringList{db.MirrorFolder(), "2"}));
    EXPECT_EQ(Settings(db.MirrorPath()), Settings(db.DbPath()));
}

struct FolderCase {
    const char* name;
    QString suffix; // after the new folder's path
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class NewMirrorFolder : public SystemParamPageTest, public ::testing::WithParamInterface<FolderCase> {};

// The new mirror is a whole private copy whose own settings name the new folder, the previous one
// is gone, and the connection writes to the new one from the save on.
TEST_P(NewMirrorFolder, MovesTheMirrorThere) {
    Open();
    QTemporaryDir other;
    Save(other.path() + GetParam().suffix);
    const QString mirror = other.path() + "/" + kMirrorName;
    EXPECT_EQ(messages.messages, QList<Message>{Plain("已经成功保存设置！")});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Settings(db.DbPath()), (QStringList{other.path() + "/", "1"}));
    EXPECT_EQ(Settings(mirror), Settings(db.DbPath()));
    EXPECT_EQ(Records(mirror), (QStringList{"甲", "乙", "丙"}));
    EXPECT_EQ(QFile::permissions(mirror), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(FilesIn(other.path()), QStringList{kMirrorName});
    EXPECT_FALSE(QFile::exists(db.MirrorPath()));
    EXPECT_EQ(connection.MirrorPath(), mirror);
    EXPECT_TRUE(NextWriteReaches(mirror));
}

INSTANTIATE_TEST_SUITE_P(Typed, NewMirrorFolder,
                         ::testing::Values(FolderCase{"WithoutSeparator", ""},
                                           FolderCase{"WithSeparator", "/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving the folder in use must not rewrite the file under the mirror connection: the mirror
// still opens, holds every record and takes the next write.
TEST_F(SystemParamPageTest, TheSameFolderKeepsAWorkingMirror) {
    Open();
    ASSERT_EQ(connection.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 新郎姓名 = ?", {"乙乙", "乙"}), 1);
    Save(db.MirrorFolder());
    EXPECT_EQ(messages.messages, QList<Message>{Plain("已经成功保存设置！")});
    EXPECT_EQ(Records(db.MirrorPath()), (QStringList{"甲", "乙乙", "丙"}));
    EXPECT_EQ(FilesIn(db.MirrorFolder()), QStringList{kMirrorName});
    EXPECT_EQ(connection.MirrorPath(), db.MirrorPath());
    EXPECT_EQ(connection.Execute("UPDATE 列表 SET 新郎姓名 = ? WHERE 新郎姓名 = ?", {"丁", "丙"}), 1);
    EXPECT_EQ(Records(db.MirrorPath()), (QStringList{"甲", "乙乙", "丁"}));
    EXPECT_EQ(changed, 1);
}

// Refused saves touch no file and no setting, and the connection keeps its mirror.
class RefusedSave : public SystemParamPageTest {
  protected:
    void ExpectNothingChanged(const QByteArray& mirrorBefore) {
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(Settings(db.DbPath()), (QStringList{db.MirrorFolder(), "1"}));
        EXPECT_EQ(Settings(db.MirrorPath()), Settings(db.DbPath()));
        EXPECT_EQ(ReadAll(db.MirrorPath()), mirrorBefore);
        EXPECT_EQ(connection.MirrorPath(), db.MirrorPath());
        EXPECT_TRUE(NextWriteReaches(db.MirrorPath()));
    }
};

TEST_F(RefusedSave, AnEmptyFolder) {
    Open();
    const QByteArray before = ReadAll(db.MirrorPath());
    Save("");
    EXPECT_EQ(messages.messages, QList<Message>{Plain("同步数据库路径不能为空！")});
    ExpectNothingChanged(before);
}

// The folder is offered to be made; refused, the save names the missing folder.
TEST_F(RefusedSave, AMissingFolder) {
    Open();
    const QByteArray before = ReadAll(db.MirrorPath());
    const QString missing = db.ProgramDir() + "/no/such/folder";
    messages.replies = {MessageReply::Cancel};
    Save(missing);
    EXPECT_EQ(messages.messages,
              (QList<Message>{MakeQuestion(missing),
                              NotSaved(WithReason("同步数据库路径不正确！            ", "文件夹不存在"))}));
    EXPECT_FALSE(QDir(missing).exists());
    ExpectNothingChanged(before);
}

// A folder that is there but cannot be written is not a wrong path.
TEST_F(RefusedSave, AReadOnlyFolder) {
    SmallFileSystem disk(64);
    if (disk.Path().isEmpty() || !disk.MakeReadOnly())
        GTEST_SKIP() << "a small file system can only be mounted as root";
    Open();
    const QByteArray before = ReadAll(db.MirrorPath());
    Save(disk.Path());
    EXPECT_EQ(messages.messages,
              QList<Message>{NotSaved(WithReason("创建同步数据库失败！", "没有写入权限"))});
    EXPECT_EQ(FilesIn(disk.Path()), QStringList{});
    ExpectNothingChanged(before);
}

// A full disk leaves no partial mirror and stores nothing.
TEST_F(RefusedSave, AFullDiskInANewFolder) {
    SmallFileSystem disk(32);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "a small file system can only be mounted as root";
    Grow();
    ASSERT_GT(QFile(db.DbPath()).size(), 64 * 1024);
    Open();
    const QByteArray before = ReadAll(db.MirrorPath());
    Save(disk.Path());
    EXPECT_EQ(messages.messages, QList<Message>{NotSaved(WithReason("创建同步数据库失败！", "磁盘已满"))});
    EXPECT_EQ(FilesIn(disk.Path()), QStringList{});
    ExpectNothingChanged(before);
}

// The mirror's own disk has room for one copy: saving its folder again fails and the mirror in
// use stays whole.
TEST_F(RefusedSave, AFullDiskUnderTheMirrorInUse) {
    Grow();
    const qint64 size = QFile(db.DbPath()).size();
    SmallFileSystem disk(int(size * 3 / 2 / 1024));
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "a small file system can only be mounted as root";
    const QString mirror = disk.Path() + "/" + kMirrorName;
    SetSettings(disk.Path() + "/", "1");
    ASSERT_TRUE(QFile::copy(db.DbPath(), mirror));
    Open(mirror);
    const QByteArray before = ReadAll(mirror);
    Save(disk.Path() + "/");
    EXPECT_EQ(messages.messages, QList<Message>{NotSaved(WithReason("创建同步数据库失败！", "磁盘已满"))});
    EXPECT_EQ(FilesIn(disk.Path()), QStringList{kMirrorName});
    EXPECT_EQ(ReadAll(mirror), before);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(NextWriteReaches(mirror));
}

// An engine error is shown once; nothing is stored and the connection stays on the mirror of the
// stored folder.
TEST_F(RefusedSave, AnEngineErrorWhileStoring) {
    Open();
    db.Exec(db.DbPath(), "DROP TABLE 系统设置");
    QTemporaryDir other;
    Save(other.path());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("数据库操作失败!"));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(connection.MirrorPath(), db.MirrorPath());
    EXPECT_TRUE(QFile::exists(db.MirrorPath()));
}

// Without a settings row nothing shows and nothing is stored; the copy is still made.
TEST_F(SystemParamPageTest, ATableWithoutARowShowsAndStoresNothing) {
    db.Exec(db.DbPath(), "DELETE FROM 系统设置");
    Open();
    EXPECT_EQ(folder->text(), "");
    EXPECT_EQ(labelsPerRow->currentIndex(), -1);
    QTemporaryDir other;
    Save(other.path());
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Settings(db.DbPath()), QStringList{});
    // No setting names the new copy of the data: it does not stay.
    EXPECT_EQ(FolderEntries(other.path()), QStringList{});
    EXPECT_TRUE(NextWriteReaches(db.MirrorPath()));
}

TEST(MatchingChoice, SearchesFromTheSecondItemAndIgnoresCase) {
    const QStringList items{"1", "2"};
    EXPECT_EQ(MatchingChoice(items, "1"), 0);
    EXPECT_EQ(MatchingChoice(items, "2"), 1);
    EXPECT_EQ(MatchingChoice({"ab", "Ab"}, "a"), 1);
    EXPECT_EQ(MatchingChoice({"ab", "cd"}, "AB"), 0);
    EXPECT_EQ(MatchingChoice(items, ""), -1);
    EXPECT_EQ(MatchingChoice(items, "12"), -1);
}

} // namespace
