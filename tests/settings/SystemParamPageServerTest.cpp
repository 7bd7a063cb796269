// The system settings page of a desk that works on a server: the server keeps the data, so the
// page offers no mirror folder and copies no mirror.

#include "SystemParamPageFixture.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "settings/SystemParamPage.h"
#include "support/MessageRecorder.h"
#include "support/ServerDesks.h"
#include "support/TestPrinters.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SystemParamPageServerTest : public ServerDesksTest, protected ShownSystemParamPage {
  protected:
    void Open() {
        OpenDesk(connection, "deskA");
        ShowPage(connection);
    }
    QStringList Settings() {
        const auto rows = m_client->Query("SELECT 同步数据库path, 每行打印条数 FROM 系统设置");
        EXPECT_TRUE(rows && rows->size() == 1);
        return rows && rows->size() == 1 ? rows->first() : QStringList();
    }

    MessageRecorder messages;
    WindowDb connection;
};

TEST_F(SystemParamPageServerTest, SaysThatTheServerKeepsTheData) {
    Open();
    EXPECT_FALSE(folder->isEnabled());
    EXPECT_EQ(folder->text(), "");
    EXPECT_EQ(folder->placeholderText(), "数据保存在服务器上，无需同步数据库");
    EXPECT_EQ(labelsPerRow->currentText(), "1");
}

// A save stores the labels per row and leaves the stored folder alone; no mirror is made, even
// where a folder was typed by program.
TEST_F(SystemParamPageServerTest, SavesWithoutAMirror) {
    QTemporaryDir mirrorFolder;
    Open();
    folder->setText(mirrorFolder.path());
    labelsPerRow->setCurrentIndex(1);
    QTest::mouseClick(page->findChild<QPushButton*>("m_buttonSave"), Qt::LeftButton);

    EXPECT_EQ(messages.Texts(), QStringList{"已经成功保存设置！"});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Settings(), (QStringList{"/nowhere/", "2"}));
    EXPECT_TRUE(QDir(mirrorFolder.path()).isEmpty());
    EXPECT_FALSE(connection.MirrorAttached());
}

} // namespace
