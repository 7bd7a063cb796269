/*
 * Prints address labels for the records selected in a record list, or for records the caller
 * gives. When the label settings name a sheet, SheetLabelPrint lays out whole records. Otherwise
 * only the addresses go to the continuous printer, with a grid read from the settings table, a
 * confirmation naming the page count, and a report of failed pages.
 */
#include "print/AddressLabels.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SettingsTables.h"
#include "print/LabelLayout.h"
#include "print/LabelPrinter.h"
#include "print/LabelSettings.h"
#include "print/SheetLabelPrint.h"
#include "records/RecordList.h"

AddressLabelPrint::AddressLabelPrint(CAccessDb& db, const CRecordList& list,
                                     std::function<int()> openMainDatabase, QWidget* owner)
    : m_db(db), m_list(&list), m_openMainDatabase(std::move(openMainDatabase)), m_owner(owner) {}

// Without a list, only PrintLabels fits this object: PrintAddressLabels reads the list.
AddressLabelPrint::AddressLabelPrint(CAccessDb& db, std::function<int()> openMainDatabase, QWidget* owner)
    : m_db(db), m_openMainDatabase(std::move(openMainDatabase)), m_owner(owner) {}

void AddressLabelPrint::PrintAddressLabels() {
    PrintLabels(SelectedRecords());
}

void AddressLabelPrint::PrintLabels(const QList<LabelRecord>& records) {
    const LabelSettings settings = LabelSettings::Read();
    const std::optional<LabelSheet> sheet = settings.Sheet();
    if (!sheet) {
        QStringList addresses;
        for (const LabelRecord& record : records)
            addresses.append(record.address);
        PrintContinuous(addresses);
    } else if (records.isEmpty()) {
        MessageService::Inform(m_owner, "没有选择记录.", ProgramInfo::ProgramName());
    } else {
        SheetLabelPrint(*sheet, settings.content, m_owner).Print(records);
    }
}

void AddressLabelPrint::PrintContinuous(const QStringList& addresses) {
    CLabelPrinter printer(m_owner);
    // The callback returns 1 on success; anything else stops before the grid is read.
    if (m_openMainDatabase() != 1) {
        MessageService::Inform(m_owner, "获取打印参数失败！", ProgramInfo::ProgramName());
        return;
    }
    const std::optional<LabelGrid> grid = ReadGrid();
    if (!grid)
        return;
    const int selected = int(addresses.size());
    if (selected == 0) {
        MessageService::Inform(m_owner, "没有选择记录.", ProgramInfo::ProgramName());
        return;
    }
    const int pages = grid->PageCount(selected);
    if (!MessageService::Confirm(m_owner,
                                 QString("你总共选择了 %1 条记录，分 %2 页打印，每页 %3 条，是否继续？")
                                     .arg(selected)
                                     .arg(pages)
                                     .arg(grid->ShownPerPage(selected)),
                                 "确认打印"))
        return;
    if (printer.BeginPrint() != 0)
        return;
    const int failed = PrintLabelPages(printer, addresses, *grid);
    // `failed` counts refused pages, or every page when the job could not finish.
    if (failed > 0)
        MessageService::Inform(m_owner, QString("共 %1 页，其中 %2 页打印失败！").arg(pages).arg(failed),
                               ProgramInfo::ProgramName());
}

// An engine error while reading has been shown by the connection already.
std::optional<LabelGrid> AddressLabelPrint::ReadGrid() {
    QString stored;
    // An empty settings table or an unreadable column also gives no grid, and the print then stops
    // without a message of its own.
    if (m_db.OpenRecordset(SystemSettingsTable::SelectAll()) != 1 || m_db.GetRecordCount() < 1 ||
        m_db.GetFieldText(SystemSettingsTable::kLabelsPerRowColumn, stored) != 1)
        return std::nullopt;
    return LabelGrid::ForStoredValue(stored);
}

QList<LabelRecord> AddressLabelPrint::SelectedRecords() const {
    QList<LabelRecord> records;
    for (int row : m_list->SelectedRows()) {
        // Each selected row gives one text per CustomerTable column, in column order, for
        // LabelRecord::FromListRow.
        QStringList texts;
        for (int column = 0; column < CustomerTable::COLUMN_COUNT; ++column)
            texts.append(m_list->GetItemText(row, column));
        records.append(LabelRecord::FromListRow(texts));
    }
    return records;
}

// A page the printer refuses loses its labels; the job goes on with the next page. A job the printer
// could not start or finish has lost all of them.
int PrintLabelPages(CLabelPrinter& printer, const QStringList& texts, const LabelGrid& grid) {
    const int count = int(texts.size());
    const int pages = grid.PageCount(count);
    printer.StartDoc(); // a job that cannot start refuses each of its pages
    int refused = 0;
    for (int page = 0; page < pages; ++page) {
        // A refused page is counted, yet its labels are still sent and EndPage is still called for
        // it.
        if (printer.StartPage() != 0)
            ++refused;
        // With 10 labels a page and 23 texts, the third page has first = 20 and prints texts 20 to
        // 22.
        const int first = page * grid.LabelsPerPage();
        for (int i = first; i < std::min(first + grid.LabelsPerPage(), count); ++i)
            printer.PrintText(texts[i], grid.Place(i).points);
        printer.EndPage();
    }
    // A job that fails to end reports every page as failed, whatever StartPage returned.
    return printer.EndDoc() == 0 ? refused : pages;
}
