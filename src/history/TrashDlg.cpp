/*
 * Shows the trash as a table, one row per entry in the order Trash::Read gives, and lets the user
 * restore the selected entry or empty the whole trash. Each action ends with Reload, which reads
 * the trash again and rebuilds the rows. This keeps m_entries and the table's rows matched index
 * for index, so the selected row is also the index into m_entries.
 */
#include "history/TrashDlg.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/core/CustomerTable.h"
#include "history/EntryTable.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

// The list's columns of a record: who the couple are and how to reach them.
const CustomerTable::ListColumn kShownFields[] = {CustomerTable::COL_GROOM, CustomerTable::COL_BRIDE,
                                                  CustomerTable::COL_PHONE, CustomerTable::COL_WEDDING};

// Gives the header texts in the same order RowTexts gives a row's texts: the number, the shown
// fields, then the deletion time, user and desk.
QStringList Headers() {
    QStringList headers{"编号"};
    for (CustomerTable::ListColumn column : kShownFields)
        headers.append(FieldCaption(CustomerTable::ColumnName(column)));
    return headers << "删除时间"
                   << "删除用户"
                   << "电脑";
}

QStringList RowTexts(const TrashEntry& entry) {
    QStringList texts{QString::number(entry.record)};
    // Looks each shown field up by its position in StoredColumnNames. A column that is not stored
    // gives index -1 and so an empty text.
    for (CustomerTable::ListColumn column : kShownFields)
        texts.append(entry.values.value(
            CustomerTable::StoredColumnNames().indexOf(CustomerTable::ColumnName(column))));
    return texts << entry.deletedAt << entry.user << entry.desk;
}

} // namespace

CTrashDlg::CTrashDlg(CAccessDb* pDb, QWidget* parent) : QDialog(parent), m_pDb(pDb) {
    setObjectName("CTrashDlg");
    setWindowTitle("回收站");
    m_listTrash = new EntryTable(Headers(), "m_listTrash", this);
    m_buttonBringBack = new QPushButton("恢复", this);
    m_buttonBringBack->setObjectName("m_buttonBringBack");
    m_buttonEmpty = new QPushButton("清空回收站", this);
    m_buttonEmpty->setObjectName("m_buttonEmpty");
    auto* close = new QPushButton("关闭", this);
    close->setObjectName("m_buttonClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonBringBack);
    buttons->addWidget(m_buttonEmpty);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listTrash);
    layout->addLayout(buttons);
    connect(m_buttonBringBack, &QPushButton::clicked, this, &CTrashDlg::BringBack);
    connect(m_buttonEmpty, &QPushButton::clicked, this, &CTrashDlg::EmptyTrash);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 400);
    Reload();
}

void CTrashDlg::Reload() {
    Trash::Read(*m_pDb, m_entries);
    QList<QStringList> rows;
    for (const TrashEntry& entry : m_entries)
        rows.append(RowTexts(entry));
    m_listTrash->SetRows(rows);
    // Both buttons are disabled on an empty list, including when reading failed and Read left the
    // list empty.
    m_buttonBringBack->setEnabled(!m_entries.isEmpty());
    m_buttonEmpty->setEnabled(!m_entries.isEmpty());
}

void CTrashDlg::BringBack() {
    const int row = m_listTrash->currentRow();
    // No selection gives -1.
    if (row < 0 || row >= m_entries.size())
        return;
    const int done = Trash::BringBack(*m_pDb, m_entries[row]);
    if (done < 0)
        MessageService::Inform(this, QString("已有编号为 %1 的记录，无法恢复。").arg(m_entries[row].record),
                               ProgramInfo::ProgramName());
    // Emitted before Reload, which replaces m_entries and so the entry read here. A result of 0
    // shows nothing more, as the connection has already reported it.
    if (done == 1)
        emit RecordBroughtBack(QString::number(m_entries[row].record));
    Reload();
}

void CTrashDlg::EmptyTrash() {
    if (!MessageService::Confirm(this, "是否清空回收站？其中的记录将永久删除。", "确认清空"))
        return;
    Trash::Empty(*m_pDb);
    Reload();
}
