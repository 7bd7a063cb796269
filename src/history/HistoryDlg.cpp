/*
 * Builds the history dialog: a table of one record's changes and two put-back buttons. Reload
 * reads the entries through RecordHistory::Read and drops those of hidden columns. It then fills
 * the table, so that row i of the table is m_entries[i]. Each put-back goes through PutBack. Only
 * a result of 1 emits RecordPutBack and reloads; a negative result tells the user the record is in
 * the trash.
 */
#include "history/HistoryDlg.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "history/EntryTable.h"

#include <QBoxLayout>
#include <QPushButton>

CHistoryDlg::CHistoryDlg(CAccessDb* pDb, std::int64_t record, const QStringList& hidden, QWidget* parent)
    : QDialog(parent), m_pDb(pDb), m_record(record), m_hidden(hidden) {
    setObjectName("CHistoryDlg");
    setWindowTitle(QString("历史 - No.%1").arg(record));
    m_listHistory = new EntryTable({"时间", "用户", "电脑", "操作", "字段", "原来的内容", "改成的内容"},
                                   "m_listHistory", this);
    m_buttonPutBackField = new QPushButton("恢复此字段", this);
    m_buttonPutBackField->setObjectName("m_buttonPutBackField");
    m_buttonPutBackRecord = new QPushButton("恢复整条记录到此修改之前", this);
    m_buttonPutBackRecord->setObjectName("m_buttonPutBackRecord");
    auto* close = new QPushButton("关闭", this);
    close->setObjectName("m_buttonClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonPutBackField);
    buttons->addWidget(m_buttonPutBackRecord);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_listHistory);
    layout->addLayout(buttons);
    connect(m_buttonPutBackField, &QPushButton::clicked, this, &CHistoryDlg::PutBackField);
    connect(m_buttonPutBackRecord, &QPushButton::clicked, this, &CHistoryDlg::PutBackRecord);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons follow the current row, since only some rows name a field.
    connect(m_listHistory, &QTableWidget::currentCellChanged, this, &CHistoryDlg::EnableButtons);
    resize(820, 420);
    Reload();
}

void CHistoryDlg::Reload() {
    RecordHistory::Read(*m_pDb, m_record, m_entries);
    // The hidden entries go before the rows are built, so table rows and m_entries keep the same
    // index, which FieldAt and PutBackRecord rely on.
    m_entries.removeIf([this](const HistoryEntry& entry) { return m_hidden.contains(entry.field); });
    QList<QStringList> rows;
    for (const HistoryEntry& entry : m_entries)
        rows.append({entry.time, entry.user, entry.desk, entry.action, FieldCaption(entry.field),
                     entry.oldText, entry.newText});
    m_listHistory->SetRows(rows);
    EnableButtons();
}

void CHistoryDlg::EnableButtons() {
    const int row = m_listHistory->currentRow();
    m_buttonPutBackField->setEnabled(!FieldAt(row).isEmpty());
    // The record put-back needs only some entry, while PutBackRecord itself still checks the row.
    m_buttonPutBackRecord->setEnabled(!m_entries.isEmpty());
}

QString CHistoryDlg::FieldAt(int row) const {
    // Row -1, meaning no current row, gives an empty field.
    return row >= 0 && row < m_entries.size() ? m_entries[row].field : QString();
}

void CHistoryDlg::PutBackField() {
    // A row of a whole record (an import's addition) names no field to put back.
    const int row = m_listHistory->currentRow();
    if (!FieldAt(row).isEmpty())
        PutBack({{m_entries[row].field}, {m_entries[row].oldText}});
}

void CHistoryDlg::PutBackRecord() {
    const int row = m_listHistory->currentRow();
    // BeforeChange builds, from the entries, the fields as they were before the change at `row`.
    if (row >= 0 && row < m_entries.size())
        PutBack(RecordHistory::BeforeChange(m_entries, row));
}

void CHistoryDlg::PutBack(const RecordHistory::Fields& fields) {
    const int done = RecordHistory::PutBack(*m_pDb, m_record, fields);
    // A negative result means the record is deleted; 0 and any other result other than 1 end
    // silently.
    if (done < 0)
        MessageService::Inform(this, "这条记录已被删除，请在回收站中恢复。", ProgramInfo::ProgramName());
    if (done != 1)
        return;
    emit RecordPutBack(QString::number(m_record));
    Reload();
}
