#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SqlConnection;

// Writes of one row of a table by its key, on any connection: the result set's own writes, and
// the mirror's copy of them, which needs no snapshot of its own.
namespace RowWrite {
// Adds a row (with `rowid` as its key when given); the new key, or nullopt with `error` set.
std::optional<std::int64_t> Insert(SqlConnection& connection, const QString& table, const QStringList& names,
                                   const QStringList& values, std::optional<std::int64_t> rowid,
                                   QString* error);
// Changes the row with key `rowid`; false with `error` set when it failed or found no such row.
bool Update(SqlConnection& connection, const QString& table, std::int64_t rowid, const QStringList& names,
            const QStringList& values, QString* error);
} // namespace RowWrite

// A snapshot of the rows of a query, as a static cursor gives them: an exact count, the first
// row current, steps both ways with BOF/EOF, fields read as text (a NULL reads as empty text).
// Adding and updating a row write to the table the query reads from, by rowid.
// The texts of all rows live in one buffer, so the snapshot costs little beyond its texts.
class StaticResultSet {
  public:
    StaticResultSet(SqlConnection* connection, const QString& table);

    // Runs a translated query whose first column is the rowid.
    bool Load(const QString& sql, const QStringList& params);

    int RecordCount() const { return int(m_rowids.size()); }
    bool Bof() const { return m_rowids.empty() || m_pos < 0; }
    bool Eof() const { return m_rowids.empty() || m_pos >= RecordCount(); }

    bool MoveNext();
    bool MovePrevious();
    bool FieldText(const QString& name, QString* text) const;
    // A new row; with `rowid` it takes that key instead of the next free one.
    bool AddNew(const QStringList& names, const QStringList& values,
                std::optional<std::int64_t> rowid = std::nullopt);
    bool Update(const QStringList& names, const QStringList& values);

    // The key of the current row; RequireCurrentRow() holds.
    std::int64_t CurrentRowid() const { return m_rowids[size_t(m_pos)]; }
    const QString& Table() const { return m_table; }
    const QString& LastError() const { return m_error; }
    // Heap bytes the snapshot holds for its rows.
    size_t MemoryBytes() const;

  private:
    int FieldIndex(const QString& name) const;
    bool RequireCurrentRow() const;
    bool Reload(std::int64_t rowid, int row);
    bool Fail(const QString& error) const;

    SqlConnection* m_connection;
    QString m_table;
    QStringList m_columns;
    std::string m_texts;
    std::vector<std::uint32_t> m_rowStart;
    std::vector<std::uint32_t> m_fieldEnd; // rows x columns, offsets into m_texts
    std::vector<std::int64_t> m_rowids;
    int m_pos = 0;
    mutable int m_nextField = 0;
    mutable QString m_error;
};
