/*
 * Drives the events panel through its widgets on a test database and its mirror, with the clock
 * fixed at 2026-05-01 10:00. Each test first adds records with Add and only then calls Start.
 * Start copies the database to the mirror, opens it, and builds, shows and refreshes the panel, so
 * a record added after Start is neither mirrored nor listed. Lines flattens the tree into day
 * lines and indented event lines. SelectEvent and Click act as a mouse would, and Stored reads
 * what marking done wrote into either file.
 */
#include "events/widgets/EventsPanel.h"
#include "db/AccessDb.h"
#include "db/core/SideTables.h"
#include "print/PrintedPdf.h"
#include "print/PrinterChoice.h"
#include "support/DoubleClick.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace SideTables;

// The events panel on a real encrypted database with its mirror attached, on a fixed clock.
class EventsPanelTest : public ::testing::Test {
  protected:
    // Adds a record and returns its id. The phone is 139 followed by the length of the groom text,
    // so 李明 gives 1392 and the placeholder - gives 1391, which tells records apart in the phone
    // column.
    QString Add(const QString& groom, const QString& bride, const QString& wedding, const QString& shoot) {
        return db.AddRecord(db.DbPath(), {"新郎姓名", "新娘姓名", "联系电话", "佳期", "拍摄时间"},
                            {groom, bride, QString("139%1").arg(groom.size()), wedding, shoot});
    }
    void Start() {
        db.CopyToMirror();
        access.SetMirrorPath(db.MirrorPath());
        ASSERT_EQ(access.Open(db.DbPath(), DatabasePassword()), 1);
        // The panel reads the time through this callback, which returns the fixture's now; the
        // done column's 5-1 10:00 comes from it.
        panel = std::make_unique<CEventsPanel>(&access, nullptr, [this] { return now; });
        panel->SetUser("小王");
        panel->resize(900, 122);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->Refresh();
    }
    template <typename T> T* Control(const char* name) const { return panel->findChild<T*>(name); }
    QTreeWidget* Tree() const { return Control<QTreeWidget>("m_tree"); }
    void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    // Each day's line, then its events' lines indented: the texts of their columns.
    QStringList Lines() const {
        QStringList lines;
        for (int d = 0; d < Tree()->topLevelItemCount(); ++d) {
            const QTreeWidgetItem* day = Tree()->topLevelItem(d);
            lines << day->text(0);
            for (int e = 0; e < day->childCount(); ++e) {
                QStringList columns;
                for (int c = 0; c < Tree()->columnCount(); ++c)
                    columns << day->child(e)->text(c);
                lines << "  " + columns.join('|');
            }
        }
        return lines;
    }
    // Clicks an event's line (Ctrl adds it to the selection).
    void SelectEvent(int day, int event, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTreeWidgetItem* item = Tree()->topLevelItem(day)->child(event);
        // The panel is only 122 pixels high. An item below the visible part has a rect outside the
        // viewport, and clicking its centre without scrolling first would miss it.
        Tree()->scrollToItem(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, modifiers,
                          Tree()->visualItemRect(item).center());
    }
    QStringList Stored(const QString& path, const QString& column) const {
        return db.Column(path, "SELECT " + column + " FROM " + kDoneEvents + " ORDER BY " + column, column);
    }

    TestDatabase db;
    CAccessDb access;
    MessageRecorder messages;
    QDateTime now{QDate(2026, 5, 1), QTime(10, 0)};
    std::unique_ptr<CEventsPanel> panel;
};

