#include "maintenance/MirrorRefresh.h"
#include "common/MessageService.h"
#include "common/ProgramInfo.h"
#include "db/AccessDb.h"
#include "maintenance/CopyFileDlg.h"
#include "support/CopyDialogWatcher.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

const QString kMirrorLabel = "正在创建同步数据库...";

Message Inform(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::None};
}

Message OpenFailure(const QString& text) {
    return {text, ProgramInfo::ProgramName(), MessageButtons::Ok, MessageIcon::Exclamation};
}

class MirrorRefreshTest : public ::testing::Test {
  protected:
    int Refresh() { return MirrorRefresh(access, nullptr).RefreshMirror(); }

    void StoreFolder(const QString& folder) const {
        db.Exec(db.DbPath(), "UPDATE 系统设置 SET 同步数据库path = ?", {folder});
    }

    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    TestDatabase db;
    MessageRecorder messages;
    CopyDialogWatcher copies;
    CAccessDb access;
};

TEST_F(MirrorRefreshTest, AMissingMirrorIsCopiedAndAttached) {
    ASSERT_FALSE(QFile::exists(db.MirrorPath()));

    EXPECT_EQ(Refresh(), 1);

    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(copies.labels, QStringList{kMirrorLabel});
    EXPECT_EQ(ReadAll(db.MirrorPath()), ReadAll(db.DbPath()));
    EXPECT_EQ(access.m_dbOpen, 1);
    EXPECT_EQ(access.m_mirrorPath, db.MirrorPath());

    ASSERT_EQ(access.Execute("INSERT INTO 列表 (新郎姓名) VALUES (?)", {"张伟"}), 1);
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(db.Column(path, "SELECT * FROM 列表", "新郎姓名"), QStringList{"张伟"})
            << path.toStdString();
}

// Only lengths are compared: a mirror of the same length stays as it is, also when the
// connection already has it attached.
TEST_F(MirrorRefreshTest, AMirrorOfEqualLengthIsNotCopied) {
    db.CopyToMirror();
    db.Exec(db.MirrorPath(), "UPDATE 系统设置 SET 每行打印条数 = '2'");
    const QByteArray mirror = ReadAll(db.MirrorPath());
    ASSERT_EQ(mirror.size(), QFileInfo(db.DbPath()).size());
    ASSERT_NE(mirror, ReadAll(db.DbPath()));

    EXPECT_EQ(Refresh(), 1);
    EXPECT_EQ(access.m_mirrorPath, db.MirrorPath());
    EXPECT_EQ(Refresh(), 1);

    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(ReadAll(db.MirrorPath()), mirror);
    EXPECT_EQ(access.m_dbOpen, 1);
}

TEST_F(MirrorRefreshTest, AMirrorOfAnotherLengthIsCopiedAgain) {
    WriteFile(db.MirrorPath(), "an old mirror");

    EXPECT_EQ(Refresh(), 1);

    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(copies.labels, QStringList{kMirrorLabel});
    EXPECT_EQ(ReadAll(db.MirrorPath()), ReadAll(db.DbPath()));
    EXPECT_EQ(access.m_mirrorPath, db.MirrorPath());
}

TEST_F(MirrorRefreshTest, AnUnreachableFolderFailsTheCreateAndTheOpen) {
    const QString notAFolder = db.ProgramDir() + "/notes.txt";
    WriteFile(notAFolder, "notes");
    StoreFolder(notAFolder + "/mirror/");

    EXPECT_EQ(Refresh(), 0);

    EXPECT_EQ(messages.messages,
              (QList<Message>{Inform("创建同步数据库失败！"), OpenFailure("没有找到数据库!")}));
    EXPECT_TRUE(copies.labels.isEmpty());
    EXPECT_EQ(access.m_mirrorPath, notAFolder + "/mirror/资料同步.gmd");
    EXPECT_EQ(access.m_dbOpen, 0);
}

TEST_F(MirrorRefreshTest, WithoutASettingsRowTheDatabaseOpensAlone) {
    db.Exec(db.DbPath(), "DELETE FROM 系统设置");
    QString path = "stale";
    EXPECT_EQ(MirrorRefresh(access, nullptr).GetMirrorPath(path), 0);
    EXPECT_TRUE(path.isEmpty());

    EXPECT_EQ(Refresh(), 1);

    EXPECT_EQ(messages.messages, QList<Message>{Inform("创建同步数据库失败！")});
    EXPECT_TRUE(access.m_mirrorPath.isEmpty());
    EXPECT_EQ(access.m_dbOpen, 1);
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
    EXPECT_EQ(access.m_mirrorPath, "资料同步.gmd");
    EXPECT_EQ(mirror, ReadAll(db.DbPath()));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A copy that breaks off is not taken for a mirror: the partial file goes, and the final open
// reports the missing mirror.
TEST_F(MirrorRefreshTest, AFailedCopyLeavesNoPartialMirror) {
    ASSERT_TRUE(QFile::link("/dev/full", db.MirrorPath()));

    EXPECT_EQ(Refresh(), 0);

    EXPECT_EQ(copies.labels, QStringList{kMirrorLabel});
    EXPECT_EQ(messages.messages,
              (QList<Message>{Inform("创建同步数据库失败！"), OpenFailure("没有找到数据库!")}));
    EXPECT_FALSE(QFileInfo(db.MirrorPath()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(db.MirrorPath()));
    EXPECT_EQ(access.m_dbOpen, 0);
}

} // namespace
