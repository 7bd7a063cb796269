// "导出..." on the record list: the real dialog driven by clicks, the file written where the
// script's file dialog points, read back from the disk.

#include "export/widgets/ListExport.h"
#include "common/widgets/FileChoice.h"
#include "export/widgets/ExportDlg.h"
#include "records/RecordList.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/ModalHelper.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The sixteen cells of a list row in column order: groom at 0, phone at 2, a date at 4, amount at
// 8 and the record's number at 11. The "-" cells come out empty in the CSV, as the expected lines
// ",," after each name show.
QStringList Row(const QString& groom, const QString& phone, const QString& id, const QString& amount) {
    return {groom,  "-", phone, "-", "2024-05-01", "00-00-00", "",         "00-00",
            amount, "",  "",    id,  "0",          "",         "00-00-00", ""};
}

class ListExportTest : public testing::Test {
  protected:
    void SetUp() override {
        // Inserted at the top: the list shows 王五, 李四, 张三.
        m_list.InsertTopItem(Row("张三", "05718888123", "1", "8800"));
        m_list.InsertTopItem(Row("李四", "13800138000", "2", "5888"));
        m_list.InsertTopItem(Row("王五", "13900139000", "3", "0"));
        // The list is shown and waited on until exposed because ClickRow takes cell rectangles
        // from the view and clicks the viewport, which needs real geometry.
        m_list.resize(800, 300);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    // Clicks the centre of the row's first cell. With Qt::ControlModifier the row is added to the
    // selection instead of replacing it.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect cell = m_list.visualRect(m_list.model()->index(row, 0));
        QTest::mouseClick(m_list.viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Runs the export, answering its dialog with `choose` and its file dialog with `path`.
    void Export(const std::function<void(CExportDlg*)>& choose, const QString& path,
                Role role = Role::Owner) {
        // Both answers are set up before Run, which blocks in the modal dialog. The handler runs
        // `choose` first and only then presses IDOK, so the choices are in place when the dialog
        // is accepted.
        FileChoiceScript files({path});
        WhenModal<CExportDlg>([choose](CExportDlg* dialog) {
            choose(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        });
        ListExport::Run(&m_list, m_list, role);
    }

    // The press lands 8 pixels from the left edge, on the indicator or label where a check or
    // radio button takes clicks. A failed ASSERT here only leaves Click, not the test.
    static void Click(CExportDlg* dialog, const char* name) {
        QAbstractButton* button = dialog->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // The CSV file's lines without the byte order mark.
    QStringList CsvLines(const QString& path) {
        // The byte order mark is an EXPECT, so the lines still come back when it is missing.
        // mid(3) drops its three bytes. SkipEmptyParts drops the empty piece after the last CRLF,
        // so two exported rows give three lines with the header.
        const QByteArray bytes = ReadAll(path);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    }

    CRecordList m_list;
    MessageRecorder m_messages;
    QTemporaryDir m_dir;
};

TEST_F(ListExportTest, WritesTheSelectedRowsInListOrder) {
    // Row 2 (张三) is clicked before row 0 (王五). The file still lists 王五 first, so rows follow the
    // list, not the order of the clicks.
    ClickRow(2);
    ClickRow(0, Qt::ControlModifier);
    ASSERT_EQ(m_list.SelectedRows(), QList<int>({0, 2}));
    Export(
        [](CExportDlg* dialog) {
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("m_radSelected")->isChecked())
                << "several are selected";
            Click(dialog, "m_radCsv");
        },
        m_dir.filePath("选定"));

    const QStringList lines = CsvLines(m_dir.filePath("选定.csv"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("先生姓名,小姐姓名,联系电话"));
    EXPECT_TRUE(lines[1].startsWith("王五,,13900139000,,2024-05-01,"));
    EXPECT_TRUE(lines[2].startsWith("张三,,05718888123,,2024-05-01,"));
    EXPECT_EQ(m_messages.Texts(), QStringList({"已导出 2 条记录。"}));
}

TEST_F(ListExportTest, WritesTheWholeListWhenChosen) {
    ClickRow(2);
    ClickRow(0, Qt::ControlModifier);
    Export(
        [](CExportDlg* dialog) {
            Click(dialog, "m_radCsv");
            Click(dialog, "m_radAll");
        },
        m_dir.filePath("全部.csv"));

    const QStringList lines = CsvLines(m_dir.filePath("全部.csv"));
    // Header plus all three rows, although only two rows were selected.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("王五,"));
    EXPECT_TRUE(lines[2].startsWith("李四,"));
    EXPECT_TRUE(lines[3].startsWith("张三,"));
}

// One selected row is the editor's record, seldom what is meant: the whole list is offered first.
TEST_F(ListExportTest, OneSelectedRowOffersTheWholeListFirst) {
    // Only 李四 is selected, yet the whole list is checked. "Selected" stays enabled, so the one row
    // can still be chosen.
    ClickRow(1);
    Export(
        [](CExportDlg* dialog) {
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("m_radAll")->isChecked());
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("m_radSelected")->isEnabled());
            Click(dialog, "m_radVcf");
        },
        m_dir.filePath("名片.vcf"));

    const QByteArray cards = ReadAll(m_dir.filePath("名片.vcf"));
    // One card per row of the list. The phone line follows the FN line directly, each ending in
    // CRLF.
    EXPECT_EQ(cards.count("BEGIN:VCARD"), 3);
    EXPECT_TRUE(cards.contains("FN:张三\r\nTEL;TYPE=VOICE:05718888123\r\n"));
}

TEST_F(ListExportTest, Gb18030IsOfferedForCsvOnly) {
    Export(
        [](CExportDlg* dialog) {
            auto* gb18030 = dialog->findChild<QCheckBox*>("m_chkGb18030");
            // Unchecked and disabled while the default format is in force, which is not CSV. Other
            // tests that give no format get a workbook.
            EXPECT_FALSE(gb18030->isEnabled());
            Click(dialog, "m_radCsv");
            ASSERT_TRUE(gb18030->isEnabled());
            Click(dialog, "m_chkGb18030");
            EXPECT_TRUE(gb18030->isChecked());
        },
        m_dir.filePath("旧版.csv"));

    QStringDecoder decode("GB18030");
    // The whole file decodes as GB18030 without error. It starts with the header itself, so no
    // UTF-8 byte order mark is written in front in this mode.
    const QString text = decode(ReadAll(m_dir.filePath("旧版.csv")));
    EXPECT_FALSE(decode.hasError());
    EXPECT_TRUE(text.startsWith("先生姓名,小姐姓名,")) << text.left(20).toStdString();
    EXPECT_TRUE(text.contains("张三,,05718888123"));
}

// A receptionist's export holds no amounts.
TEST_F(ListExportTest, LeavesOutWhatTheRoleMayNotSee) {
    Export([](CExportDlg* dialog) { Click(dialog, "m_radCsv"); }, m_dir.filePath("前台.csv"),
           Role::Receptionist);
    const QStringList lines = CsvLines(m_dir.filePath("前台.csv"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_FALSE(lines[0].contains("套系金额"));
    EXPECT_FALSE(lines[0].contains("前后期消费总额"));
    // The header is checked too. 王五's amount "0" is not looked for, since "0" turns up in other
    // cells.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains("8800") || line.contains("5888")) << line.toStdString();
}

// While a large list's workbook is made the window goes on: its event loop runs behind a popup.
TEST_F(ListExportTest, TheWindowGoesOnWhileTheWorkbookIsMade) {
    // Numbers from 10 on keep clear of the three rows from SetUp, which gives 5003 rows in all.
    for (int i = 0; i < 5000; ++i)
        m_list.InsertTopItem(Row(QString("客户%1").arg(i), "13800138000", QString::number(10 + i), "100"));
    int ticksBehindPopup = 0;
    QTimer tick;
    // A zero-interval timer fires only when the event loop runs. It counts only while the popup
    // under m_list is visible, so any count above zero shows events were handled during the
    // export.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (auto* popup = m_list.findChild<QProgressDialog*>("m_progress"); popup && popup->isVisible())
            ++ticksBehindPopup;
    });
    tick.start(0);
    Export([](CExportDlg* dialog) { Click(dialog, "m_radAll"); }, m_dir.filePath("全部.xlsx"));
    tick.stop();

    EXPECT_GT(ticksBehindPopup, 0);
    EXPECT_EQ(m_messages.Texts(), QStringList({"已导出 5003 条记录。"}));
    // findChild finds nothing, so the popup was destroyed, not just hidden.
    EXPECT_FALSE(m_list.findChild<QProgressDialog*>("m_progress")) << "the popup went with the export";
    // An xlsx file is a zip archive, and a zip starts with "PK".
    EXPECT_TRUE(ReadAll(m_dir.filePath("全部.xlsx")).startsWith("PK"));
}

TEST_F(ListExportTest, AFileThatCannotBeWrittenIsReported) {
    // The folder does not exist, so the workbook cannot be created.
    const QString path = m_dir.filePath("没有的文件夹/客户.xlsx");
    Export([](CExportDlg*) {}, path);
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_TRUE(m_messages.messages[0].text.startsWith("导出没有完成！"))
        << m_messages.Texts().join('|').toStdString();
    // The message carries the system's reason after the fixed text.
    EXPECT_TRUE(m_messages.messages[0].text.contains("No such file")) << "with the reason";
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ListExportTest, CancelWritesNothing) {
    FileChoiceScript files({m_dir.filePath("不要.xlsx")});
    // Run is called directly here because Export would press IDOK. Rejecting must end the export
    // before any file dialog: no request, no file, no message.
    WhenModal<CExportDlg>([](CExportDlg* dialog) { dialog->reject(); });
    ListExport::Run(&m_list, m_list, Role::Owner);
    EXPECT_TRUE(files.requests.isEmpty()) << "no file was asked for";
    EXPECT_TRUE(FolderEntries(m_dir.path()).isEmpty());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

} // namespace
