#include "app/MainDlg.h"
#include "app/MainLayout.h"
#include "common/core/MessageService.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/RecordPanel.h"
#include "search/CustomerSearch.h"
#include "search/SearchBox.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include "support/MainWindowAfterLogin.h"
#include "support/Typing.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace CustomerTable;

namespace {

// The main window after the login with three couples, its search index built.
class MainDlgSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* groom : {"李明朗", "王芳", "张伟"})
            ids.append(db.AddRecord(db.DbPath(), {"新郎姓名"}, {groom}));
        ASSERT_TRUE(ShowAfterLogin(window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // so fields are left as the focus moves
        auto* search = window.findChild<CustomerSearch*>("m_search");
        QSignalSpy built(search, &CustomerSearch::Built);
        search->Rebuild();
        ASSERT_TRUE(built.wait(10000));
    }
    QLineEdit* SearchEdit() const { return window.findChild<QLineEdit*>("m_editSearch"); }
    void Search(const QString& text) {
        SearchEdit()->setFocus();
        SearchEdit()->clear();
        Type(SearchEdit(), text);
        QTest::keyClick(SearchEdit(), Qt::Key_Return);
    }
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < window.List()->GetItemCount(); ++row)
            texts.append(window.List()->GetItemText(row, column));
        return texts;
    }
    void ClickRow(int row) {
        const QRect cell = window.List()->visualRect(window.List()->model()->index(row, 0));
        QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString StoredGroom(const QString& path, const QString& id) const {
        return db.Column(path, "SELECT * FROM 列表 WHERE 编号 = ?", "新郎姓名", {id}).value(0);
    }

    // Types a new groom's name over the record's in the editor; the field keeps the focus.
    QLineEdit* TypeGroom(const QString& id, const QString& name) {
        window.RecordPanel()->findChild<QCheckBox*>("m_checkAllowEdit")->click();
        ClickRow(Column(COL_ID).indexOf(id));
        auto* groom = window.RecordPanel()->findChild<QLineEdit*>("m_editGroomName");
        groom->setFocus();
        groom->selectAll();
        Type(groom, name);
        return groom;
    }

    TestDatabase db;
    QStringList ids;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgSearchTest, AnEditInTheEditorIsFoundAtOnce) {
    TypeGroom(ids[1], "曾国藩");
    Search("zgf"); // leaving the field writes the record
    EXPECT_EQ(Column(COL_ID), QStringList({ids[1]}));
    EXPECT_EQ(Column(COL_GROOM), QStringList({"曾国藩"}));
    EXPECT_EQ(window.List()->Model()->Marks(0), 1u << COL_GROOM);
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(StoredGroom(path, ids[1]), "曾国藩");
    Search("wf");
    EXPECT_EQ(window.List()->GetItemCount(), 0) << "the old name is no longer found";
}

// The box is filled while the editor keeps the focus (as a paste from elsewhere would): the change
// is written before the search reads the index.
TEST_F(MainDlgSearchTest, AChangeStillInTheEditorIsWrittenBeforeTheSearch) {
    const QLineEdit* groom = TypeGroom(ids[2], "单田芳");
    SearchEdit()->setText("shantianfang");
    ASSERT_TRUE(groom->hasFocus());
    auto* box = window.findChild<CSearchBox*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->Searching(); }));
    EXPECT_EQ(Column(COL_ID), QStringList({ids[2]}));
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(StoredGroom(path, ids[2]), "单田芳");
}

