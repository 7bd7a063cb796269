/*
 * Shows the record list model as a read-only table of whole rows with the id column hidden. Row
 * access is passed on to the model, and mouse and key input is turned into signals. Rows are known
 * across refills by their id: KeepSelection saves the selected ids and the current row's id, and
 * RestoreSelection reselects whichever rows hold them afterwards. The address column takes up the
 * leftover viewport width whenever the viewport or another column is resized.
 */
#include "records/RecordList.h"

#include "db/core/CustomerTable.h"
#include "records/RecordListModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace {

// These are the starting widths of the model's columns, in order. The address column's entry is
// also the least width FitAddressColumn allows.
const int kWidths[RecordListModel::kColumns] = {70, 70, 100, 100, 100, 100, 70, 50,
                                                70, 70, 70,  0,   70,  60,  80, 60};

} // namespace

CRecordList::CRecordList(QWidget* parent) : QTableView(parent), m_model(new RecordListModel(this)) {
    setObjectName("m_list");
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    // Tab moves on to the next control; the arrow keys move within the list.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed single text line plus four pixels; HeightForRows uses the same size.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no column shows the arrow at first.
    ShowSortArrow(-1, false);
    for (int c = 0; c < RecordListModel::kColumns; ++c)
        setColumnWidth(c, kWidths[c]);
    setColumnHidden(CustomerTable::COL_ID, true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CRecordList::HeaderClicked);
    // Resizes of the address column itself are left out, since FitAddressColumn resizes it and
    // would otherwise trigger itself again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column != CustomerTable::COL_ADDRESS)
            FitAddressColumn();
    });
}

// The address column takes the room the other columns leave, and never less than its own width:
// a wide window shows whole addresses instead of an empty strip.
void CRecordList::FitAddressColumn() {
    // The header's length less the address width is the width of the other columns. For example,
    // if they take 900 pixels of a 1200-pixel viewport, the address column gets 300, unless its
    // starting width is larger.
    const int others = horizontalHeader()->length() - columnWidth(CustomerTable::COL_ADDRESS);
    setColumnWidth(CustomerTable::COL_ADDRESS,
                   std::max(kWidths[CustomerTable::COL_ADDRESS], viewport()->width() - others));
}

bool CRecordList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        FitAddressColumn();
    return QTableView::viewportEvent(event);
}

int CRecordList::GetItemCount() const {
    return m_model->rowCount();
}

QString CRecordList::GetItemText(int row, int column) const {
    return m_model->Text(row, column);
}

void CRecordList::SetItemText(int row, int column, const QString& text) {
    m_model->SetText(row, column, text);
}

void CRecordList::InsertTopItem(const QStringList& texts, quint16 marks) {
    m_model->InsertTop(texts, marks);
}

void CRecordList::DeleteItem(int row) {
    m_model->RemoveRow(row);
}

void CRecordList::DeleteAllItems() {
    m_model->Clear();
    // Rows that come in anew are in the order of their query, not of the last sort.
    ShowSortArrow(-1, false);
}

void CRecordList::ShowSortArrow(int column, bool ascending) {
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int CRecordList::SortArrowColumn() const {
    return horizontalHeader()->sortIndicatorSection();
}

QList<int> CRecordList::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // Qt promises no order for selectedRows, so the rows are sorted here and callers get them from
    // the top down.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CRecordList::GetSelectedCount() const {
    return int(selectionModel()->selectedRows().size());
}

int CRecordList::GetSelectionMark() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CRecordList::SetSelectionMark(int row) {
    // NoUpdate moves only the current row and leaves the selection as it is.
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void CRecordList::SelectOnly(int row) {
    selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, 0));
}

// With room for the horizontal scroll bar, which a narrow window needs for the sixteen columns.
int CRecordList::HeightForRows(int rows) const {
    return horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize() +
           horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
}

int CRecordList::FindRow(const QString& id) const {
    // This scans the id column row by row and returns -1 when no row holds the id.
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemText(row, CustomerTable::COL_ID) == id)
            return row;
    return -1;
}

CRecordList::KeptSelection CRecordList::KeepSelection() const {
    KeptSelection kept;
    for (int row : SelectedRows())
        kept.ids.append(GetItemText(row, CustomerTable::COL_ID));
    const int mark = GetSelectionMark();
    // A list without a current row keeps an empty mark id, which RestoreSelection treats as none.
    if (mark >= 0)
        kept.markId = GetItemText(mark, CustomerTable::COL_ID);
    return kept;
}

void CRecordList::RestoreSelection(const KeptSelection& kept) {
    const QSet<QString> ids(kept.ids.begin(), kept.ids.end());
    QItemSelection selection;
    int mark = -1;
    for (int row = 0; row < GetItemCount(); ++row) {
        const QString id = GetItemText(row, CustomerTable::COL_ID);
        // The mark is found even in a row that is not selected.
        if (!kept.markId.isEmpty() && id == kept.markId)
            mark = row;
        if (!ids.contains(id))
            continue;
        // Neighbouring rows make one range, so a large selection stays a few ranges.
        const QModelIndex left = m_model->index(row, 0);
        const QModelIndex right = m_model->index(row, RecordListModel::kColumns - 1);
        // Rows are visited in ascending order, so extending the last range is enough: rows 4, 5
        // and 6 make one range from 4 to 6, and row 8 starts a new one.
        if (!selection.isEmpty() && selection.last().bottom() == row - 1)
            selection.last() = QItemSelectionRange(selection.last().topLeft(), right);
        else
            selection.select(left, right);
    }
    // ClearAndSelect drops the selection of rows that no longer hold a kept id; an empty selection
    // clears everything.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Without the mark row, the current row stays where it was and nothing scrolls.
    if (mark >= 0) {
        SetSelectionMark(mark);
        scrollTo(m_model->index(mark, 0));
    }
}

void CRecordList::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit LeftClicked();
}

void CRecordList::contextMenuEvent(QContextMenuEvent* event) {
    // The event is not passed to the base class; the signal carries the screen position for a
    // menu.
    emit RightClicked(event->globalPos());
}

void CRecordList::keyPressEvent(QKeyEvent* event) {
    // The base class moves the current row first, so receivers of KeyPressed see the row as it is
    // after the key.
    QTableView::keyPressEvent(event);
    emit KeyPressed(event->key());
}
