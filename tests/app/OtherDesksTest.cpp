// The main window of desk A on a server database while desk B works on the same records.

#include "app/MainDlg.h"
#include "app/OtherDesksFollower.h"
#include "common/core/MessageService.h"
#include "db/core/CustomerTable.h"
#include "records/ConflictDlg.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "records/StoredForms.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/ScopedEnvironment.h"
#include "support/ServerDesks.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace CustomerTable;

class OtherDesksTest : public ServerDesksTest {
  protected:
    // Desk A's window after the login, following the server; desk B beside it.
    void Start(int records) {
        for (int i = 1; i <= records; ++i)
            ids.append(AddRecord({"郎" + QString::number(i)}));
        desk.emplace("LUMESTRA_DB_URL", DeskText("deskA").toUtf8());
        ASSERT_EQ(window.Database().Open(CurrentDataSource()), 1);
        ASSERT_TRUE(window.Database().ServerMode());
        OpenDesk(deskB, "deskB");
        window.CreateControls();
        window.FillList();
        // Modal, as the program runs it.
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Follower()->Start();
        ASSERT_TRUE(window.Follower()->Feed().Listening());
    }
    CRecordList* List() const { return window.List(); }
    QString Groom(int row) const { return List()->GetItemText(row, COL_GROOM); }
    QString Row(const QString& id) const {
        const int row = List()->FindRow(id);
        return row < 0 ? QString() : Groom(row);
    }
    // Desk B's change of a record's groom name.
    void RenameOnDeskB(const QString& id, const QString& groom) {
        QStringList values = Stored(id);
        values[0] = groom;
        SaveAs(deskB, id, values);
    }
    // Desk B's new record; its 编号.
    QString InsertOnDeskB(const QString& groom) {
        EXPECT_EQ(deskB.OpenRecordset("SELECT TOP 1 * FROM 列表"), 1);
        EXPECT_EQ(deskB.AddNewRecord({"新郎姓名"}, {groom}), 1);
        while (deskB.MoveNext() == 1) {
        }
        deskB.MovePrevious();
        QString id;
        deskB.GetFieldText(kIdColumn, id);
        return id;
    }
    // Shows row `row` in the editor with "允许修改" ticked, as a click does.
    void ShowInEditor(int row) {
        QTest::mouseClick(window.RecordPanel()->findChild<QCheckBox*>("m_checkAllowEdit"), Qt::LeftButton);
        List()->SelectOnly(row);
        window.RefreshPanelsFromSelection();
    }
    QLineEdit* Editor(const char* name) const { return window.RecordPanel()->findChild<QLineEdit*>(name); }

    std::optional<ScopedEnvironment> desk;
    QStringList ids;
    WindowDb deskB;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(OtherDesksTest, AnotherDesksInsertAndDeleteReachTheList) {
    Start(3);
    const QString added = InsertOnDeskB("新郎");
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->GetItemCount() == 4; }, 10000));
    EXPECT_EQ(List()->GetItemText(0, COL_ID), added);
    QStringList shown;
    for (int c = 0; c < COLUMN_COUNT; ++c)
        shown.append(List()->GetItemText(0, c));
    QStringList expected = Stored(added);
    expected.insert(COL_ID, added);
    for (int c = 0; c < COLUMN_COUNT; ++c)
        expected[c] = StoredForms::NewRecordCellText(c, expected[c]);
    EXPECT_EQ(shown, expected);

    ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {ids[1]}), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->GetItemCount() == 3; }, 10000));
    EXPECT_EQ(List()->FindRow(ids[1]), -1);
    EXPECT_EQ(messages.messages, QList<Message>{});
}

// An update reaches the row and the editor showing it; while the editor holds an unsaved change
// of a record, that record's row stays as the editor made it.
TEST_F(OtherDesksTest, AnotherDesksUpdateRefreshesTheRowAndTheEditor) {
    Start(2);
    ShowInEditor(List()->FindRow(ids[0]));
    RenameOnDeskB(ids[0], "赵六");
    RenameOnDeskB(ids[1], "钱七");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(ids[1]) == "钱七"; }, 10000));
    EXPECT_EQ(Row(ids[0]), "赵六");
    EXPECT_EQ(Editor("m_editGroomName")->text(), "赵六");

    Editor("m_editPhone")->setFocus();
    Editor("m_editPhone")->selectAll();
    Type(Editor("m_editPhone"), "139");
    RenameOnDeskB(ids[0], "孙八");
    RenameOnDeskB(ids[1], "李九"); // heard after the change above
    ASSERT_TRUE(QTest::qWaitFor([&] { return Row(ids[1]) == "李九"; }, 10000));
    EXPECT_EQ(Row(ids[0]), "赵六");
    EXPECT_EQ(Editor("m_editGroomName")->text(), "赵六");
    EXPECT_EQ(List()->GetItemText(List()->FindRow(ids[0]), COL_PHONE), "139");

    // Leaving the field saves: the two versions meet in the conflict dialog.
    WhenModal<CConflictDlg>([](CConflictDlg* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(dialog->findChild<QRadioButton*>("m_radioTheirs_先生姓名"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("m_buttonSaveChosen"), Qt::LeftButton);
    });
    List()->setFocus();
    EXPECT_EQ(Stored(ids[0]).mid(0, 3), (QStringList{"孙八", "-", "139"}));
    EXPECT_EQ(Row(ids[0]), "孙八");
}

// F5 reads the listed rows again (with nothing announced): changed rows show the stored texts,
// deleted ones leave, the selection and the editor stay on their record.
TEST_F(OtherDesksTest, F5PicksUpAnotherDesksChanges) {
    Start(3);
    window.Follower()->Feed().Stop();
    ShowInEditor(List()->FindRow(ids[0]));
    RenameOnDeskB(ids[0], "赵六");
    ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {ids[2]}), 1);
    QTest::qWait(200);
    EXPECT_EQ(Row(ids[0]), "郎1");

    QTest::keyClick(List(), Qt::Key_F5);

    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(Row(ids[0]), "赵六");
    EXPECT_EQ(List()->FindRow(ids[2]), -1);
    EXPECT_EQ(List()->KeepSelection().ids, QStringList{ids[0]});
    EXPECT_EQ(Editor("m_editGroomName")->text(), "赵六");
}

// Once the window ends (the follower stopped, its panels about to go), F5 reads nothing.
TEST_F(OtherDesksTest, F5AfterStopReadsNothing) {
    Start(2);
    window.Follower()->Stop();
    RenameOnDeskB(ids[0], "赵六");

    QTest::keyClick(List(), Qt::Key_F5);
    QTest::qWait(100);

    EXPECT_EQ(Row(ids[0]), "郎1");
    EXPECT_EQ(messages.messages, QList<Message>{});
}

// The delete command on a record desk B changed since the list read it asks again; declined,
// the record stays on the server.
TEST_F(OtherDesksTest, DeletingARecordAnotherDeskChangedAsksAgain) {
    Start(2);
    window.Follower()->Feed().Stop();
    RenameOnDeskB(ids[0], "赵六");
    List()->SelectOnly(List()->FindRow(ids[0]));
    messages.replies = {MessageReply::Ok, MessageReply::Cancel};

    window.OnCommand(CMainDlg::ID_DELETE);

    EXPECT_EQ(messages.Texts(),
              (QStringList{"是否删除选定记录?", "选定的记录已被其他电脑修改，是否仍然删除?"}));
    EXPECT_EQ(Stored(ids[0]).value(0), "赵六");
    EXPECT_EQ(Row(ids[0]), "赵六");
}

} // namespace
