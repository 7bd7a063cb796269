/*
 * Holds a whole query result in memory as a RowSink: Load has the connection stream rows into
 * Columns and Row, which append each row's key, version and packed field texts. Texts are copied
 * into large blocks and found through per-row end offsets, so FieldText decodes any field of the
 * current row straight from the block. AddNew and Update write through the connection and then
 * Reload the row; m_reloadRow tells the same callbacks to overwrite that row instead of appending.
 * m_pos moves between -1 (BOF) and RecordCount (EOF).
 */
#include "db/core/StaticResultSet.h"

#include <algorithm>
#include <cstring>

StaticResultSet::StaticResultSet(DbConnection* connection, const QString& table)
    : m_connection(connection), m_table(table) {}

bool StaticResultSet::Load(const Sql::Statement& statement) {
    if (!m_connection->Select(statement, *this))
        return Fail(m_connection->LastError());
    // Trimming vector slack after the load matters because MemoryBytes counts capacities.
    m_rowText.shrink_to_fit();
    m_fieldEnd.shrink_to_fit();
    m_rowids.shrink_to_fit();
    m_versions.shrink_to_fit();
    m_pos = 0;
    return true;
}

void StaticResultSet::Columns(const QStringList& names) {
    // A reload asks for m_columns themselves, so the list and the remembered read order are kept.
    if (m_reloadRow >= 0)
        return;
    m_columns = names;
    // One slot per column plus one for no field read yet, all unknown.
    m_followingField.assign(size_t(names.size()) + 1, -1);
    m_lastField = -1;
}

void StaticResultSet::Row(std::int64_t key, std::int64_t version, std::span<const std::string_view> fields) {
    int row = m_reloadRow;
    if (row < 0) {
        AddRowPlaces(key);
        row = RecordCount() - 1;
    }
    // Versions are kept only once a nonzero one arrives; the resize gives every earlier row
    // version 0.
    if (version != 0 && m_versions.empty())
        m_versions.resize(m_rowids.size());
    if (!m_versions.empty())
        m_versions[size_t(row)] = version;
    StoreRow(row, fields);
}

bool StaticResultSet::MoveNext() {
    if (Eof())
        return Fail(RowErrors::kNoCurrentRow);
    ++m_pos;
    return true;
}

bool StaticResultSet::MovePrevious() {
    if (Bof())
        return Fail(RowErrors::kNoCurrentRow);
    --m_pos;
    return true;
}

bool StaticResultSet::FieldText(const QString& name, QString* text) const {
    const int c = FieldIndex(name);
    if (c < 0 || !RequireCurrentRow())
        return false;
    // Offsets are stored flat, rows times columns. With 3 columns, row 2 column 1 is index 7, and
    // it starts where index 6 ends; column 0 starts at 0.
    const size_t field = size_t(m_pos) * size_t(m_columns.size()) + size_t(c);
    const size_t start = c == 0 ? 0 : m_fieldEnd[field - 1];
    const QByteArrayView utf8(m_rowText[size_t(m_pos)] + start, qsizetype(m_fieldEnd[field] - start));
    // Converted into the caller's own string, which keeps its room: reading field after field
    // into one string needs no new heap string per field.
    text->resize(utf8.size());
    // The byte count is room enough, since UTF-8 never takes fewer bytes than UTF-16 takes units;
    // the string is then cut to the units written.
    const QChar* end = m_decoder.appendToBuffer(text->data(), utf8);
    text->truncate(end - text->constData());
    return true;
}

bool StaticResultSet::AddNew(const QStringList& names, const QStringList& values,
                             std::optional<std::int64_t> rowid) {
    const std::optional<std::int64_t> added = m_connection->InsertRow(m_table, names, values, rowid);
    if (!added)
        return Fail(m_connection->LastError());
    AddRowPlaces(*added);
    // The cursor moves to the new row before Reload fills its texts, which are empty offsets until
    // then.
    m_pos = RecordCount() - 1;
    return Reload(m_rowids.back(), m_pos);
}

