// Two desks on one server database: the record editor of desk A, and desk B saving and deleting
// the same records meanwhile.

#include "RecordPanelFixture.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "records/ConflictDlg.h"
#include "records/RecordList.h"
#include "records/RecordListSync.h"
#include "records/RecordPanel.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/ServerDesks.h"
#include "support/TestPrinters.h"
#include "support/Typing.h"
#include "support/WindowDb.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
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
    // The 编号 of the stored records, lowest first.
    QStringList Ids() {
        QStringList ids;
        const auto rows = m_client->Query("SELECT 编号::text FROM 列表 ORDER BY 编号");
        EXPECT_TRUE(rows) << m_client->Error().toStdString();
        for (const QStringList& row : rows.value_or(QList<QStringList>{}))
            ids.append(row.first());
        return ids;
    }
    // Any conflict dialog fails the test (and is answered, so the test goes on).
    static void NoConflictExpected() {
        WhenModal<CConflictDlg>([](CConflictDlg* dialog) {
            ADD_FAILURE() << "a conflict dialog was shown";
            dialog->done(CConflictDlg::TakeTheirs);
        });
    }

    WindowDb deskA;
    WindowDb deskB;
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

// Clicks each radio button named (m_radioTheirs_<caption> or m_radioOwn_<caption>), then the
// button named.
void Choose(CConflictDlg* dialog, const QStringList& radios, const char* button) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (const QString& radio : radios)
        QTest::mouseClick(dialog->findChild<QRadioButton*>(radio), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}

QString BaseShown(CConflictDlg* dialog, const QString& caption) {
    const auto* label = dialog->findChild<QLabel*>("m_labelBase_" + caption);
    return label ? label->text() : "(none)";
}

// Desk A changes one field while desk B has changed others, or the same one the same way: the save
// asks nothing and keeps both desks' changes, and a line above the fields names what B changed.
struct MergeCase {
    const char* name;
    QStringList otherDesk; // B's values
    const char* field;     // the edit A types into
    QString typed;
    QStringList merged; // stored afterwards
    QString version;    // stored afterwards
    QString told;       // the line above the fields
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeWithOtherDesk : public TwoDesksTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeWithOtherDesk, KeepsBothDesksChangesWithoutAQuestion) {
    const MergeCase& c = GetParam();
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(0);
    SaveAs(deskB, id, c.otherDesk);
    NoConflictExpected();
    TypeAndLeave(c.field, c.typed);

    EXPECT_EQ(Stored(id), c.merged);
    EXPECT_EQ(Version(id), c.version);
    EXPECT_EQ(ListRow(0), ListTexts(c.merged, id));
    EXPECT_EQ(Edit("m_editGroomName")->text(), c.merged[0]);
    EXPECT_EQ(Edit("m_editBrideName")->text(), c.merged[1]);
    EXPECT_EQ(panel->Dirty(), 0);
    const auto* line = panel->findChild<QLabel*>("m_labelOtherDesks");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), c.told);
    EXPECT_TRUE(messages.messages.isEmpty());

    // Another record on show: the line goes.
    ShowRow(0);
    EXPECT_FALSE(line->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MergeWithOtherDesk,
    ::testing::Values(
        MergeCase{"OtherFields", With(With(kRecord, "新娘姓名", "钱七"), "满意度", "差"), "m_editGroomName",
                  "赵六", With(With(With(kRecord, "新娘姓名", "钱七"), "满意度", "差"), "新郎姓名", "赵六"),
                  "3", "其他电脑在您修改时也改了这条记录的：小姐姓名、满意度"},
        MergeCase{"SameFieldSameValue", With(kRecord, "联系电话", "13900000000"), "m_editPhone",
                  // Both desks want what is stored: nothing is written.
                  "13900000000", With(kRecord, "联系电话", "13900000000"), "2",
                  "其他电脑在您修改时也改了这条记录的：联系电话"}),
    [](const auto& info) { return std::string(info.param.name); });

// Desk A changes the telephone while desk B has changed the groom's name and the telephone: only
// the telephone is A's to decide, shown with the number read and both new ones, none chosen in
// advance; B's name is kept whatever A decides.
struct ConflictCase {
    const char* name;
    QStringList radios; // clicked in the dialog
    const char* button;
    QString phone;   // stored afterwards
    QString version; // stored afterwards
};

