// "导入客户资料..." and "撤销导入" from the main window: a restore point "导入前", the wizard's
// records in the list and in both files, and the undo taking exactly them back out.

#include "app/MainDlg.h"
#include "autobackup/AutoBackupSettings.h"
#include "common/widgets/FileChoice.h"
#include "db/file/DatabaseCheck.h"
#include "import/ImportData.h"
#include "import/widgets/ImportWizard.h"
#include "records/RecordList.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace {

// Ordering by 编号 makes each column compare in the order the records were added, whatever order the
// list shows them in.
const QString kRecords = "SELECT * FROM 列表 ORDER BY 编号";

class MainDlgImportTest : public ::testing::Test {
  protected:
    // This runs after every test, also one stopped by a failed ASSERT, so EndModalAnswers is
    // reached even when a WhenModal answer was never used.
    void TearDown() override { EndModalAnswers(); }

    QStringList Column(const QString& path, const QString& column) const { return db.Column(path, kRecords, column); }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgImportTest, AnImportIsListedAndItsUndoPutsBothFilesBack) {
    // One record is there before the import, so the undo must give it back its old 家庭地址 rather
    // than remove it.
    db.AddRecord(db.DbPath(), {"新郎姓名", "联系电话", "家庭地址"}, {"张先生", "13800138000", "旧地址"});
    ASSERT_TRUE(ShowAfterLogin(window));
    const QStringList before = Column(db.DbPath(), "家庭地址");
    // The wizard's m_browse button takes this file as the user's choice.
    FileChoiceScript files({ImportData("customers-gbk.csv")});
    WhenModal<CImportWizard>([](CImportWizard* wizard) {
        QTest::mouseClick(wizard->findChild<QPushButton*>("m_browse"), Qt::LeftButton);
        wizard->next();
        wizard->next();
        // The wizard's choice m_duplicates1 is clicked before finishing; the message below counts
        // 1 merged record.
        QTest::mouseClick(wizard->findChild<QWidget*>("m_duplicates1"), Qt::LeftButton);
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
    });
    window.OnCommand(CMainDlg::ID_IMPORT);

    EXPECT_EQ(messages.Texts(), QStringList{"导入完成：新增 2 条，合并 1 条。"});
    EXPECT_EQ(QDir(DefaultBackupFolder()).entryList({"*_导入前.gmd"}, QDir::Files).size(), 1);
    for (const QString& path : {db.DbPath(), db.MirrorPath()}) {
        // The merged record keeps 编号 1 and is listed first: 1 old record plus 2 new ones gives the
        // list's 3 rows.
        EXPECT_EQ(Column(path, "新郎姓名"), (QStringList{"张伟", "王强", "陈明"}));
        EXPECT_EQ(Column(path, "家庭地址").first(), "杭州市西湖区文三路1号, 3幢");
    }
    EXPECT_EQ(window.List()->GetItemCount(), 3);

    // The undo asks first; Ok lets it go ahead.
    messages.replies = {MessageReply::Ok};
    window.OnCommand(CMainDlg::ID_UNDO_IMPORT);
    EXPECT_EQ(messages.Texts().last(), "撤销最近一次导入：删除它新增的 2 条记录，合并过的 1 条记录恢复原样。");
    for (const QString& path : {db.DbPath(), db.MirrorPath()}) {
        EXPECT_EQ(Column(path, "新郎姓名"), QStringList{"张先生"});
        EXPECT_EQ(Column(path, "家庭地址"), before);
    }
    EXPECT_EQ(window.List()->GetItemCount(), 1);

    // The first undo used up the last import, so a second finds nothing to take back.
    window.OnCommand(CMainDlg::ID_UNDO_IMPORT);
    EXPECT_EQ(messages.Texts().last(), "没有可以撤销的导入。");
}

TEST_F(MainDlgImportTest, DeclinedUndoChangesNothing) {
    ASSERT_TRUE(ShowAfterLogin(window));
    FileChoiceScript files({ImportData("customers.xlsx")});
    WhenModal<CImportWizard>([](CImportWizard* wizard) {
        QTest::mouseClick(wizard->findChild<QPushButton*>("m_browse"), Qt::LeftButton);
        wizard->next();
        wizard->next();
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
    });
    window.OnCommand(CMainDlg::ID_IMPORT);
    // With Cancel the undo is declined, and the two imported records stay in the database.
    messages.replies = {MessageReply::Cancel};
    window.OnCommand(CMainDlg::ID_UNDO_IMPORT);
    EXPECT_EQ(Column(db.DbPath(), "新郎姓名"), (QStringList{"林峰", "黄磊"}));
}

} // namespace
