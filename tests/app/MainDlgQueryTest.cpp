#include "app/MainDlg.h"
#include "common/core/MessageService.h"
#include "query/FindPanel.h"
#include "records/RecordList.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The main window after the login with its query tab in front and a search within the results
// chosen after "最近客户".
class MainDlgQueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 1; i <= 3; ++i)
            db.AddRecord(db.DbPath(), {"新郎姓名"}, {"郎" + QString::number(i)});
        ASSERT_TRUE(ShowAfterLogin(window));
        window.Tabs()->setCurrentIndex(1);
        ASSERT_TRUE(window.FindPanel()->isVisible());
        window.FindPanel()->findChild<QPushButton*>("m_buttonRecent")->click();
        QTest::mouseClick(Within(), Qt::LeftButton);
        ASSERT_TRUE(Within()->isChecked());
        ASSERT_FALSE(window.FindPanel()->findChild<QDateEdit*>("m_dtFrom")->isEnabled());
    }
    QCheckBox* Within() const { return window.FindPanel()->findChild<QCheckBox*>("m_chkWithin"); }
    void ExpectFresh() const {
        EXPECT_FALSE(Within()->isEnabled());
        EXPECT_FALSE(Within()->isChecked());
        EXPECT_TRUE(window.FindPanel()->findChild<QDateEdit*>("m_dtFrom")->isEnabled());
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgQueryTest, ShowingTheEditorTabResetsTheQueryPanel) {
    EXPECT_EQ(window.List()->GetItemCount(), 3);
    window.Tabs()->setCurrentIndex(0);
    ExpectFresh();
}

// An arrow key in the list loads the row into the editor 100 ms later, the query tab still in front.
TEST_F(MainDlgQueryTest, LoadingARowIntoTheEditorResetsTheQueryPanel) {
    window.List()->SelectOnly(0);
    QTest::keyClick(window.List(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Within()->isEnabled(); }, 2000));
    EXPECT_EQ(window.Tabs()->currentIndex(), 1);
    ExpectFresh();
}

} // namespace
