/*
 * Keeps record-list rows in step with table 列表 by reading the rows' records back, sorted by
 * numeric 编号 and in chunks of consecutive keys, one range query per chunk. ReadStored does the
 * reading. Refresh compares the result with the rows it was asked about, replaces rows whose texts
 * differ and removes rows whose records are missing. RefreshAll and ConfirmDelete use Refresh for
 * every row and for the selected rows. InsertStored reads a single record and puts it at the top
 * of the list.
 */
#include "records/RecordListSync.h"

#include "common/core/MessageService.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "records/RecordList.h"
#include "records/RecordListModel.h"
#include "records/StoredForms.h"

#include <QSet>

#include <algorithm>
#include <vector>

using namespace CustomerTable;

namespace {

const QString kRangeQuery = QString("SELECT * FROM %1 WHERE %2 >= ? AND %2 <= ?").arg(kTable, kIdColumn);
// 编号 per query: few queries for a long list, a small result set each.
constexpr size_t kChunk = 2000;

} // namespace

// On a field that fails, the read stops with `texts` only partly filled.
bool ReadListTexts(CAccessDb& db, QStringList& texts) {
    texts.resize(ColumnNames().size());
    for (int c = 0; c < ColumnNames().size(); ++c)
        if (!db.GetFieldText(ColumnNames()[c], texts[c]))
            return false;
    return true;
}

std::optional<QHash<QString, QStringList>> RecordListSync::ReadStored(const QStringList& ids) {
    std::vector<qint64> keys;
    keys.reserve(size_t(ids.size()));
    // Only 编号 that parse as numbers are looked up; the others cannot fall within a numeric range.
    for (const QString& id : ids) {
        bool number = false;
        const qint64 key = id.toLongLong(&number);
        if (number)
            keys.push_back(key);
    }
    // Sorted, unique keys make each chunk a contiguous range and allow the binary search below.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QHash<QString, QStringList> stored;
    // With no numeric key there is nothing to ask, and the connection is not touched.
    if (keys.empty())
        return stored;
    if (EnsureConnection(m_db) != 1)
        return std::nullopt;
    stored.reserve(qsizetype(keys.size()));
    // With 4,500 keys the chunks are key indices 0 to 1999, 2000 to 3999 and 4000 to 4499: three
    // queries, each bounded by its first and last key.
    for (size_t first = 0; first < keys.size(); first += kChunk) {
        const size_t last = std::min(first + kChunk, keys.size()) - 1;
        if (!m_db.OpenRecordset(kRangeQuery, {QString::number(keys[first]), QString::number(keys[last])}))
            return std::nullopt;
        QString id;
        QStringList texts;
        for (int n = m_db.GetRecordCount(); n > 0; --n, m_db.MoveNext()) {
            if (!m_db.GetFieldText(kIdColumn, id))
                return std::nullopt;
            // The range also holds records the list does not show.
            if (!std::binary_search(keys.begin(), keys.end(), id.toLongLong()))
                continue;
            if (!ReadListTexts(m_db, texts))
                return std::nullopt;
            stored.insert(id, texts);
        }
    }
    m_db.CloseRecordset();
    return stored;
}

QStringList RecordListSync::RowTexts(int row) const {
    QStringList texts;
    texts.reserve(COLUMN_COUNT);
    for (int c = 0; c < COLUMN_COUNT; ++c)
        texts.append(m_list.GetItemText(row, c));
    return texts;
}

RecordListSync::Outcome RecordListSync::RefreshAll() {
    QStringList ids;
    ids.reserve(m_list.GetItemCount());
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        ids.append(m_list.GetItemText(row, COL_ID));
    return Refresh(ids);
}

RecordListSync::Outcome RecordListSync::Refresh(const QStringList& ids) {
    Outcome outcome;
    const auto stored = ReadStored(ids);
    if (!stored)
        return outcome;
    outcome.read = true;
    // Rows whose 编号 was not asked for are left alone, even when the stored result would say
    // something about them.
    const QSet<QString> wanted(ids.begin(), ids.end());
    QList<int> gone;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const QString id = m_list.GetItemText(row, COL_ID);
        if (!wanted.contains(id))
            continue;
        const auto found = stored->constFind(id);
        // A requested record absent from the result is taken as deleted.
        if (found == stored->cend()) {
            gone.append(row);
            outcome.removed.append(id);
        } else if (!StoredForms::RowShowsStored(RowTexts(row), *found)) {
            m_list.Model()->SetRowTexts(row, *found);
            outcome.changed.append(id);
        }
    }
    // Rows are removed after the scan so the indices gathered in `gone` stay valid; RemoveRows
    // orders them itself.
    m_list.Model()->RemoveRows(gone);
    return outcome;
}

bool RecordListSync::InsertStored(const QString& id) {
    // A record already listed is not read again.
    if (m_list.FindRow(id) >= 0)
        return false;
    const auto stored = ReadStored({id});
    if (!stored || !stored->contains(id))
        return false;
    QStringList texts;
    // Each text's column index is the count appended so far, 0 to 15 in list order.
    for (const QString& text : stored->value(id))
        texts.append(StoredForms::NewRecordCellText(int(texts.size()), text));
    m_list.InsertTopItem(texts);
    return true;
}

bool RecordListSync::ConfirmDelete(QWidget* owner, Outcome* outcome) {
    QStringList ids;
    for (int row : m_list.SelectedRows())
        ids.append(m_list.GetItemText(row, COL_ID));
    *outcome = Refresh(ids);
    // Nothing is deleted when 列表 could not be read or when no selected row is left.
    if (!outcome->read || m_list.GetSelectedCount() == 0)
        return false;
    const QSet<QString> changed(outcome->changed.begin(), outcome->changed.end());
    qsizetype count = 0;
    for (int row : m_list.SelectedRows())
        count += changed.contains(m_list.GetItemText(row, COL_ID));
    // When no selected record changed, the delete goes ahead without a question.
    if (count == 0)
        return true;
    const QString text = count == 1 ? QStringLiteral("选定的记录已被其他电脑修改，是否仍然删除?")
                                    : QString("选定记录中有%1条已被其他电脑修改，是否仍然删除?").arg(count);
    return MessageService::Confirm(owner, text, "确认删除");
}
