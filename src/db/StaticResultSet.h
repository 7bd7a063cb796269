#pragma once

#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SqlConnection;
struct sqlite3_stmt;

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
// The texts of all rows live in large blocks, so the snapshot costs little beyond its texts.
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
    // Room for one more row, filled by StoreRow.
    void AddRowPlaces();
    // Copies the texts of the statement's current row (its columns from firstColumn on) as row `row`.
    void StoreRow(int row, sqlite3_stmt* stmt, int firstColumn);
    char* TextSpace(size_t bytes);
    bool Fail(const QString& error) const;

    SqlConnection* m_connection;
    QString m_table;
    QStringList m_columns;
    // Each row's texts lie together in blocks of 64 KB (a longer row has a block of its own): a
    // load never moves texts already stored, and the blocks come from the allocator's own heap,
    // which keeps freed memory for the next result instead of handing it back to the system.
    static constexpr size_t kBlockBytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockBytes = 0;
    size_t m_blockFree = 0;
    char* m_blockNext = nullptr;
    std::vector<const char*> m_rowText;    // the first byte of each row's texts
    std::vector<std::uint32_t> m_fieldEnd; // rows x columns, offsets from the row's first byte
    std::vector<const char*> m_fieldTexts; // the engine's texts of the row being stored
    std::vector<std::int64_t> m_rowids;
    int m_pos = 0;
    mutable int m_nextField = 0;
    mutable QString m_error;
};
