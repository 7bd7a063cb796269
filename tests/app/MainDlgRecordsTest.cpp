#include "app/MainDlg.h"
#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/core/CustomerTable.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include "support/MainWindowAfterLogin.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace {

// The main window after the login: database and mirror open, the first records in the list.
class MainDlgRecordsTest : public ::testing::Test {
  protected:
    void Start(int records) {
        for (int i = 1; i <= records; ++i)
            db.AddRecord(db.DbPath(), {"新郎姓名", "套系金额"},
                         {"郎" + QString::number(i), QString::number(i * 100)});
        ASSERT_TRUE(ShowAfterLogin(window));
    }
    QStringList Ids() const {
        QStringList ids;
        for (int row = 0; row < window.List()->GetItemCount(); ++row)
            ids.append(window.List()->GetItemText(row, CustomerTable::COL_ID));
        return ids;
    }
    void Select(std::initializer_list<int> rows) {
        window.List()->clearSelection();
        for (int row : rows)
            window.List()->selectionModel()->select(window.List()->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Opens the list's context menu and chooses the item at `path` (a submenu's text, then an item).
    void ContextMenu(const QStringList& path) {
        ChooseInPopup(path);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40),
                                window.List()->mapToGlobal(QPoint(20, 40)));
        QApplication::sendEvent(window.List()->viewport(), &event);
    }
    static void ChooseInPopup(QStringList path) {
        QTimer::singleShot(20, [path]() mutable {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QString text = path.value(0);
            QAction* action = nullptr;
            for (QAction* a : menu ? menu->actions() : QList<QAction*>())
                if (a->text() == text)
                    action = a;
            if (!action) {
                ChooseInPopup(path); // the popup is not up yet
                return;
            }
            path.removeFirst();
            if (!path.isEmpty())
                ChooseInPopup(path);
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    template <typename T> T* Editor(const char* name) {
        T* child = window.RecordPanel()->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Clicks as a user does: the list takes the focus (the field left saves) and the editor
    // follows the click.
    void ClickRow(int row) {
        const QRect cell = window.List()->visualRect(window.List()->model()->index(row, 0));
        QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void ClickHeader(int column) {
        QHeaderView* header = window.List()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    // Types behind the field's text, or over it with `replace`.
    void TypeInto(const char* edit, const QString& text, bool replace = false) {
        auto* field = Editor<QLineEdit>(edit);
        field->setFocus();
        if (replace)
            field->selectAll();
        else
            field->end(false);
        Type(field, text);
    }
    QString StoredText(const QString& path, const QString& id, const QString& column) const {
        return db.Column(path, "SELECT * FROM 列表 WHERE 编号 = ?", column, {id}).value(0);
    }
    qsizetype RecordCount(const QString& path) const {
        return db.Column(path, "SELECT * FROM 列表", "编号").size();
    }

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgRecordsTest, TheListShowsTheNewestHundredRecordsHighestFirst) {
    Start(103);
    const QStringList ids = Ids();
    ASSERT_EQ(ids.size(), 100);
    EXPECT_EQ(ids.first(), "103");
    EXPECT_EQ(ids.last(), "4");
}

TEST_F(MainDlgRecordsTest, DeleteAsksFirstAndNeedsASelection) {
    Start(4);
    QTest::keyClick(window.List(), Qt::Key_Delete);
    const Message noSelection{"未选定记录！", ProgramInfo::ProgramName(), MessageButtons::Ok,
                              MessageIcon::None};
    EXPECT_EQ(messages.messages, QList<Message>{noSelection});

    messages.messages.clear();
    Select({1});
    messages.replies = {MessageReply::Cancel};
    window.OnCommand(CMainDlg::ID_DELETE);
    const Message question{"是否删除选定记录?", "确认删除", MessageButtons::OkCancel, MessageIcon::None};
    EXPECT_EQ(messages.messages, QList<Message>{question});
    EXPECT_EQ(Ids(), (QStringList{"4", "3", "2", "1"}));

    QTest::keyClick(window.List(), Qt::Key_Delete); // answered OK
    EXPECT_EQ(Ids(), (QStringList{"4", "2", "1"}));
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 列表 ORDER BY 编号", "编号"),
              (QStringList{"1", "2", "4"}));
}

TEST_F(MainDlgRecordsTest, ContextMenuDeleteWithoutSelectionShowsTheMessage) {
    Start(2);
    window.List()->clearSelection();
    ContextMenu({"删除(&D)"});
    EXPECT_EQ(messages.Texts(), QStringList{"未选定记录！"});
}

TEST_F(MainDlgRecordsTest, SortDirectionFlipsOnTheSameColumnAndCarriesOver) {
    Start(3); // 套系金额 100, 200, 300; list shows 300, 200, 100
    const auto prices = [&] {
        QStringList texts;
        for (int row = 0; row < window.List()->GetItemCount(); ++row)
            texts.append(window.List()->GetItemText(row, 8));
        return texts;
    };
    window.OnCommand(CMainDlg::ID_SORT_FIRST + 8);
    EXPECT_EQ(prices(), (QStringList{"300", "200", "100"})); // first sort: descending
    window.OnCommand(CMainDlg::ID_SORT_FIRST + 8);
    EXPECT_EQ(prices(), (QStringList{"100", "200", "300"}));
    EXPECT_EQ(window.SortAscending(), 1);
    emit window.List()->HeaderClicked(11); // another column keeps the direction
    EXPECT_EQ(Ids(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(window.SortColumn(), 11);
    EXPECT_EQ(window.SortAscending(), 1);
}

// The arrow in the header names the column sorted and its direction, by a click or the menu; a
// list filled anew is in no column's order.
TEST_F(MainDlgRecordsTest, TheHeaderShowsTheArrowOfTheSortedColumn) {
    Start(3);
    QHeaderView* header = window.List()->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(window.List()->SortArrowColumn(), -1);
    ClickHeader(8);
    EXPECT_EQ(header->sortIndicatorSection(), 8);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    ClickHeader(8);
    EXPECT_EQ(header->sortIndicatorSection(), 8);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    window.OnCommand(CMainDlg::ID_SORT_FIRST + 2);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    window.FillList();
    EXPECT_EQ(window.List()->SortArrowColumn(), -1);
}

// Tab and Shift+Tab leave the list for the neighbouring controls; the arrows move within it.
TEST_F(MainDlgRecordsTest, TabLeavesTheListAndTheArrowsStayInIt) {
    Start(3);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        window.List()->setFocus();
        window.List()->SelectOnly(0);
        QTest::keyClick(window.List(), Qt::Key_Right);
        ASSERT_TRUE(window.List()->hasFocus());
        QTest::keyClick(window.List(), key);
        EXPECT_FALSE(window.List()->hasFocus()) << int(key);
        EXPECT_EQ(window.List()->SelectedRows(), QList<int>{0}) << int(key);
    }
}

TEST_F(MainDlgRecordsTest, ContextMenuSortByWeddingDateSortsAndDoesNotPrint) {
    Start(2);
    ContextMenu({"排序(&F)", "佳期"});
    EXPECT_EQ(window.SortColumn(), 4);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(MainDlgRecordsTest, TheEditorFollowsArrowKeysOnceTheyRest) {
    Start(3);
    auto* groom = window.RecordPanel()->findChild<QLineEdit*>("m_editGroomName");
    window.List()->setFocus();
    window.List()->SelectOnly(0);
    QTest::keyClick(window.List(), Qt::Key_Down);
    QTest::keyClick(window.List(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return groom->text() == "郎1"; })) << groom->text().toStdString();
}

// "插入记录" would be a dialog's auto-default button: Enter anywhere in the window, or on the
// button, would add an empty record to both databases.
TEST_F(MainDlgRecordsTest, EnterAddsNoRecordWhereverTheFocusIs) {
    Start(2);
    window.List()->SelectOnly(0);
    window.RefreshPanelsFromSelection();
    auto* insert = Editor<QPushButton>("m_buttonInsert");
    EXPECT_FALSE(insert->isDefault());
    for (QWidget* target :
         {static_cast<QWidget*>(window.List()), static_cast<QWidget*>(insert),
          static_cast<QWidget*>(Editor<QLineEdit>("m_editGroomName")), static_cast<QWidget*>(&window)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    EXPECT_EQ(RecordCount(db.DbPath()), 2);
    EXPECT_EQ(RecordCount(db.MirrorPath()), 2);
    EXPECT_EQ(window.List()->GetItemCount(), 2);
    EXPECT_TRUE(window.isVisible());
}

// The first sort (descending by 套系金额) moves the record on show from the top row to the
// second. What is typed before the sort is written first; what is typed after it reaches that
// record alone, in the list and in both databases.
TEST_F(MainDlgRecordsTest, AfterASortAChangeReachesOnlyTheRecordTheEditorShows) {
    const QString first = db.AddRecord(db.DbPath(), {"新郎姓名", "套系金额"}, {"郎甲", "300"});
    db.AddRecord(db.DbPath(), {"新郎姓名", "套系金额"}, {"郎乙", "100"});
    const QString shown = db.AddRecord(db.DbPath(), {"新郎姓名", "套系金额"}, {"郎丙", "200"});
    Start(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // so fields are left as the focus moves
    Editor<QCheckBox>("m_checkAllowEdit")->click();
    ClickRow(0);
    TypeInto("m_editGroomName", "X");

    ClickHeader(8);
    // The offscreen platform does not give the window back its activation after the sort's popup.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const QString& path : {db.DbPath(), db.MirrorPath()})
        EXPECT_EQ(StoredText(path, shown, "新郎姓名"), "郎丙X") << "written before the sort";
    ASSERT_EQ(window.List()->GetItemText(1, CustomerTable::COL_ID), shown);
    EXPECT_EQ(window.List()->SelectedRows(), QList<int>{1}) << "the selection follows the record";
    EXPECT_EQ(window.List()->GetSelectionMark(), 1);

    TypeInto("m_editGroomName", "Y");
    QTest::keyClick(Editor<QLineEdit>("m_editGroomName"), Qt::Key_Tab);
    ClickRow(window.List()->SelectedRows().value(0));
    TypeInto("m_editBrideName", "Z", true);
    window.List()->setFocus();

    for (const QString& path : {db.DbPath(), db.MirrorPath()}) {
        EXPECT_EQ(StoredText(path, shown, "新郎姓名"), "郎丙XY");
        EXPECT_EQ(StoredText(path, shown, "新娘姓名"), "Z");
        EXPECT_EQ(StoredText(path, first, "新郎姓名"), "郎甲");
        EXPECT_EQ(StoredText(path, first, "新娘姓名"), "-");
    }
    EXPECT_EQ(window.List()->GetItemText(0, 0), "郎甲");
    EXPECT_EQ(window.List()->GetItemText(0, 1), "-");
    EXPECT_EQ(window.List()->GetItemText(1, 0), "郎丙XY");
}

// At twice the scale a 1600 x 1000 screen is 800 x 500 to the program: the window fits it, and
// every control of the editor can be scrolled into the tab area; the list keeps three rows.
TEST_F(MainDlgRecordsTest, EveryEditorControlIsReachableInAWindowThatFitsASmallScreen) {
    Start(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.LayoutReady(); }));
    const QSize screen(800, 500);
    EXPECT_LE(window.minimumWidth(), screen.width());
    EXPECT_LE(window.minimumHeight(), screen.height() - 40) << "room for the title bar";
    for (const QSize size : {QSize(800, 460), QSize(300, 200)}) {
        window.resize(size);
        QScrollArea* area = window.RecordArea();
        EXPECT_TRUE(window.rect().contains(area->geometry())) << size.width();
        for (QWidget* control : window.RecordPanel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden())
                continue;
            // The whole control, not only an edit's cursor as ensureWidgetVisible does.
            const QRect place = control->geometry();
            area->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1,
                                place.height() / 2 + 1);
            const QRect shown(control->mapTo(area->viewport(), QPoint()), control->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown))
                << size.width() << " " << control->objectName().toStdString();
        }
        const int rows =
            window.List()->viewport()->height() / window.List()->verticalHeader()->defaultSectionSize();
        EXPECT_GE(rows, 3) << size.width();
    }
}

} // namespace
