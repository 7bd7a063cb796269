/*
 * Holds a query's rows as a scrollable snapshot and writes single rows back to their table by
 * rowid. Load steps the statement once. It keeps each row's rowid in m_rowids and copies the row's
 * texts into blocks taken from TextSpace, with cumulative end offsets in m_fieldEnd. FieldText
 * slices one field back out and decodes it. AddNew and Update write through RowWrite, then Reload
 * the row so that the snapshot shows what the table stored. m_pos runs from -1 to RecordCount(),
 * and both ends count as no current row.
 */
#include "db/StaticResultSet.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/Sqlite.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

const char* const kNoCurrentRow = "Either BOF or EOF is True, or the current record has been deleted. "
                                  "Requested operation requires a current record.";

QString QuoteName(const QString& name) {
    // Each quote inside the name is doubled, so a"b becomes "a""b" and cannot end the quoted
    // identifier early.
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

} // namespace

namespace RowWrite {

std::optional<std::int64_t> Insert(SqlConnection& connection, const QString& table, const QStringList& names,
                                   const QStringList& values, std::optional<std::int64_t> rowid,
                                   QString* error) {
    QStringList columns;
    QStringList marks;
    for (const QString& name : names) {
        columns.append(QuoteName(name));
        marks.append("?");
    }
    QStringList params = values;
    if (rowid) {
        columns.prepend("_rowid_");
        marks.prepend("?");
        params.prepend(QString::number(*rowid));
    }
    // With no names and no key there is no column list to write, so the row takes every column's
    // default.
    const QString sql = columns.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(table))
                                          : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(QuoteName(table), columns.join(','), marks.join(','));
    SqlStatement stmt(connection.Handle(), sql);
    if (stmt.Bind(params))
        stmt.Step();
    if (stmt.Failed()) {
        *error = stmt.Error();
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(connection.Handle());
}

bool Update(SqlConnection& connection, const QString& table, std::int64_t rowid, const QStringList& names,
            const QStringList& values, QString* error) {
    QStringList sets;
    for (const QString& name : names)
        sets.append(QuoteName(name) + "=?");
    SqlStatement stmt(connection.Handle(),
                      QString("UPDATE %1 SET %2 WHERE _rowid_=?").arg(QuoteName(table), sets.join(',')));
    if (stmt.Bind(values + QStringList{QString::number(rowid)}))
        stmt.Step();
    if (stmt.Failed()) {
        *error = stmt.Error();
        return false;
    }
    // A statement that succeeded but changed nothing means no row has this key, and that case gets
    // the row-not-found text.
    if (sqlite3_changes(connection.Handle()) == 0) {
        *error =
            "Row cannot be located for updating. Some values may have been changed since it was last read.";
        return false;
    }
    return true;
}

} // namespace RowWrite

StaticResultSet::StaticResultSet(SqlConnection* connection, const QString& table)
    : m_connection(connection), m_table(table) {}

bool StaticResultSet::Load(const QString& sql, const QStringList& params) {
    SqlStatement stmt(m_connection->Handle(), sql);
    if (!stmt.Bind(params))
        return Fail(stmt.Error());
    sqlite3_stmt* s = stmt.Handle();
    const int columns = sqlite3_column_count(s);
    // Column 0 is the rowid, so the names start at column 1, and each stored row skips that column
    // too (StoreRow's firstColumn of 1).
    for (int c = 1; c < columns; ++c)
        m_columns.append(QString::fromUtf8(sqlite3_column_name(s, c)));
    while (stmt.Step()) {
        m_rowids.push_back(sqlite3_column_int64(s, 0));
        AddRowPlaces();
        StoreRow(RecordCount() - 1, s, 1);
    }
    if (stmt.Failed())
        return Fail(stmt.Error());
    m_rowText.shrink_to_fit();
    m_fieldEnd.shrink_to_fit();
    m_rowids.shrink_to_fit();
    m_pos = 0;
    return true;
}

bool StaticResultSet::MoveNext() {
    if (Eof())
        return Fail(kNoCurrentRow);
    ++m_pos;
    return true;
}

bool StaticResultSet::MovePrevious() {
    if (Bof())
        return Fail(kNoCurrentRow);
    --m_pos;
    return true;
}

bool StaticResultSet::FieldText(const QString& name, QString* text) const {
    const int c = FieldIndex(name);
    if (c < 0 || !RequireCurrentRow())
        return false;
    // A row's field texts lie end to end and m_fieldEnd holds cumulative ends. With 3 columns,
    // field 1 of row 2 is entry 7: it starts at entry 6's end and runs to its own.
    const size_t field = size_t(m_pos) * size_t(m_columns.size()) + size_t(c);
    const size_t start = c == 0 ? 0 : m_fieldEnd[field - 1];
    const QByteArrayView utf8(m_rowText[size_t(m_pos)] + start, qsizetype(m_fieldEnd[field] - start));
    // Converted into the caller's own string, which keeps its room: reading field after field
    // into one string needs no new heap string per field.
    text->resize(utf8.size());
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QChar* end = decoder.appendToBuffer(text->data(), utf8);
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so the resize above gives room
    // enough; the string is then cut to what was decoded.
    text->truncate(end - text->constData());
    return true;
}

