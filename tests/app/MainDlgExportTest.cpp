// "导出..." of the main window: from the 文件 menu and the list's context menu, for the roles that
// may take records out; the file holds the records as the database does.

#include "app/MainDlg.h"
#include "common/widgets/FileChoice.h"
#include "export/widgets/ExportDlg.h"
#include "records/RecordList.h"
#include "support/Files.h"
#include "support/MainWindowAfterLogin.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Once the next popup menu is up: its visible items go into `items`, and its item `text` is
// chosen (the menu closed when it has none).
void OnNextPopup(const QString& text, QStringList* items) {
    auto* poll = new QTimer(qApp);
    poll->setObjectName(kModalAnswerName);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text, items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            items->append(action->text());
            if (action->text() == text)
                chosen = action;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(10);
}

class MainDlgExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [groom, phone] : {std::pair("张三", "05718888123"), std::pair("李四", "13800138000"),
                                           std::pair("王五", "13900139000")})
            db.AddRecord(db.DbPath(), {"新郎姓名", "联系电话", "套系金额"}, {groom, phone, "8800"});
        ASSERT_TRUE(ShowAfterLogin(window));
    }

    // Answers the export dialog with a CSV of `rows` ("m_radSelected" or "m_radAll").
    static void AnswerCsv(const char* rows) {
        WhenModal<CExportDlg>([rows](CExportDlg* dialog) {
            dialog->findChild<QRadioButton*>("m_radCsv")->click();
            dialog->findChild<QRadioButton*>(rows)->click();
            QTest::mouseClick(dialog->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        });
    }

    QStringList CsvLines() const {
        return QString::fromUtf8(ReadAll(Path()).mid(3)).split("\r\n", Qt::SkipEmptyParts);
    }
    // The database's record as the export line starts: groom, bride, phone.
    QStringList StoredStarts() const {
        const QString sql = "SELECT * FROM 列表 ORDER BY 编号 DESC";
        const QStringList grooms = db.Column(db.DbPath(), sql, "新郎姓名");
        const QStringList phones = db.Column(db.DbPath(), sql, "联系电话");
        QStringList starts;
        for (int i = 0; i < grooms.size(); ++i)
            starts.append(grooms[i] + ",," + phones[i] + ",");
        return starts;
    }
    QString Path() const { return dir.filePath("客户.csv"); }

    TestDatabase db;
    MessageRecorder messages;
    QTemporaryDir dir;
    CMainDlg window;
};

TEST_F(MainDlgExportTest, TheFileMenuExportsTheWholeList) {
    FileChoiceScript files({Path()});
    AnswerCsv("m_radAll");
    QAction* item = nullptr;
    for (QAction* action : window.MenuBar()->actions().at(0)->menu()->actions())
        if (action->text() == "导出...")
            item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();

    const QStringList lines = CsvLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("先生姓名,小姐姓名,联系电话,家庭地址,佳期"));
    const QStringList stored = StoredStarts(); // the list shows the newest first
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(stored[i])) << lines[i + 1].toStdString();
    EXPECT_EQ(messages.Texts(), QStringList({"已导出 3 条记录。"}));
}

TEST_F(MainDlgExportTest, TheContextMenuExportsTheSelectedRows) {
    CRecordList* list = window.List();
    list->clearSelection();
    for (int row : {0, 2}) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }
    FileChoiceScript files({Path()});
    AnswerCsv("m_radSelected");
    QStringList items;
    OnNextPopup("导出...", &items);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40), list->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(list->viewport(), &event);

    const QStringList lines = CsvLines();
    ASSERT_EQ(lines.size(), 3);
    const QStringList stored = StoredStarts();
    EXPECT_TRUE(lines[1].startsWith(stored[0])) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(stored[2])) << lines[2].toStdString();
}

// A receptionist may not take the records out: neither menu offers it, the command does nothing.
TEST_F(MainDlgExportTest, AReceptionistCannotExport) {
    window.ApplyRole(Role::Receptionist);
    FileChoiceScript files({Path()});
    AnswerCsv("m_radAll");
    window.OnCommand(CMainDlg::ID_EXPORT);
    window.OnCommand(CMainDlg::ID_CONTEXT_EXPORT);
    QStringList items;
    OnNextPopup({}, &items); // lists the items and chooses none
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40),
                            window.List()->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(window.List()->viewport(), &event);
    EXPECT_FALSE(items.isEmpty()) << "the context menu was shown";
    EXPECT_FALSE(items.contains("导出..."));
    EXPECT_TRUE(files.requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

} // namespace
