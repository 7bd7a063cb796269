// Two desks on one server database: the record editor of desk A, and desk B saving and deleting
// the same records meanwhile.

#include "RecordPanelFixture.h"
#include "common/MessageService.h"
#include "db/AccessDb.h"
#include "db/CustomerTable.h"
#include "records/ConflictDlg.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"
#include "support/ModalHelper.h"
#include "support/ServerDesks.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace CustomerTable;

// A record as the editor stores it.
const QStringList& kRecord = kSample;

// The list texts of a stored record: the stored values with the 编号 in its place.
QStringList ListTexts(QStringList values, const QString& id) {
    values.insert(COL_ID, id);
    return values;
}

class TwoDesksTest : public ServerDesksTest {
  protected:
    // Desk A's editor under its list (the highest 编号 at the top), desk B beside it.
    void Start() {
        OpenDesk(deskA, "deskA");
        OpenDesk(deskB, "deskB");
        ShowEditorUnderList(deskA, window, list, panel);
        if (HasFatalFailure())
            return;
        QTest::mouseClick(panel->findChild<QCheckBox*>("m_checkAllowEdit"), Qt::LeftButton);
        list->setFocus();
    }
    QLineEdit* Edit(const char* name) { return panel->findChild<QLineEdit*>(name); }
    void ShowRow(int row) {
        list->SelectOnly(row);
        panel->ShowSelectedRecord();
    }
    // Types `text` over the edit's text and leaves the edit, which saves.
    void TypeAndLeave(const char* name, const QString& text) {
        // The focus moves with events in the active window only; the offscreen platform does not
        // give the activation back when a dialog closes, as a desktop does.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, text);
        list->setFocus();
    }
    QStringList ListRow(int row) const { return RowTexts(*list, row); }
    // Any conflict dialog fails the test (and is answered, so the test goes on).
    static void NoConflictExpected() {
        WhenModal<CConflictDlg>([](CConflictDlg* dialog) {
            ADD_FAILURE() << "a conflict dialog was shown";
            dialog->done(CConflictDlg::TakeTheirs);
        });
    }

    CAccessDb deskA;
    CAccessDb deskB;
    MessageRecorder messages;
    QDialog window;
    CRecordList* list = nullptr;
    CRecordPanel* panel = nullptr;
};

// The captions of the fields a conflict dialog offers a choice for.
QStringList OfferedFields(CConflictDlg* dialog) {
    QStringList captions;
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
        if (radio->objectName().startsWith("m_radioOwn_"))
            captions.append(radio->objectName().mid(QString("m_radioOwn_").size()));
    return captions;
}

void Choose(CConflictDlg* dialog, const QStringList& theirs, const char* button) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (const QString& caption : theirs)
        QTest::mouseClick(dialog->findChild<QRadioButton*>("m_radioTheirs_" + caption), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}

// Desk A changes the telephone while desk B has changed the groom's name: the save shows both
// fields, and what A chooses is stored and shown.
struct ConflictCase {
    const char* name;
    QStringList theirsChosen; // captions where A takes B's value
    const char* button;
    QString groom;   // stored afterwards
    QString phone;   // stored afterwards
    QString version; // stored afterwards
};

