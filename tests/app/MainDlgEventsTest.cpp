/*
 * Drives the main window's events tab through real mouse clicks on a test database with records
 * dated relative to today. The fixture builds the database and message recorder before the window,
 * since members are constructed in order. Tests add records, show the window after login, then
 * switch to the events tab, whose tree lists days as top-level items and their events as children.
 * They check that double-clicking an event opens the record in the editor, that address labels of
 * the selected events print to a PDF, and how the lunar-birthday box is stored and placed.
 */
#include "app/MainDlg.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "print/PrintedPdf.h"
#include "print/PrinterChoice.h"
#include "records/RecordList.h"
#include "records/RecordPanel.h"
#include "support/DoubleClick.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace SideTables;

// The main window after the login with the events tab; the dates are today's, as the program's
// clock tells.
class MainDlgEventsTest : public ::testing::Test {
  protected:
    QString Add(const QString& groom, const QString& address, QDate wedding) {
        // Stores the wedding date with month and day unpadded, the same form the program itself
        // reads and writes.
        return db.AddRecord(db.DbPath(), {"新郎姓名", "家庭地址", "佳期"},
                            {groom, address, wedding.toString("yyyy-M-d")});
    }
    void OpenEventsTab() {
        window.Tabs()->setCurrentIndex(2);
        ASSERT_EQ(window.Tabs()->tabText(2), "近期安排");
        ASSERT_TRUE(Tree()->isVisible());
    }
    QTreeWidget* Tree() const { return window.findChild<QTreeWidget*>("m_tree"); }
    // Days are top-level items and events their children, so Event(1, 0) is the first event of the
    // second listed day.
    QTreeWidgetItem* Event(int day, int event) const { return Tree()->topLevelItem(day)->child(event); }
    void ClickEvent(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Scrolls first, because an item outside the viewport has no usable rectangle to click.
        Tree()->scrollToItem(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, modifiers,
                          Tree()->visualItemRect(item).center());
    }
    void ClickRow(int row) {
        const QRect cell = window.List()->visualRect(window.List()->model()->index(row, 0));
        QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    template <typename T> T* Editor(const char* name) const {
        return window.RecordPanel()->findChild<T*>(name);
    }

    TestDatabase db;
    MessageRecorder messages;
    const QDate today = QDate::currentDate();
    CMainDlg window;
};

TEST_F(MainDlgEventsTest, DoubleClickShowsTheRecordInTheEditorEvenWhenTheListLackedIt) {
    const QString id = Add("李明", "一号", today.addDays(1));
    // A hundred later records with past dates fill the list ahead of the target, so the list does
    // not hold it. The events tree still has it, being the only future date.
    for (int i = 0; i < 100; ++i)
        Add(QString("客%1").arg(i), "-", today.addDays(-1));
    ASSERT_TRUE(ShowAfterLogin(window));
    ASSERT_EQ(window.List()->FindRow(id), -1);
    OpenEventsTab();
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    ASSERT_EQ(Event(0, 0)->text(1), "李明");
    DoubleClickItem(Tree(), Tree()->indexFromItem(Event(0, 0)));
    EXPECT_EQ(window.Tabs()->currentIndex(), 0);
    const int row = window.List()->FindRow(id);
    ASSERT_GE(row, 0);
    // The double-click must add the missing row to the list and select only that row.
    EXPECT_EQ(window.List()->SelectedRows(), QList<int>{row});
    EXPECT_EQ(Editor<QLineEdit>("m_editGroomName")->text(), "李明");
    EXPECT_FALSE(Tree()->isVisible());
}

TEST_F(MainDlgEventsTest, AddressLabelsOfTheSelectedEventsComeFromTheListsLabelPrinting) {
    Add("李明", "一号", today);
    Add("张伟", "二号", today.addDays(2));
    Add("王强", "三号", today.addDays(3));
    ASSERT_TRUE(ShowAfterLogin(window));
    OpenEventsTab();
    ClickEvent(Event(0, 0));
    // Ctrl-click adds a second selection. Day index 2 is the third listed day, three days ahead,
    // so the labels expected are the first and third addresses.
    ClickEvent(Event(2, 0), Qt::ControlModifier);
    QTemporaryDir pdfDir;
    // Redirects the print dialog to a PDF file and counts how often a printer was asked for. The
    // test expects exactly one request.
    PdfPrinterChoice choice(pdfDir.filePath("labels.pdf"));
    QTest::mouseClick(window.findChild<QPushButton*>("m_buttonLabels"), Qt::LeftButton);
    ASSERT_EQ(choice.asked, 1);
    QStringList printed;
    for (const PdfPage& page : ReadPdfWords(pdfDir.filePath("labels.pdf")))
        for (const PdfWord& word : page)
            printed << word.text;
    printed.sort();
    EXPECT_EQ(printed, (QStringList{"一号", "三号"}));
}

TEST_F(MainDlgEventsTest, LunarBoxStoresTheFlagOfTheRecordOnShow) {
    const QString first = Add("李明", "-", today.addYears(-1));
    Add("张伟", "-", today.addYears(-1));
    ASSERT_TRUE(ShowAfterLogin(window));
    auto* lunar = Editor<QCheckBox>("m_checkLunarBirthday");
    ASSERT_NE(lunar, nullptr);
    EXPECT_EQ(lunar->text(), "农历生日");
    // The list shows newer records first, so row 1 is the first record added.
    ClickRow(1); // the list shows the highest 编号 first
    EXPECT_FALSE(lunar->isEnabled());
    QTest::mouseClick(Editor<QCheckBox>("m_checkAllowEdit"), Qt::LeftButton);
    ASSERT_TRUE(lunar->isEnabled());
    QTest::mouseClick(lunar, Qt::LeftButton);
    const QString sql = "SELECT " + kLunarId + " FROM " + kLunarBirthdays;
    // The flag goes into both the main database and its mirror at once.
    EXPECT_EQ(db.Column(db.DbPath(), sql, kLunarId), QStringList{first});
    EXPECT_EQ(db.Column(db.MirrorPath(), sql, kLunarId), QStringList{first});
    ClickRow(0);
    // The box is reloaded from the stored flags whenever a record is shown, so switching records
    // shows each record's own value.
    EXPECT_FALSE(lunar->isChecked());
    ClickRow(1);
    EXPECT_TRUE(lunar->isChecked());
    QTest::mouseClick(lunar, Qt::LeftButton);
    EXPECT_EQ(db.Column(db.DbPath(), sql, kLunarId), QStringList{});
}

// The box shares the editor with the other controls: it covers none of them.
TEST_F(MainDlgEventsTest, LunarBoxCoversNoOtherControl) {
    ASSERT_TRUE(ShowAfterLogin(window));
    const auto* lunar = Editor<QCheckBox>("m_checkLunarBirthday");
    ASSERT_NE(lunar, nullptr);
    // Direct children share one coordinate system, so their geometry rectangles can be compared as
    // they are.
    for (const QWidget* other : lunar->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != lunar && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(lunar->geometry())) << other->objectName().toStdString();
        }
    }
}

} // namespace