bool StaticResultSet::Update(const QStringList& names, const QStringList& values) {
    // Cleared first, so Conflict() reports only the latest Update.
    m_conflict = false;
    if (!RequireCurrentRow())
        return false;
    if (!m_connection->UpdateRow(m_table, CurrentRowid(), names, values, CurrentVersion())) {
        m_conflict = m_connection->Conflict();
        return Fail(m_connection->LastError());
    }
    return Reload(CurrentRowid(), m_pos);
}

// Reads a written row back, so the snapshot shows what the table stores (defaults, numbers, the
// new version).
bool StaticResultSet::Reload(std::int64_t rowid, int row) {
    // Set only around ReadRow, so the Row callback stores into this row; reset so a later Load
    // appends again.
    m_reloadRow = row;
    const bool read = m_connection->ReadRow(m_table, rowid, m_columns, *this);
    m_reloadRow = -1;
    return read || Fail(m_connection->LastError());
}

void StaticResultSet::AddRowPlaces(std::int64_t key) {
    m_rowids.push_back(key);
    if (!m_versions.empty())
        m_versions.push_back(0);
    m_rowText.push_back(nullptr);
    m_fieldEnd.insert(m_fieldEnd.end(), size_t(m_columns.size()), 0);
}

void StaticResultSet::StoreRow(int row, std::span<const std::string_view> fields) {
    const size_t columns = size_t(m_columns.size());
    // Ends are cumulative: fields of 2, 0 and 3 bytes give ends 2, 2, 5 and 5 bytes of space.
    std::uint32_t* ends = m_fieldEnd.data() + size_t(row) * columns;
    std::uint32_t length = 0;
    for (size_t c = 0; c < columns; ++c) {
        length += std::uint32_t(fields[c].size());
        ends[c] = length;
    }
    char* text = TextSpace(length);
    for (size_t c = 0; c < columns; ++c)
        if (!fields[c].empty())
            std::memcpy(text + (c == 0 ? 0 : ends[c - 1]), fields[c].data(), fields[c].size());
    m_rowText[size_t(row)] = text;
}

char* StaticResultSet::TextSpace(size_t bytes) {
    // A new block is started when the current one cannot hold the row; whatever it had left stays
    // unused.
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

// Fields are read in the same order row after row, so the column read after the last one is
// remembered and tried first; only a name asked for out of that order is looked for.
int StaticResultSet::FieldIndex(const QString& name) const {
    // The slot after the last field read holds the prediction; after a failed lookup m_lastField
    // is -1, so slot 0 is used.
    const int predicted = m_followingField[size_t(m_lastField + 1)];
    // The prediction is checked with exact case; the fallback search ignores case.
    const int c = predicted >= 0 && m_columns[predicted] == name ? predicted : FindField(name);
    if (c >= 0)
        m_followingField[size_t(m_lastField + 1)] = c;
    m_lastField = c;
    return c;
}

int StaticResultSet::FindField(const QString& name) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    // Sets the error text; the caller sees only -1.
    Fail("Item cannot be found in the collection corresponding to the requested name or ordinal: " + name);
    return -1;
}

bool StaticResultSet::RequireCurrentRow() const {
    return Bof() || Eof() ? Fail(RowErrors::kNoCurrentRow) : true;
}

bool StaticResultSet::Fail(const QString& error) const {
    m_error = error;
    return false;
}

size_t StaticResultSet::MemoryBytes() const {
    // Counts whole blocks, used or not, plus the capacity of every per-row vector.
    return m_blockBytes + m_blocks.capacity() * sizeof(m_blocks[0]) + m_rowText.capacity() * sizeof(char*) +
           m_fieldEnd.capacity() * sizeof(std::uint32_t) +
           (m_rowids.capacity() + m_versions.capacity()) * sizeof(std::int64_t);
}
