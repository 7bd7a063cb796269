/*
 * Sorts the record list in place as a stepped progress dialog. The first step reads every row's
 * text in the sort column and works out the final order once, with a stable sort. Each step then
 * settles the next positions by exchanging rows in the model. Two index maps record where each
 * original row now stands, so the exchanges need not be worked out again. Repainting of the list
 * is off from construction until destruction, and each step reports only the rows it touched.
 */
#include "records/SortDlg.h"

#include "records/CellCompare.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"

#include <QShowEvent>

#include <algorithm>
#include <numeric>

// An exchange moves the dialog's whole column count, so the two counts must agree.
static_assert(CSortDlg::m_columnCount == RecordListModel::kColumns,
              "an exchange moves every column of the two rows");

CSortDlg::CSortDlg(int column, int ascending, CRecordList* list, QWidget* parent, int startDelayMs)
    : CProgressDlg("正在排序...", startDelayMs, parent), m_column(column), m_ascending(ascending),
      m_pList(list) {
    m_perTick = 10;
    // Every exchange would otherwise repaint the list; the destructor turns updates back on.
    m_pList->viewport()->setUpdatesEnabled(false);
}

CSortDlg::~CSortDlg() {
    m_pList->viewport()->setUpdatesEnabled(true);
}

void CSortDlg::showEvent(QShowEvent* event) {
    // The batch is the list as it is when the window opens; being modal, nothing changes it later.
    if (!event->spontaneous() && m_done == 0)
        m_total = m_pList->GetItemCount();
    CProgressDlg::showEvent(event);
}

bool CSortDlg::DoStep(int n) {
    // The plan waits for the first step so that m_total is already set from the show.
    if (m_order.empty())
        PlanOrder();
    const int first = static_cast<int>(m_done);
    // lo never drops below first, because positions only grow from it; hi starts at first - 1 so a
    // step that moves nothing reports an empty range, such as (20, 19).
    int lo = first;
    int hi = first - 1;
    for (int position = first; position < first + n; ++position)
        SettlePosition(position, lo, hi);
    m_pList->Model()->RowsChanged(lo, hi);
    return true;
}

void CSortDlg::PlanOrder() {
    const int rows = static_cast<int>(m_total);
    std::vector<CellSortKey> keys;
    keys.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        keys.emplace_back(m_pList->GetItemText(row, m_column));

    m_order.resize(size_t(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    const int direction = m_ascending != 0 ? 1 : -1;
    // Multiplying by -1 flips only unequal keys; equal keys still compare 0, so descending keeps
    // tied rows in their original order rather than reversing them.
    std::stable_sort(m_order.begin(), m_order.end(), [&keys, direction](int a, int b) {
        return keys[size_t(a)].Compare(keys[size_t(b)]) * direction < 0;
    });
    m_rowAt.resize(size_t(rows));
    std::iota(m_rowAt.begin(), m_rowAt.end(), 0);
    m_placeOf = m_rowAt;
}

// from is never below position, because the lower positions already hold other rows of the order.
// With order [2,0,1]: position 0 exchanges with 2, giving rowAt [2,1,0]; position 1 exchanges with
// 2, giving [2,0,1]; position 2 is already settled.
void CSortDlg::SettlePosition(int position, int& lo, int& hi) {
    const int row = m_order[size_t(position)];
    const int from = m_placeOf[size_t(row)];
    if (from == position)
        return;
    m_pList->Model()->ExchangeRows(position, from);
    lo = std::min(lo, position);
    hi = std::max(hi, from);
    const int displaced = m_rowAt[size_t(position)];
    m_rowAt[size_t(from)] = displaced;
    m_placeOf[size_t(displaced)] = from;
    m_rowAt[size_t(position)] = row;
    m_placeOf[size_t(row)] = position;
}