TEST_F(MainDlgSearchTest, ADeletedRecordIsGoneAtOnce) {
    Search("lml");
    ASSERT_EQ(Column(COL_ID), QStringList({ids[0]}));
    window.List()->SelectOnly(0);
    window.OnCommand(CMainDlg::ID_DELETE); // confirmed
    Search("liminglang");
    EXPECT_EQ(window.List()->GetItemCount(), 0);
    EXPECT_EQ(window.findChild<QLabel*>("m_labelSearchNote")->text(), "没有找到符合的客户。");
    QTest::keyClick(SearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(Column(COL_ID), QStringList({ids[2], ids[1]})) << "the list before the search, less the record";
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(StoredGroom(path, ids[0]), "");
}

TEST_F(MainDlgSearchTest, ARecordInsertedDuringASearchStaysWhenItEnds) {
    Search("zw");
    window.OnCommand(CMainDlg::ID_INSERT);
    ASSERT_EQ(window.List()->GetItemCount(), 2);
    const QString added = window.List()->GetItemText(0, COL_ID);
    SearchEdit()->setFocus();
    QTest::keyClick(SearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(Column(COL_ID), QStringList({added, ids[2], ids[1], ids[0]}));
}

struct EscCase {
    const char* name;
    int selectedBefore; // the row of ids selected before the search; -1 for none
    QString groomAfter; // the editor's groom after Esc
};

void PrintTo(const EscCase& c, std::ostream* os) {
    *os << c.name;
}

class EscInTheBox : public MainDlgSearchTest, public ::testing::WithParamInterface<EscCase> {};

// The search showed another record in the editor; with the list given back, the editor follows
// the list's selection, or is emptied when nothing is selected.
TEST_P(EscInTheBox, LeavesTheEditorOnTheListsSelection) {
    const EscCase& c = GetParam();
    if (c.selectedBefore >= 0)
        ClickRow(Column(COL_ID).indexOf(ids[c.selectedBefore]));
    Search("zw");
    ClickRow(0);
    auto* groom = window.RecordPanel()->findChild<QLineEdit*>("m_editGroomName");
    ASSERT_EQ(groom->text(), "张伟");
    SearchEdit()->setFocus();
    QTest::keyClick(SearchEdit(), Qt::Key_Escape);
    ASSERT_EQ(window.List()->GetItemCount(), 3);
    EXPECT_EQ(window.List()->GetSelectedCount(), c.selectedBefore >= 0 ? 1 : 0);
    EXPECT_EQ(groom->text(), c.groomAfter);
    EXPECT_EQ(window.RecordPanel()->RecordOnShow(),
              c.selectedBefore >= 0 ? ids[c.selectedBefore] : QString());
    EXPECT_FALSE(groom->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Selections, EscInTheBox,
                         ::testing::Values(EscCase{"AnotherRecordSelected", 1, "王芳"},
                                           EscCase{"NothingSelected", -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc in the box ends the search and nothing more; the window asks before it ends only for an Esc
// elsewhere (or in the empty box).
TEST_F(MainDlgSearchTest, EscInTheBoxEndsTheSearchNotTheProgram) {
    Search("wf");
    QTest::keyClick(SearchEdit(), Qt::Key_Escape);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(window.List()->GetItemCount(), 3);
    messages.replies = {MessageReply::Cancel};
    QTest::keyClick(SearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(messages.Texts(), QStringList({"是否真想退出？"}));
}

// The box stands in the banner row at the right; the list, the tab area and the banner keep
// their places.
TEST_F(MainDlgSearchTest, TheBoxSitsInTheBannerRowAndMovesNothingElse) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.LayoutReady(); }));
    window.resize(1400, 800);
    const int menu = window.MenuBar()->height();
    const QSize client = window.size() - QSize(0, menu);
    const MainLayout layout = ComputeMainLayout(client, window.LightBanner()->size());
    EXPECT_EQ(window.List()->geometry(), layout.list.translated(0, menu));
    EXPECT_EQ(window.Tabs()->geometry(), layout.tab.translated(0, menu));
    const QRect box = window.findChild<CSearchBox*>()->geometry();
    EXPECT_EQ(box, SearchBoxPlace(client, layout.banner).translated(0, menu));
    EXPECT_LE(box.bottom(), window.List()->geometry().top());
    EXPECT_GT(box.left(), window.LightBanner()->geometry().right());
    EXPECT_EQ(SearchEdit()->placeholderText(), "查找客户：姓名、拼音、电话…");
}

} // namespace
