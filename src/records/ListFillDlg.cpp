#include "records/ListFillDlg.h"

#include "db/AccessDb.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"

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

const QStringList& CListFillDlg::Columns() {
    static const QStringList columns = {
        "新郎姓名", "新娘姓名", "联系电话", "家庭地址", "佳期",           "拍摄时间", "小姐名字", "生日",
        "套系金额", "套系名称", "备注",     "编号",     "前后期消费总额", "vip",      "预约时间", "满意度"};
    return columns;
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
    m_rowTexts.resize(Columns().size());
    for (int c = 0; c < Columns().size(); ++c)
        if (!m_pDb->GetFieldText(Columns()[c], m_rowTexts[c]))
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
    if (!m_pDb->Execute("DELETE FROM 列表 WHERE 编号 = ?", {m_pList->GetItemText(row, m_idColumn)}))
        return false;
    m_pList->DeleteItem(row);
    return true;
}
