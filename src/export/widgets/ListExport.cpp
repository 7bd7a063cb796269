/*
 * Runs an export from the record list. Run gets the options from CExportDlg, asks for a file name
 * and copies the rows out of the list. WriteBehindPopup then makes the bytes on a worker thread
 * and saves them on the calling thread. The rows are copied before the thread starts, so the
 * worker reads its own vector and never the widget. The user is then told how many records were
 * exported, or why the export failed.
 */
#include "export/widgets/ListExport.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "common/widgets/FileChoice.h"
#include "export/widgets/ExportDlg.h"
#include "records/RecordList.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace {

QString Filter(ExportFormat format) {
    switch (format) {
    case ExportFormat::Xlsx:
        return "Excel 工作簿 (*.xlsx)";
    case ExportFormat::Csv:
        return "CSV 文本 (*.csv)";
    case ExportFormat::VCard:
        return "vCard 名片 (*.vcf)";
    }
    return {};
}

std::vector<CustomerRow> Rows(const CRecordList& list, bool selectedOnly) {
    // When selectedOnly is false, the selection is dropped and every row from 0 to GetItemCount -
    // 1 is taken in display order.
    QList<int> rows = list.SelectedRows();
    if (!selectedOnly) {
        rows.clear();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.append(row);
    }
    std::vector<CustomerRow> records;
    records.reserve(size_t(rows.size()));
    for (const int row : rows) {
        CustomerRow cells;
        // Each record takes exactly COLUMN_COUNT texts, read as the list shows them.
        for (int column = 0; column < CustomerTable::COLUMN_COUNT; ++column)
            cells.append(list.GetItemText(row, column));
        records.push_back(std::move(cells));
    }
    return records;
}

// A whole list's workbook takes seconds: it is made on a thread of its own while a busy popup
// keeps the window painting; the file is put in place once it is whole.
bool WriteBehindPopup(QWidget* owner, const QString& path, const std::vector<CustomerRow>& rows,
                      const ExportChoice& choice, QString* error) {
    // An empty cancel text and a range of 0 to 0 make a busy indicator with no cancel button.
    QProgressDialog popup("正在导出...", QString(), 0, 0, owner);
    popup.setObjectName("m_progress");
    popup.setWindowTitle(ProgramInfo::ProgramName());
    popup.setWindowModality(Qt::WindowModal);
    popup.show();

    std::optional<QByteArray> bytes;
    QString reason;
    // The lambda captures bytes, reason, rows and choice by reference; the wait below keeps all of
    // them alive until the thread is done.
    std::unique_ptr<QThread> maker(QThread::create([&] { bytes = RecordExport::Bytes(rows, choice, &reason); }));
    QEventLoop loop;
    QObject::connect(maker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    maker->start();
    // ExcludeUserInputEvents lets the popup repaint but holds back clicks and keys until the
    // thread finishes.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop may also have been ended from outside (the program ending): the thread's work is
    // still waited for, since it reads the rows.
    maker->wait();
    // reset closes the popup before any message box appears.
    popup.reset();
    if (!bytes) {
        *error = reason;
        return false;
    }
    // Save runs back on this thread, after the popup has closed.
    return RecordExport::Save(path, *bytes, error);
}

} // namespace

namespace ListExport {

void Run(QWidget* owner, const CRecordList& list, Role role) {
    CExportDlg dialog(list.GetSelectedCount(), list.GetItemCount(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ExportChoice choice{dialog.Format(), dialog.Gb18030(), role};
    QString path = FileChoice::SaveFileName(owner, Filter(choice.format));
    if (path.isEmpty())
        return;
    // When the chosen name lacks the ending of the chosen format, the ending is appended: "客户"
    // becomes "客户.xlsx", and "a.csv" with xlsx chosen becomes "a.csv.xlsx".
    if (RecordExport::FormatOf(path) != choice.format)
        path += "." + RecordExport::Suffix(choice.format);
    const std::vector<CustomerRow> rows = Rows(list, dialog.SelectedOnly());
    QString error;
    if (!WriteBehindPopup(owner, path, rows, choice, &error)) {
        MessageService::Inform(owner, MessageService::WithReason("导出没有完成！", error),
                               ProgramInfo::ProgramName());
        return;
    }
    // The count is the number of rows copied, which went into the file whole.
    MessageService::Inform(owner, QString("已导出 %1 条记录。").arg(rows.size()), ProgramInfo::ProgramName());
}

} // namespace ListExport
