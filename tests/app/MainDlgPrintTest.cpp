/*
 * Prints the home addresses of selected records from the main window's print menu and from the
 * list's context menu, and reads back what was printed. The fixture stores records holding only an
 * address, and PdfPrinterChoice sends the print to a PDF in a temporary folder. PrintedTexts
 * collects the words of that PDF page by page. A print is expected to follow the list's sorted
 * order rather than the order of the clicks, and to leave the database open once with its mirror
 * attached.
 */
#include "app/MainDlg.h"
#include "common/core/MessageService.h"
#include "db/core/CustomerTable.h"
#include "print/PrintedPdf.h"
#include "print/PrinterChoice.h"
#include "records/RecordList.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

// Chooses the item `text` of the next popup menu once it is up.
void ChooseInNextPopup(const QString& text) {
    auto* poll = new QTimer(qApp);
    // The popup's own event loop blocks sendEvent, so this timer fires inside that loop every 10
    // ms until a menu is up.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        const QList<QAction*> actions = menu->actions();
        const auto item =
            std::find_if(actions.begin(), actions.end(), [&](QAction* a) { return a->text() == text; });
        // With no item of that text the menu is closed, so sendEvent returns and the test fails on
        // its checks instead of waiting.
        if (item == actions.end()) {
            menu->close();
            return;
        }
        // The item is made active and Return chooses it, as a keyboard user would.
        menu->setActiveAction(*item);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(10);
}

// The main window after the login, with records whose addresses are 一号, 二号, ... by 编号.
class MainDlgPrintTest : public ::testing::Test {
  protected:
    void Start(const QStringList& addresses) {
        for (const QString& address : addresses)
            db.AddRecord(db.DbPath(), {CustomerTable::ColumnName(CustomerTable::COL_ADDRESS)}, {address});
        ASSERT_TRUE(ShowAfterLogin(window));
    }
    // Ctrl-clicks the rows in the given order.
    void ClickRows(std::initializer_list<int> rows) {
        window.List()->clearSelection();
        // Each Ctrl-click adds a row to the selection made empty above.
        for (int row : rows) {
            const QRect cell = window.List()->visualRect(window.List()->model()->index(row, 0));
            QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        }
    }
    QStringList PrintedTexts() const {
        QStringList texts;
        for (const PdfPage& page : ReadPdfWords(Pdf()))
            for (const PdfWord& word : page)
                texts.append(word.text);
        return texts;
    }
    QString Pdf() const { return pdfDir.filePath("labels.pdf"); }

    TestDatabase db;
    MessageRecorder messages;
    QTemporaryDir pdfDir;
    // Members are built in declaration order, so pdfDir exists before Pdf() names a file inside
    // it.
    PdfPrinterChoice choice{Pdf()};
    CMainDlg window;
};

TEST_F(MainDlgPrintTest, ThePrintMenuPrintsTheSelectionInTheOrderOfTheSortedList) {
    Start({"一号", "二号", "三号", "四号"}); // the list shows 4, 3, 2, 1
    window.SortByColumn(CustomerTable::COL_ID);
    window.SortByColumn(CustomerTable::COL_ID); // now ascending: 1, 2, 3, 4
    // Rows 3 and 1 are 编号 4 and 2. Clicked in that order, they still print as 二号 then 四号.
    ClickRows({3, 1});
    QMenu* printMenu = window.MenuBar()->actions().at(1)->menu();
    ASSERT_EQ(window.MenuBar()->actions().at(1)->text(), "打印(&U)");
    printMenu->actions().at(0)->trigger();

    // 2 records fit on 1 page at 2 labels a page.
    EXPECT_EQ(messages.Texts(), QStringList{"你总共选择了 2 条记录，分 1 页打印，每页 2 条，是否继续？"});
    EXPECT_EQ(PrintedTexts(), (QStringList{"二号", "四号"}));
    EXPECT_EQ(window.Database().DbOpen(), 1);
    EXPECT_TRUE(window.Database().MirrorAttached());
}

TEST_F(MainDlgPrintTest, TheContextMenuPrintsTheSelection) {
    Start({"一号", "二号"});
    // Row 0 shows the newest record, 编号 2, so 二号 is printed.
    ClickRows({0});
    ChooseInNextPopup("打印家庭地址(&P)");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40),
                            window.List()->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(window.List()->viewport(), &event);
    EXPECT_EQ(PrintedTexts(), QStringList{"二号"});
}

} // namespace
