#include "records/ListFillDlg.h"

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"

namespace {
const QString kDeleteStatement =
    "DELETE FROM " + CustomerTable::kTable + " WHERE " + CustomerTable::kIdColumn + " = ?";
}

CListFillDlg::CListFillDlg(int mode, CAccessDb* db, CRecordList* list, QWidget* parent, int startDelayMs)
    : CProgressDlg(mode == LISTFILL_DELETE ? "正在删除记录..." : "正在读入数据...", startDelayMs, parent),
      m_pDb(db), m_pList(list), m_mode(mode) {
    m_perTick = 5;
    m_total = mode == LISTFILL_DELETE ? list->GetSelectedCount() : db->GetRecordCount();
    // The list learns of the filled rows at once at the end instead of row by row, which keeps
    // a fill of many thousands of rows quick.
    if (m_mode == LISTFILL_FILL)
        m_pList->Model()->BeginBatch();
}

CListFillDlg::~CListFillDlg() {
    if (m_mode == LISTFILL_FILL)
        m_pList->Model()->EndBatch();
}

bool CListFillDlg::DoStep(int n) {
    for (int i = 0; i < n; ++i)
        if (!(m_mode == LISTFILL_DELETE ? DeleteFirstSelectedRow() : FillRow()))
            return false;
    return true;
}

// A field that cannot be read stops the fill; the connection has already said why.
bool CListFillDlg::FillRow() {
    // The list copies the texts into its own row, so the same strings take the next row's texts
    // without new heap strings.
    m_rowTexts.resize(CustomerTable::ColumnNames().size());
    for (int c = 0; c < CustomerTable::ColumnNames().size(); ++c)
        if (!m_pDb->GetFieldText(CustomerTable::ColumnNames()[c], m_rowTexts[c]))
            return false;
    m_pList->InsertTopItem(m_rowTexts);
    m_pDb->MoveNext();
    return true;
}

// A row stays in the list when its record could not be deleted from the database.
bool CListFillDlg::DeleteFirstSelectedRow() {
    const QList<int> selected = m_pList->SelectedRows();
    if (selected.isEmpty())
        return false;
    const int row = selected.first();
    if (!m_pDb->Execute(kDeleteStatement, {m_pList->GetItemText(row, CustomerTable::COL_ID)}))
        return false;
    m_pList->DeleteItem(row);
    return true;
}
