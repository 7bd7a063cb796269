#include "db/RecordReader.h"

#include "db/SqlStatement.h"
#include "db/Sqlite.h"

namespace {

QString SelectColumns() {
    QStringList columns;
    for (const QString& name : CustomerTable::ColumnNames())
        columns.append('"' + name + '"');
    return "SELECT " + columns.join(',') + " FROM \"" + CustomerTable::kTable + '"';
}

} // namespace

bool RecordReader::Open(const QString& path, const QString& password) {
    if (!m_connection.Open(path, password))
        return false;
    // One pass over the records reads each page once: a small page cache is enough.
    return m_connection.ExecuteNative("PRAGMA cache_size = -2048;");
}

bool RecordReader::ReadAll(const Take& take) {
    return Read(" ORDER BY \"" + CustomerTable::kIdColumn + '"', {}, take);
}

bool RecordReader::ReadIds(const QStringList& ids, const Take& take) {
    for (const QString& id : ids)
        if (!Read(" WHERE \"" + CustomerTable::kIdColumn + "\" = ?", {id}, take))
            return false;
    return true;
}

bool RecordReader::Read(const QString& condition, const QStringList& params, const Take& take) {
    if (!m_connection.Handle())
        return m_connection.SetError("The connection is closed.");
    SqlStatement stmt(m_connection.Handle(), SelectColumns() + condition);
    if (!stmt.Bind(params))
        return m_connection.SetError(stmt.Error());
    Record record;
    while (stmt.Step()) {
        for (int c = 0; c < CustomerTable::COLUMN_COUNT; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), c));
            record[size_t(c)] = text ? std::string_view(text, size_t(sqlite3_column_bytes(stmt.Handle(), c)))
                                     : std::string_view();
        }
        take(record);
    }
    return stmt.Failed() ? m_connection.SetError(stmt.Error()) : true;
}