void PrintTo(const ConflictCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAfterOtherDesk : public TwoDesksTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(SaveAfterOtherDesk, LetsTheUserChooseFieldByField) {
    const ConflictCase& c = GetParam();
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(0);
    SaveAs(deskB, id, With(kRecord, "新郎姓名", "赵六"));
    QStringList offered;
    WhenModal<CConflictDlg>([&](CConflictDlg* dialog) {
        offered = OfferedFields(dialog);
        Choose(dialog, c.theirsChosen, c.button);
    });
    TypeAndLeave("m_editPhone", "13900000000");

    EXPECT_EQ(offered, (QStringList{"先生姓名", "联系电话"}));
    const QStringList expected = With(With(kRecord, "新郎姓名", c.groom), "联系电话", c.phone);
    EXPECT_EQ(Stored(id), expected);
    EXPECT_EQ(Version(id), c.version);
    EXPECT_EQ(ListRow(0), ListTexts(expected, id));
    EXPECT_EQ(Edit("m_editGroomName")->text(), c.groom);
    EXPECT_EQ(Edit("m_editPhone")->text(), c.phone);
    EXPECT_EQ(panel->Dirty(), 0);

    // The editor now knows the stored version: its next save asks nothing.
    NoConflictExpected();
    TypeAndLeave("m_editAddress", "南京路2号");
    EXPECT_EQ(Stored(id), With(expected, "家庭地址", "南京路2号"));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SaveAfterOtherDesk,
    ::testing::Values(
        ConflictCase{"OwnByDefault", {}, "m_buttonSaveChosen", "张三", "13900000000", "3"},
        ConflictCase{"TheirsWhereChosen", {"先生姓名"}, "m_buttonSaveChosen", "赵六", "13900000000", "3"},
        ConflictCase{
            "TheirsEverywhere", {"先生姓名", "联系电话"}, "m_buttonSaveChosen", "赵六", "13800138000", "3"},
        // Nothing is written: the other desk's record stays as it is.
        ConflictCase{"TheirRecordTaken", {}, "m_buttonTakeTheirs", "赵六", "13800138000", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Desk B saves once more while A decides: A's choice is not written over B's newer change; A is
// asked again, against what B stored last.
TEST_F(TwoDesksTest, ASecondRaceAsksAgain) {
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(0);
    SaveAs(deskB, id, With(kRecord, "新郎姓名", "赵六"));
    QStringList secondOffer;
    WhenModal<CConflictDlg>([&](CConflictDlg* first) {
        SaveAs(deskB, id, With(With(kRecord, "新郎姓名", "赵六"), "新娘姓名", "钱七"));
        WhenModal<CConflictDlg>([&](CConflictDlg* second) {
            secondOffer = OfferedFields(second);
            Choose(second, {"小姐姓名"}, "m_buttonSaveChosen");
        });
        Choose(first, {"先生姓名"}, "m_buttonSaveChosen");
    });
    TypeAndLeave("m_editPhone", "13900000000");

    EXPECT_EQ(secondOffer, (QStringList{"小姐姓名", "联系电话"}));
    const QStringList expected =
        With(With(With(kRecord, "新郎姓名", "赵六"), "新娘姓名", "钱七"), "联系电话", "13900000000");
    EXPECT_EQ(Stored(id), expected);
    EXPECT_EQ(Version(id), "4");
    EXPECT_EQ(ListRow(0), ListTexts(expected, id));
}

// The list row was read before desk B changed the record: showing it brings the stored record to
// the row and the editor, and a save of A's next change asks nothing.
TEST_F(TwoDesksTest, ShowingARecordTakesTheStoredOne) {
    const QString id = AddRecord(kRecord);
    Start();
    const QStringList changed = With(kRecord, "新郎姓名", "赵六");
    SaveAs(deskB, id, changed);
    ShowRow(0);
    EXPECT_EQ(ListRow(0), ListTexts(changed, id));
    EXPECT_EQ(Edit("m_editGroomName")->text(), "赵六");

    NoConflictExpected();
    TypeAndLeave("m_editPhone", "13900000000");
    EXPECT_EQ(Stored(id), With(changed, "联系电话", "13900000000"));
}

// The same save on a desk no other desk interferes with: no question, the version goes up.
TEST_F(TwoDesksTest, SavesWithoutAQuestionWhenNoOtherDeskSaved) {
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(0);
    NoConflictExpected();
    TypeAndLeave("m_editPhone", "13900000000");
    TypeAndLeave("m_editPhone", "13700000000");
    EXPECT_EQ(Stored(id), With(kRecord, "联系电话", "13700000000"));
    EXPECT_EQ(Version(id), "3");
}

// F5's refresh: the row of a record desk B changed shows the stored texts, the row of one it
// deleted leaves, a row A saved (showing typed date parts) stays as it is.
TEST_F(TwoDesksTest, RefreshBringsOtherDesksChangesToTheList) {
    const QString kept = AddRecord(With(kRecord, "佳期", "2005-00-00"));
    const QString changed = AddRecord(kRecord);
    const QString deleted = AddRecord(kRecord);
    Start();
    list->SetItemText(list->FindRow(kept), COL_WEDDING, "2005--");
    const QStringList keptRow = ListRow(list->FindRow(kept));
    SaveAs(deskB, changed, With(kRecord, "满意度", "差"));
    ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {deleted}), 1);

    const RecordListSync::Outcome outcome = RecordListSync(deskA, *list).RefreshAll();

    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.changed, QStringList{changed});
    EXPECT_EQ(outcome.removed, QStringList{deleted});
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(ListRow(list->FindRow(changed)), ListTexts(With(kRecord, "满意度", "差"), changed));
    EXPECT_EQ(ListRow(list->FindRow(kept)), keptRow);
}

// A delete of selected records that desk B changed or deleted meanwhile.
struct DeleteCase {
    const char* name;
    const char* otherDesk; // "change", "delete" or "nothing"
    MessageReply reply;
    bool goesOn;  // the delete goes on
    bool asked;   // the user was asked again
    int rowsLeft; // rows in the list afterwards
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteAfterOtherDesk : public TwoDesksTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteAfterOtherDesk, AsksAgainOnlyForAChangedRecord) {
    const DeleteCase& c = GetParam();
    AddRecord(kRecord);
    const QString id = AddRecord(kRecord);
    Start();
    if (QString(c.otherDesk) == "change") {
        SaveAs(deskB, id, With(kRecord, "满意度", "差"));
    } else if (QString(c.otherDesk) == "delete") {
        ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {id}), 1);
    }
    list->SelectOnly(list->FindRow(id));
    messages.replies = {c.reply};

    RecordListSync::Outcome outcome;
    EXPECT_EQ(RecordListSync(deskA, *list).ConfirmDelete(&window, &outcome), c.goesOn);

    const QList<Message> expected = {{"选定的记录已被其他电脑修改，是否仍然删除?", "确认删除",
                                      MessageButtons::OkCancel, MessageIcon::None}};
    EXPECT_EQ(messages.messages, c.asked ? expected : QList<Message>{});
    EXPECT_EQ(list->GetItemCount(), c.rowsLeft);
    if (QString(c.otherDesk) == "change") {
        EXPECT_EQ(ListRow(list->FindRow(id)), ListTexts(With(kRecord, "满意度", "差"), id));
    }
}

INSTANTIATE_TEST_SUITE_P(
    OtherDesk, DeleteAfterOtherDesk,
    ::testing::Values(DeleteCase{"ChangedAndConfirmed", "change", MessageReply::Ok, true, true, 2},
                      DeleteCase{"ChangedAndDeclined", "change", MessageReply::Cancel, false, true, 2},
                      DeleteCase{"AlreadyGone", "delete", MessageReply::Ok, false, false, 1},
                      DeleteCase{"Untouched", "nothing", MessageReply::Ok, true, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
