/*
 * Backs the record list with rows that hold only a handle into the shared text store and a 16-bit
 * mark mask, so rows can be added, swapped and removed without copying their texts. data() gives
 * each cell's display text and a highlight for marked cells. When notes are set, it also gives a
 * tooltip and a first-column icon, looked up by the row's 编号. BeginBatch and EndBatch wrap bulk
 * inserts in one model reset, counted by depth so batches can nest. Removal frees a row's texts in
 * the store before the row itself is erased.
 */
#include "records/RecordListModel.h"

#include "db/core/CustomerFields.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <functional>

namespace {

// The background of a cell in which a search found its words.
const QColor kMarkColour(255, 230, 140);

} // namespace

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent) {}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    // Bit c of the row's marks stands for column c: with marks 0x0009, columns 0 and 3 get the
    // highlight, since (9 >> 3) & 1 is 1.
    if (role == Qt::BackgroundRole && (Marks(index.row()) >> index.column()) & 1)
        return QBrush(kMarkColour);
    // Past here only a tooltip, or the decoration of column 0, is answered, and only while some
    // note exists.
    if (m_notes.isEmpty() || (role != Qt::ToolTipRole && (role != Qt::DecorationRole || index.column() != 0)))
        return {};
    const auto note = m_notes.constFind(Text(index.row(), CustomerTable::COL_ID));
    if (note == m_notes.cend())
        return {};
    return role == Qt::ToolTipRole ? QVariant(*note) : QVariant(m_noteIcon);
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return CustomerFields::Caption(CustomerTable::ListColumn(section));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QString RecordListModel::Text(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    return m_texts.Text(m_rows[size_t(row)].texts, column);
}

void RecordListModel::SetText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return;
    // The store replaces a row as a whole, so all sixteen texts are read, one is changed, and the
    // row is written back.
    QStringList texts = m_texts.Texts(m_rows[size_t(row)].texts);
    texts[column] = text;
    m_texts.Replace(m_rows[size_t(row)].texts, texts);
    emit dataChanged(index(row, column), index(row, column));
}

void RecordListModel::SetRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= rowCount())
        return;
    m_texts.Replace(m_rows[size_t(row)].texts, texts);
    RowsChanged(row, row);
}

void RecordListModel::InsertTop(const QStringList& texts, quint16 marks) {
    // BeginBatch has already begun a model reset, so no insert signals are sent; the views learn
    // of the row when EndBatch ends the reset.
    if (m_batchDepth > 0) {
        m_rows.push_front({m_texts.Add(texts), marks});
        return;
    }
    beginInsertRows({}, 0, 0);
    m_rows.push_front({m_texts.Add(texts), marks});
    endInsertRows();
}

quint16 RecordListModel::Marks(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].marks : 0;
}

void RecordListModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    RemoveStored(row, row);
    endRemoveRows();
}

// From the last row up, so the rows still to remove keep their numbers.
void RecordListModel::RemoveRows(QList<int> rows) {
    // Sorting from high to low and dropping duplicates turns {5, 3, 4, 9, 4} into 9, 5, 4, 3. The
    // runs are [9] and [5..3], which go out as two removals: rows 9 to 9, then rows 3 to 5.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows[i];
        qsizetype next = i + 1;
        while (next < rows.size() && rows[next] == rows[next - 1] - 1)
            ++next;
        const int first = rows[next - 1];
        i = next;
        // A run that reaches outside the rows is skipped whole, while the other runs are still
        // removed.
        if (first < 0 || last >= rowCount())
            continue;
        beginRemoveRows({}, first, last);
        RemoveStored(first, last);
        endRemoveRows();
    }
}

void RecordListModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_texts.Clear();
    endResetModel();
}

void RecordListModel::ExchangeRows(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= rowCount() || b >= rowCount())
        return;
    // No signal is sent here; the caller reports the whole affected span afterwards with one
    // RowsChanged.
    std::swap(m_rows[size_t(a)], m_rows[size_t(b)]);
}

void RecordListModel::RowsChanged(int first, int last) {
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, kColumns - 1));
}

void RecordListModel::SetNotes(const QHash<QString, QString>& notes, const QIcon& icon) {
    // Notes equal to those already held change nothing and emit nothing.
    if (notes == m_notes)
        return;
    m_notes = notes;
    m_noteIcon = icon;
    // Only the tooltip and decoration roles are named, so views need not refetch display text or
    // backgrounds.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1),
                         {Qt::ToolTipRole, Qt::DecorationRole});
}

void RecordListModel::BeginBatch() {
    // Only the outermost BeginBatch starts the reset: depth 0 to 1 begins it, 1 to 2 does nothing.
    if (m_batchDepth++ == 0)
        beginResetModel();
}

void RecordListModel::EndBatch() {
    // An EndBatch with no batch open is ignored. The store is compacted before the views reload.
    if (m_batchDepth > 0 && --m_batchDepth == 0) {
        m_texts.Squeeze();
        endResetModel();
    }
}

size_t RecordListModel::MemoryBytes() const {
    return m_rows.size() * sizeof(Row) + m_texts.MemoryBytes();
}

void RecordListModel::RemoveStored(int first, int last) {
    // Each row's texts leave the store while its handle is still known; once the rows are erased
    // the handles are gone.
    for (int row = first; row <= last; ++row)
        m_texts.Remove(m_rows[size_t(row)].texts);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
}
