#include "app/MainDlg.h"
#include "common/MessageService.h"
#include "common/ProgramInfo.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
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
        window.CreateControls();
        window.RefreshMirror();
        window.FillList();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QStringList Ids() const {
        QStringList ids;
        for (int row = 0; row < window.m_list->GetItemCount(); ++row)
            ids.append(window.m_list->GetItemText(row, CRecordList::kIdColumn));
        return ids;
    }
    void Select(std::initializer_list<int> rows) {
        window.m_list->clearSelection();
        for (int row : rows)
            window.m_list->selectionModel()->select(window.m_list->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Opens the list's context menu and chooses the item at `path` (a submenu's text, then an item).
    void ContextMenu(const QStringList& path) {
        ChooseInPopup(path);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40),
                                window.m_list->mapToGlobal(QPoint(20, 40)));
        QApplication::sendEvent(window.m_list->viewport(), &event);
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

    TestDatabase db;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(MainDlgRecordsTest, TheListShowsTheFirstHundredRecordsHighestFirst) {
    Start(103);
    const QStringList ids = Ids();
    ASSERT_EQ(ids.size(), 100);
    EXPECT_EQ(ids.first(), "100");
    EXPECT_EQ(ids.last(), "1");
}

TEST_F(MainDlgRecordsTest, DeleteAsksFirstAndNeedsASelection) {
    Start(4);
    QTest::keyClick(window.m_list, Qt::Key_Delete);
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

    QTest::keyClick(window.m_list, Qt::Key_Delete); // answered OK
    EXPECT_EQ(Ids(), (QStringList{"4", "2", "1"}));
    EXPECT_EQ(db.Column(db.MirrorPath(), "SELECT * FROM 列表 ORDER BY 编号", "编号"),
              (QStringList{"1", "2", "4"}));
}

TEST_F(MainDlgRecordsTest, ContextMenuDeleteWithoutSelectionShowsTheMessage) {
    Start(2);
    window.m_list->clearSelection();
    ContextMenu({"删除(&D)"});
    EXPECT_EQ(messages.Texts(), QStringList{"未选定记录！"});
    for (auto& m : messages.messages)
        fprintf(stderr, "MSG [%s] [%s]\n", qPrintable(m.text), qPrintable(m.caption));
}

TEST_F(MainDlgRecordsTest, SortDirectionFlipsOnTheSameColumnAndCarriesOver) {
    Start(3); // 套系金额 100, 200, 300; list shows 300, 200, 100
    const auto prices = [&] {
        QStringList texts;
        for (int row = 0; row < window.m_list->GetItemCount(); ++row)
            texts.append(window.m_list->GetItemText(row, 8));
        return texts;
    };
    window.OnCommand(CMainDlg::ID_SORT_FIRST + 8);
    EXPECT_EQ(prices(), (QStringList{"300", "200", "100"})); // first sort: descending
    window.OnCommand(CMainDlg::ID_SORT_FIRST + 8);
    EXPECT_EQ(prices(), (QStringList{"100", "200", "300"}));
    EXPECT_EQ(window.m_sortAscending, 1);
    emit window.m_list->HeaderClicked(11); // another column keeps the direction
    EXPECT_EQ(Ids(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(window.m_sortColumn, 11);
    EXPECT_EQ(window.m_sortAscending, 1);
}

TEST_F(MainDlgRecordsTest, ContextMenuSortByWeddingDateSortsAndDoesNotPrint) {
    Start(2);
    ContextMenu({"排序(&F)", "佳期"});
    EXPECT_EQ(window.m_sortColumn, 4);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(MainDlgRecordsTest, TheEditorFollowsArrowKeysOnceTheyRest) {
    Start(3);
    auto* groom = window.m_recordPanel->findChild<QLineEdit*>("m_editGroomName");
    window.m_list->setFocus();
    window.m_list->SelectOnly(0);
    QTest::keyClick(window.m_list, Qt::Key_Down);
    QTest::keyClick(window.m_list, Qt::Key_Down);
    QTRY_COMPARE(groom->text(), QString("郎1"));
}

} // namespace
