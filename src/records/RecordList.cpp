#include "records/RecordList.h"

#include "records/RecordListModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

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
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < RecordListModel::kColumns; ++c)
        setColumnWidth(c, kWidths[c]);
    setColumnHidden(kIdColumn, true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CRecordList::HeaderClicked);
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

void CRecordList::InsertTopItem(const QStringList& texts) {
    m_model->InsertTop(texts);
}

void CRecordList::DeleteItem(int row) {
    m_model->RemoveRow(row);
}

void CRecordList::DeleteAllItems() {
    m_model->Clear();
}

QList<int> CRecordList::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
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
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void CRecordList::SelectOnly(int row) {
    selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(m_model->index(row, 0));
}

void CRecordList::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit LeftClicked();
}

void CRecordList::contextMenuEvent(QContextMenuEvent* event) {
    emit RightClicked(event->globalPos());
}

void CRecordList::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    emit KeyPressed(event->key());
}
