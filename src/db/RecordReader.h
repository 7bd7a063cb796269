#pragma once

#include "db/core/CustomerTable.h"
#include "db/core/DbConnection.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <string_view>

// Reads customer records on a connection of its own. It shows nothing and
// returns its errors as values, so it can work away from the user-interface thread.
class RecordReader {
  public:
    // One record's texts in list order (编号 included), as the database holds them (UTF-8).
    using Record = std::array<std::string_view, CustomerTable::COLUMN_COUNT>;
    using Take = std::function<void(const Record&)>;

    // A few milliseconds of reading: the longest a save made meanwhile waits for the reader.
    static constexpr int kChunkRecords = 500;

    bool Open(const DataSource& source);
    // Every record, in 编号 order, read in chunks of `chunkRecords` by 编号. Each chunk is a
    // statement of its own that has ended before its records are handed to `take`, so the reader
    // holds no lock while they are taken, and a save waits for one chunk's read at most. A set
    // `stop` ends the reading before the next chunk.
    bool ReadAll(const Take& take, const std::atomic<bool>* stop = nullptr, int chunkRecords = kChunkRecords);
    // The records with these 编号 that are still in the table.
    bool ReadIds(const QStringList& ids, const Take& take);

    const QString& LastError() const { return m_error; }

  private:
    bool Read(const QString& condition, const QStringList& params, const Take& take);
    bool Select(const QString& statement, const QStringList& params, RowSink& sink);

    std::unique_ptr<DbConnection> m_connection;
    QString m_error;
};
