// The main window of desk A on a server database while other desks have records open.
#include "app/MainDlg.h"
#include "app/OtherDesksFollower.h"
#include "db/core/CustomerTable.h"
#include "presence/widgets/PresenceMarks.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/RecordPanel.h"
#include "support/MessageRecorder.h"
#include "support/ScopedEnvironment.h"
#include "support/ServerDesks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

using namespace CustomerTable;

// Runs desk A's window on the server database with a second desk's presence, desk B, beside it;
// every test calls Start first, and the names the window and desk B start under are the names the
// rows and notes then show.
class PresenceTest : public ServerDesksTest {
  protected:
    // Desk A's window after the login of 王五, following the server; desk B (张三) beside it.
    void Start(int records) {
        // The records go in before the window opens, so FillList lists them; ids keeps their 编号 in
        // the order they were added.
        for (int i = 1; i <= records; ++i)
            ids.append(AddRecord({"郎" + QString::number(i)}));
        // Held in the optional for the whole test, so the window opens desk A's data source.
        desk.emplace("LUMESTRA_DB_URL", DeskText("deskA").toUtf8());
        ASSERT_EQ(window.Database().Open(CurrentDataSource()), 1);
        window.CreateControls();
        window.FillList();
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Follower()->Start();
        // This desk announces itself as 王五, the name desk B later finds in its Editors().
        window.Presence()->Start(window.Database().Source(), "王五");
        ASSERT_TRUE(window.Presence()->Presence().Running());
        ASSERT_TRUE(deskB.Start(Desk("deskB"), "张三"));
    }
    // Stops presence and the follower, where the window holds them, before the fixture's members
    // are destroyed.
    void TearDown() override {
        if (window.Presence())
            window.Presence()->Stop();
        if (window.Follower())
            window.Follower()->Stop();
    }
    // The tooltip of the record's list row, in every column.
    QStringList Tooltips(const QString& id) const {
        QStringList tips;
        const int row = window.List()->FindRow(id);
        for (int column = 0; column < RecordListModel::kColumns; ++column)
            tips.append(window.List()->Model()->index(row, column).data(Qt::ToolTipRole).toString());
        // Columns that agree collapse to one entry: a marked row gives {"张三正在编辑"}, an unmarked one
        // {""}.
        tips.removeDuplicates();
        return tips;
    }
    bool Marked(const QString& id) const {
        const QModelIndex first = window.List()->Model()->index(window.List()->FindRow(id), 0);
        // A null decoration icon means the row carries no mark.
        return !first.data(Qt::DecorationRole).value<QIcon>().isNull();
    }
    // Waits until the record's row shows `note` (empty: none), icon and tooltip alike.
    bool RowShows(const QString& id, const QString& note) const {
        // An empty note asks for the tooltip list {""} and no icon, checked together for up to
        // 10000 ms.
        return QTest::qWaitFor(
            [&] { return Tooltips(id) == QStringList{note} && Marked(id) == !note.isEmpty(); }, 10000);
    }
    QLabel* EditorsNote() const { return window.RecordPanel()->findChild<QLabel*>("m_labelEditors"); }
    void ShowInEditor(const QString& id) {
        window.List()->SelectOnly(window.List()->FindRow(id));
        window.RefreshPanelsFromSelection();
        // Later checks of the editor's note refer to this record only if the editor really shows
        // it.
        ASSERT_EQ(window.RecordPanel()->RecordOnShow(), id);
    }

    std::optional<ScopedEnvironment> desk;
    QStringList ids;
    DeskPresence deskB;
    MessageRecorder messages;
    CMainDlg window;
};

TEST_F(PresenceTest, AnotherDesksRecordIsMarkedInTheListAndOverTheEditorUntilItMovesOn) {
    Start(3);
    ShowInEditor(ids[1]);
    // Desk B takes the record's number, not its text.
    deskB.Show(ids[1].toLongLong());
    ASSERT_TRUE(RowShows(ids[1], "张三正在编辑"));
    EXPECT_TRUE(RowShows(ids[0], {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return EditorsNote()->isVisible(); }, 10000));
    EXPECT_EQ(EditorsNote()->text(), "张三正在编辑");

    deskB.Show(ids[2].toLongLong());
    ASSERT_TRUE(RowShows(ids[2], "张三正在编辑"));
    EXPECT_TRUE(RowShows(ids[1], {}));
    // The editor still shows ids[1], which desk B has left, so the note goes.
    EXPECT_FALSE(EditorsNote()->isVisible());

    // The editor moving to a record another desk has open says so at once.
    ShowInEditor(ids[2]);
    // No wait: moving the editor is enough to show the note.
    EXPECT_TRUE(EditorsNote()->isVisible());
    EXPECT_EQ(EditorsNote()->text(), "张三正在编辑");

    deskB.Stop();
    EXPECT_TRUE(RowShows(ids[2], {}));
    EXPECT_FALSE(EditorsNote()->isVisible());
    EXPECT_EQ(messages.messages, QList<Message>{});
}

TEST_F(PresenceTest, TheRecordThisDesksEditorShowsIsWhatTheOtherDesksSee) {
    Start(2);
    ShowInEditor(ids[0]);
    using Editors = QHash<std::int64_t, QStringList>;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Desk B maps each record number to the users it sees on it; only the record on show
            // here appears.
            return deskB.Editors() == Editors{{ids[0].toLongLong(), {"王五"}}};
        },
        10000));
    ShowInEditor(ids[1]);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return deskB.Editors() == Editors{{ids[1].toLongLong(), {"王五"}}};
        },
        10000));
    window.Presence()->Stop();
    // Stopping this desk's presence leaves desk B seeing no one on any record.
    EXPECT_TRUE(QTest::qWaitFor([&] { return deskB.Editors().isEmpty(); }, 10000));
}

// A desk killed outright says nothing: the window learns it at its next look at the server.
TEST_F(PresenceTest, ADeskKilledOutrightIsUnmarkedWithinSeconds) {
    Start(2);
    ShowInEditor(ids[0]);
    QProcess killed;
    // A separate process opens ids[0] as 李四 on its own desk.
    killed.start(LUMESTRA_PRESENCE_DESK, {DeskText("deskK"), "李四", ids[0]});
    ASSERT_TRUE(killed.waitForStarted());
    ASSERT_TRUE(RowShows(ids[0], "李四正在编辑")) << killed.readAllStandardError().toStdString();
    EXPECT_EQ(EditorsNote()->text(), "李四正在编辑");
    // SIGKILL gives the process no chance to announce that it leaves, so only the window's next
    // look at the server can clear the mark within the ten-second wait.
    ASSERT_EQ(::kill(pid_t(killed.processId()), SIGKILL), 0);
    ASSERT_TRUE(killed.waitForFinished());
    EXPECT_TRUE(RowShows(ids[0], {}));
    EXPECT_FALSE(EditorsNote()->isVisible());
}

} // namespace
