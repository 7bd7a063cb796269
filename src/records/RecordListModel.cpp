#include "records/RecordListModel.h"

#include "db/CustomerFields.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// The background of a cell in which a search found its words.
const QColor kMarkColour(255, 230, 140);

// UTF-16 units before the texts of a row: one per column, two in a wide row.
constexpr std::uint32_t kNarrowHeader = RecordListModel::kColumns;
constexpr std::uint32_t kWideHeader = 2 * RecordListModel::kColumns;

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
    if (role == Qt::BackgroundRole && (Marks(index.row()) >> index.column()) & 1)
        return QBrush(kMarkColour);
    return {};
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
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    const Row& r = m_rows[size_t(row)];
    const std::uint32_t start = End(r, column - 1);
    return QString(reinterpret_cast<const QChar*>(Texts(r) + start), qsizetype(End(r, column) - start));
}

void RecordListModel::SetText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return;
    QStringList texts;
    for (int c = 0; c < kColumns; ++c)
        texts.append(c == column ? text : Text(row, c));
    m_rows[size_t(row)] = MakeRow(texts, Marks(row));
    emit dataChanged(index(row, column), index(row, column));
}

void RecordListModel::SetRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= rowCount())
        return;
    m_rows[size_t(row)] = MakeRow(texts, Marks(row));
    RowsChanged(row, row);
}

void RecordListModel::InsertTop(const QStringList& texts, quint16 marks) {
    if (m_batchDepth > 0) {
        m_rows.push_front(MakeRow(texts, marks));
        return;
    }
    beginInsertRows({}, 0, 0);
    m_rows.push_front(MakeRow(texts, marks));
    endInsertRows();
}

quint16 RecordListModel::Marks(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].marks : 0;
}

void RecordListModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

// From the last row up, so the rows still to remove keep their numbers.
void RecordListModel::RemoveRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows[i];
        qsizetype next = i + 1;
        while (next < rows.size() && rows[next] == rows[next - 1] - 1)
            ++next;
        const int first = rows[next - 1];
        i = next;
        if (first < 0 || last >= rowCount())
            continue;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
    }
}

void RecordListModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    endResetModel();
}

void RecordListModel::ExchangeRows(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= rowCount() || b >= rowCount())
        return;
    std::swap(m_rows[size_t(a)], m_rows[size_t(b)]);
}

void RecordListModel::RowsChanged(int first, int last) {
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, kColumns - 1));
}

void RecordListModel::BeginBatch() {
    if (m_batchDepth++ == 0)
        beginResetModel();
}

void RecordListModel::EndBatch() {
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        endResetModel();
}

size_t RecordListModel::MemoryBytes() const {
    // Each block also carries the allocator's own bookkeeping, about 16 bytes.
    size_t bytes = m_rows.size() * (sizeof(Row) + 16);
    for (const Row& r : m_rows)
        bytes += size_t(Texts(r) - r.block.get() + End(r, kColumns - 1)) * sizeof(char16_t);
    return bytes;
}

std::uint32_t RecordListModel::End(const Row& row, int column) {
    if (column < 0)
        return 0;
    if (!row.wide)
        return row.block[size_t(column)];
    std::uint32_t end = 0;
    std::memcpy(&end, row.block.get() + 2 * column, sizeof(end));
    return end;
}

const char16_t* RecordListModel::Texts(const Row& row) {
    return row.block.get() + (row.wide ? kWideHeader : kNarrowHeader);
}

RecordListModel::Row RecordListModel::MakeRow(const QStringList& texts, quint16 marks) {
    std::array<std::uint32_t, kColumns> ends{};
    std::uint32_t length = 0;
    for (int c = 0; c < kColumns; ++c) {
        length += std::uint32_t(texts.value(c).size());
        ends[size_t(c)] = length;
    }
    Row row;
    row.marks = marks;
    row.wide = length > std::numeric_limits<char16_t>::max();
    const std::uint32_t header = row.wide ? kWideHeader : kNarrowHeader;
    row.block = std::make_unique_for_overwrite<char16_t[]>(header + length);
    for (int c = 0; c < kColumns; ++c) {
        if (row.wide)
            std::memcpy(row.block.get() + 2 * c, &ends[size_t(c)], sizeof(std::uint32_t));
        else
            row.block[size_t(c)] = char16_t(ends[size_t(c)]);
    }
    for (int c = 0; c < kColumns && c < texts.size(); ++c)
        std::memcpy(row.block.get() + header + End(row, c - 1), texts[c].utf16(),
                    size_t(texts[c].size()) * sizeof(char16_t));
    return row;
}