TEST_F(EventsPanelTest, ListsTheWeekByDayWithKindCoupleAndPhone) {
    Add("李明", "王芳", "2026-5-2", "2026-4-17");
    Add("-", "赵丽", "2026-05-08", "00-00-00");
    Add("张伟", "-", "2026-5-00", "2026-5-1");
    Start();
    EXPECT_EQ(Lines(), (QStringList{"5月1日 星期五", "  拍摄|张伟|1392|", "  选片|李明、王芳|1392|",
                                    "5月2日 星期六", "  佳期|李明、王芳|1392|"}));
    Control<QComboBox>("m_comboDays")->setCurrentIndex(Control<QComboBox>("m_comboDays")->findData(14));
    EXPECT_EQ(Lines().size(), 7);
    EXPECT_EQ(Lines()[5], "5月8日 星期五");
    EXPECT_EQ(Lines()[6], "  佳期|赵丽|1391|");
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(EventsPanelTest, MarkedDoneShowsWhoAndWhenIsStoredAndCanBeHidden) {
    Add("李明", "王芳", "2026-5-2", "2026-4-17");
    Start();
    // The only event on 5-1 is the 选片 one, so day 0, event 0 selects it. Marking it done fills the
    // last column with the user set in Start plus the clock's month, day and time. It also stores
    // the user, event and day in both the database and the mirror.
    SelectEvent(0, 0);
    Click("m_buttonDone");
    EXPECT_EQ(Lines()[1], "  选片|李明、王芳|1392|小王 5-1 10:00");
    EXPECT_EQ(Stored(db.DbPath(), kDoneUser), QStringList{"小王"});
    EXPECT_EQ(Stored(db.MirrorPath(), kDoneEvent), QStringList{"选片"});
    EXPECT_EQ(Stored(db.DbPath(), kDoneDay), QStringList{"2026-05-01"});
    // Hiding done events removes the whole 5-1 day line, because its only event is done.
    Control<QCheckBox>("m_chkShowDone")->click();
    EXPECT_EQ(Lines(), (QStringList{"5月2日 星期六", "  佳期|李明、王芳|1392|"}));
    Control<QCheckBox>("m_chkShowDone")->click();
    SelectEvent(0, 0);
    Click("m_buttonUndone");
    EXPECT_EQ(Lines()[1], "  选片|李明、王芳|1392|");
    // Undone removes the stored row from the mirror as well.
    EXPECT_EQ(Stored(db.MirrorPath(), kDoneUser), QStringList{});
}

TEST_F(EventsPanelTest, DoubleClickAsksForTheRecord) {
    Add("李明", "王芳", "2026-5-2", "-");
    const QString id = Add("张伟", "-", "2026-5-3", "-");
    Start();
    QSignalSpy wanted(panel.get(), &CEventsPanel::RecordWanted);
    // Day 1 is 5-3, whose only event is 张伟's wedding; the shoot dates of - give no events.
    DoubleClickItem(Tree(), Tree()->indexFromItem(Tree()->topLevelItem(1)->child(0)));
    ASSERT_EQ(wanted.size(), 1);
    EXPECT_EQ(wanted[0][0].toString(), id);
    // A day's line is no event.
    DoubleClickItem(Tree(), Tree()->indexFromItem(Tree()->topLevelItem(0)));
    EXPECT_EQ(wanted.size(), 1);
}

TEST_F(EventsPanelTest, CallListPrintsTheSelectedEventsWithAColumnForNotes) {
    Add("李明", "王芳", "2026-5-2", "2026-4-17");
    Add("张伟", "-", "2026-5-3", "-");
    Start();
    QTemporaryDir pdfDir;
    PdfPrinterChoice choice(pdfDir.filePath("calls.pdf"));
    SelectEvent(0, 0);
    // Ctrl-click adds the 5-3 wedding to the 5-1 selection and skips the 5-2 day in between, so
    // exactly two events are printed.
    SelectEvent(2, 0, Qt::ControlModifier);
    Click("m_buttonCallList");
    // The call list asks for a printer once; the choice made here sends it to calls.pdf, which is
    // then read back word by word.
    ASSERT_EQ(choice.asked, 1);
    const QList<PdfPage> pages = ReadPdfWords(pdfDir.filePath("calls.pdf"));
    ASSERT_EQ(pages.size(), 1);
    PdfPage words = pages[0];
    SortIntoLines(words);
    QStringList texts;
    for (const PdfWord& word : words)
        texts << word.text;
    // A header line comes first, then one line per selected event with day, couple, phone and
    // event. The notes column has a heading but no text, so none of its words appear.
    EXPECT_EQ(texts, (QStringList{"日期", "姓名", "电话", "事件", "备注", "5月1日", "李明、王芳", "1392",
                                  "选片", "5月3日", "张伟", "1392", "佳期"}));
}

TEST_F(EventsPanelTest, LabelsAskForEachSelectedRecordOnce) {
    const QString id = Add("李明", "王芳", "2026-5-2", "2026-4-17");
    Start();
    QSignalSpy wanted(panel.get(), &CEventsPanel::LabelsWanted);
    SelectEvent(0, 0);
    // The 5-1 选片 and the 5-2 wedding both belong to one record, so the signal carries its id only
    // once.
    SelectEvent(1, 0, Qt::ControlModifier);
    Click("m_buttonLabels");
    ASSERT_EQ(wanted.size(), 1);
    EXPECT_EQ(wanted[0][0].toStringList(), QStringList{id});
}

} // namespace