bool StaticResultSet::AddNew(const QStringList& names, const QStringList& values,
                             std::optional<std::int64_t> rowid) {
    const std::optional<std::int64_t> added =
        RowWrite::Insert(*m_connection, m_table, names, values, rowid, &m_error);
    if (!added)
        return false;
    m_rowids.push_back(*added);
    AddRowPlaces();
    m_pos = RecordCount() - 1;
    return Reload(m_rowids.back(), m_pos);
}

bool StaticResultSet::Update(const QStringList& names, const QStringList& values) {
    if (!RequireCurrentRow())
        return false;
    // Reload runs only after a successful write, and its failure also makes Update return false
    // even though the table was changed.
    return RowWrite::Update(*m_connection, m_table, CurrentRowid(), names, values, &m_error) &&
           Reload(CurrentRowid(), m_pos);
}

// Reads a written row back, so the snapshot shows what the table stores (defaults, numbers).
bool StaticResultSet::Reload(std::int64_t rowid, int row) {
    QStringList columns;
    for (const QString& name : m_columns)
        columns.append(QuoteName(name));
    SqlStatement stmt(
        m_connection->Handle(),
        QString("SELECT %1 FROM %2 WHERE _rowid_=?").arg(columns.join(','), QuoteName(m_table)));
    // A key with no row makes Step return no row without an error, and that case is reported with
    // the no-current-row text.
    if (!stmt.Bind({QString::number(rowid)}) || !stmt.Step())
        return Fail(stmt.Failed() ? stmt.Error() : QString(kNoCurrentRow));
    // This SELECT names only the snapshot's columns, without a rowid, so storing starts at column
    // 0; the row's old text stays in its block until the snapshot is freed.
    StoreRow(row, stmt.Handle(), 0);
    return true;
}

void StaticResultSet::AddRowPlaces() {
    m_rowText.push_back(nullptr);
    m_fieldEnd.insert(m_fieldEnd.end(), size_t(m_columns.size()), 0);
}

void StaticResultSet::StoreRow(int row, sqlite3_stmt* stmt, int firstColumn) {
    const size_t columns = size_t(m_columns.size());
    std::uint32_t* ends = m_fieldEnd.data() + size_t(row) * columns;
    m_fieldTexts.resize(columns);
    std::uint32_t length = 0;
    // Each text is fetched before its byte count, and the counts are summed into each field's end.
    // For example, "ab", NULL and "cde" give ends 2, 2 and 5 in one 5-byte space. A NULL gives a
    // null text and 0 bytes, so nothing is copied for it and it reads back as empty.
    for (size_t c = 0; c < columns; ++c) {
        m_fieldTexts[c] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, firstColumn + int(c)));
        length += std::uint32_t(sqlite3_column_bytes(stmt, firstColumn + int(c)));
        ends[c] = length;
    }
    char* text = TextSpace(length);
    for (size_t c = 0; c < columns; ++c) {
        const std::uint32_t start = c == 0 ? 0 : ends[c - 1];
        if (ends[c] > start)
            std::memcpy(text + start, m_fieldTexts[c], ends[c] - start);
    }
    m_rowText[size_t(row)] = text;
}

char* StaticResultSet::TextSpace(size_t bytes) {
    // Space is handed out by bumping a pointer. A request larger than what is left starts a new
    // block of at least 64 KB, and the old block's tail stays unused: with 100 bytes free, a
    // 300-byte row opens a fresh block.
    if (m_blocks.empty() || m_blockFree < bytes) {
        const size_t size = std::max(bytes, kBlockBytes);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_blockBytes += size;
        m_blockFree = size;
        m_blockNext = m_blocks.back().get();
    }
    char* space = m_blockNext;
    m_blockNext += bytes;
    m_blockFree -= bytes;
    return space;
}

int StaticResultSet::FieldIndex(const QString& name) const {
    // Fields are mostly read in column order, so the column after the last one read is tried first.
    if (m_nextField < m_columns.size() && m_columns[m_nextField] == name)
        return m_nextField++;
    // The first try above is case-sensitive and this scan is not; a hit in either moves the guess
    // to the column after it.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(name, Qt::CaseInsensitive) == 0) {
            m_nextField = c + 1;
            return c;
        }
    Fail("Item cannot be found in the collection corresponding to the requested name or ordinal: " + name);
    return -1;
}

bool StaticResultSet::RequireCurrentRow() const {
    // Stepping can reach positions -1 and RecordCount(), and neither has a row to read or write.
    return Bof() || Eof() ? Fail(kNoCurrentRow) : true;
}

bool StaticResultSet::Fail(const QString& error) const {
    m_error = error;
    return false;
}

size_t StaticResultSet::MemoryBytes() const {
    // Counts the text blocks and the capacity of the per-row vectors; the column names and
    // m_fieldTexts are not included.
    return m_blockBytes + m_blocks.capacity() * sizeof(m_blocks[0]) + m_rowText.capacity() * sizeof(char*) +
           m_fieldEnd.capacity() * sizeof(std::uint32_t) + m_rowids.capacity() * sizeof(std::int64_t);
}