void PrintTo(const ConflictCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAfterOtherDesk : public TwoDesksTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(SaveAfterOtherDesk, LetsTheUserChooseWhereBothChanged) {
    const ConflictCase& c = GetParam();
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(0);
    SaveAs(deskB, id, With(With(kRecord, "新郎姓名", "赵六"), "联系电话", "13700000000"));
    QStringList offered;
    QString base;
    bool savableUnchosen = true;
    WhenModal<CConflictDlg>([&](CConflictDlg* dialog) {
        offered = OfferedFields(dialog);
        base = BaseShown(dialog, "联系电话");
        savableUnchosen = dialog->findChild<QPushButton*>("m_buttonSaveChosen")->isEnabled();
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
        Choose(dialog, c.radios, c.button);
    });
    TypeAndLeave("m_editPhone", "13900000000");

    EXPECT_EQ(offered, QStringList{"联系电话"});
    EXPECT_EQ(base, "13800138000");
    EXPECT_FALSE(savableUnchosen);
    const QStringList expected = With(With(kRecord, "新郎姓名", "赵六"), "联系电话", c.phone);
    EXPECT_EQ(Stored(id), expected);
    EXPECT_EQ(Version(id), c.version);
    EXPECT_EQ(ListRow(0), ListTexts(expected, id));
    EXPECT_EQ(Edit("m_editGroomName")->text(), "赵六");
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
        ConflictCase{"OwnChosen", {"m_radioOwn_联系电话"}, "m_buttonSaveChosen", "13900000000", "3"},
        // What is chosen is what B stored: nothing is written.
        ConflictCase{"TheirsChosen", {"m_radioTheirs_联系电话"}, "m_buttonSaveChosen", "13700000000", "2"},
        ConflictCase{"TheirRecordTaken", {}, "m_buttonTakeTheirs", "13700000000", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Desk B saves once more while A decides: A's choice is not written over B's newer change; A is
// asked again only for the field B changed again, against what B stored first.
TEST_F(TwoDesksTest, ASecondRaceAsksAgainOnlyWhereBothChangedAgain) {
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(0);
    const QStringList first = With(With(kRecord, "新郎姓名", "赵六"), "联系电话", "13700000000");
    SaveAs(deskB, id, first);
    QStringList secondOffer;
    QString secondBase;
    WhenModal<CConflictDlg>([&](CConflictDlg* firstDialog) {
        SaveAs(deskB, id, With(With(first, "新娘姓名", "钱七"), "联系电话", "13600000000"));
        WhenModal<CConflictDlg>([&](CConflictDlg* second) {
            secondOffer = OfferedFields(second);
            secondBase = BaseShown(second, "联系电话");
            Choose(second, {"m_radioOwn_联系电话"}, "m_buttonSaveChosen");
        });
        Choose(firstDialog, {"m_radioOwn_联系电话"}, "m_buttonSaveChosen");
    });
    TypeAndLeave("m_editPhone", "13900000000");

    EXPECT_EQ(secondOffer, QStringList{"联系电话"});
    EXPECT_EQ(secondBase, "13700000000");
    const QStringList expected = With(With(first, "新娘姓名", "钱七"), "联系电话", "13900000000");
    EXPECT_EQ(Stored(id), expected);
    EXPECT_EQ(Version(id), "4");
    EXPECT_EQ(ListRow(0), ListTexts(expected, id));
}

// Desk B deletes the record while A types into it: A is told and keeps what was typed as a new
// record, or lets it go. A finds out when it saves, or when B's delete is announced first (the
// list row goes, then the editor hears of it).
struct GoneCase {
    const char* name;
    bool announced;
    MessageReply reply;
};

void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordDeletedWhileTyping : public TwoDesksTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(RecordDeletedWhileTyping, TellsAndOffersToKeepTheTypedRecord) {
    const GoneCase& c = GetParam();
    const QString other = AddRecord(With(kRecord, "新郎姓名", "别人"));
    const QString id = AddRecord(kRecord);
    Start();
    ShowRow(list->FindRow(id));
    QLineEdit* groom = Edit("m_editGroomName");
    groom->setFocus();
    groom->selectAll();
    QTest::keyClick(groom, Qt::Key_Delete);
    Type(groom, "赵六");
    ASSERT_EQ(deskB.Execute("DELETE FROM 列表 WHERE 编号 = ?", {id}), 1);
    messages.replies = {c.reply};
    if (c.announced) {
        list->DeleteItem(list->FindRow(id));
        panel->RecordsGone({id});
    } else {
        list->setFocus();
    }

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              (Message{"您正在修改的记录已被其他电脑删除。\r\n是否把您输入的内容保存为一条新记录?",
                       ProgramInfo::ProgramName(), MessageButtons::OkCancel, MessageIcon::None}));
    EXPECT_EQ(panel->Dirty(), 0);
    EXPECT_EQ(list->FindRow(id), -1);
    EXPECT_EQ(Stored(other), With(kRecord, "新郎姓名", "别人"));
    const QStringList ids = Ids();
    if (c.reply == MessageReply::Cancel) {
        EXPECT_EQ(ids, QStringList{other});
        EXPECT_FALSE(groom->isEnabled());
        return;
    }
    ASSERT_EQ(ids.size(), 2);
    const QString kept = ids[1];
    EXPECT_EQ(Stored(kept), With(kRecord, "新郎姓名", "赵六"));
    EXPECT_EQ(ListRow(0), ListTexts(With(kRecord, "新郎姓名", "赵六"), kept));
    EXPECT_EQ(panel->RecordOnShow(), kept);
    EXPECT_TRUE(groom->isEnabled());
    EXPECT_EQ(groom->text(), "赵六");
}

INSTANTIATE_TEST_SUITE_P(Replies, RecordDeletedWhileTyping,
                         ::testing::Values(GoneCase{"FoundOnSavingKept", false, MessageReply::Ok},
                                           GoneCase{"FoundOnSavingLetGo", false, MessageReply::Cancel},
                                           GoneCase{"AnnouncedKept", true, MessageReply::Ok},
                                           GoneCase{"AnnouncedLetGo", true, MessageReply::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });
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
