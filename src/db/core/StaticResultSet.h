#pragma once

#include <QStringDecoder>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "db/core/DbConnection.h"

// A snapshot of the rows of a query, as a static cursor gives them: an exact count, the first
// row current, steps both ways with BOF/EOF, fields read as text (a NULL reads as empty text).
// Adding and updating a row write to the table the query reads from, by the row's key; where
// the engine keeps versions, an update is made against the version the snapshot read.
// The texts of all rows live in large blocks, so the snapshot costs little beyond its texts.
class StaticResultSet : private RowSink {
  public:
    StaticResultSet(DbConnection* connection, const QString& table);

    bool Load(const Sql::Statement& statement);

    int RecordCount() const { return int(m_rowids.size()); }
    bool Bof() const { return m_rowids.empty() || m_pos < 0; }
    bool Eof() const { return m_rowids.empty() || m_pos >= RecordCount(); }

    bool MoveNext();
    bool MovePrevious();
    bool FieldText(const QString& name, QString* text) const;
    // A new row; with `rowid` it takes that key instead of the next free one.
    bool AddNew(const QStringList& names, const QStringList& values,
                std::optional<std::int64_t> rowid = std::nullopt);
    // Fails with Conflict() set when another desk changed the row after the snapshot read it.
    bool Update(const QStringList& names, const QStringList& values);
    bool Conflict() const { return m_conflict; }

    // The key of the current row; RequireCurrentRow() holds.
    std::int64_t CurrentRowid() const { return m_rowids[size_t(m_pos)]; }
    // The version of the current row as read (0 where the engine keeps none); RequireCurrentRow() holds.
    std::int64_t CurrentVersion() const { return m_versions.empty() ? 0 : m_versions[size_t(m_pos)]; }
    const QString& Table() const { return m_table; }
    const QString& LastError() const { return m_error; }
    // Heap bytes the snapshot holds for its rows.
    size_t MemoryBytes() const;

  private:
    int FieldIndex(const QString& name) const;
    int FindField(const QString& name) const;
    bool RequireCurrentRow() const;
    bool Reload(std::int64_t rowid, int row);
    // Room for one more row, filled by StoreRow.
    void AddRowPlaces(std::int64_t key);
    // Copies the texts of a row as row `row`.
    void StoreRow(int row, std::span<const std::string_view> fields);
    void Columns(const QStringList& names) override;
    void Row(std::int64_t key, std::int64_t version, std::span<const std::string_view> fields) override;
    char* TextSpace(size_t bytes);
    bool Fail(const QString& error) const;

    DbConnection* m_connection;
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
    std::vector<std::int64_t> m_rowids;
    std::vector<std::int64_t> m_versions; // empty where the engine keeps none
    int m_pos = 0;
    int m_reloadRow = -1; // the row a reload stores, -1 while a query loads
    bool m_conflict = false;
    // The column read after column c is at c + 1 (after none at 0); -1 while not known.
    mutable std::vector<int> m_followingField = std::vector<int>(1, -1);
    mutable int m_lastField = -1;
    // One decoder for every field read; it keeps no state from one text to the next.
    mutable QStringDecoder m_decoder{QStringDecoder::Utf8,
                                     QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    mutable QString m_error;
};
