/*
 * Every read is a SELECT of the customer table's columns in list order, passed through the
 * connection's Select to a RowSink. ReadIds hands each row to the caller's Take inside that
 * Select, through RecordTake. ReadAll collects a chunk in a ChunkSink and hands its records on
 * only after the statement has returned, paging by kIdColumn: each chunk after the first asks for
 * ids greater than the last one seen. m_error holds the outcome of the last call.
 */
#include "db/RecordReader.h"

#include "db/DataSourceOpen.h"
#include "db/file/SqlConnection.h"

#include <algorithm>

namespace {

// Every column in list order; with `top`, of that many rows at most.
QString SelectColumns(int top = 0) {
    // SelectColumns(500) gives SELECT TOP 500, the column list and FROM the table; 0 leaves TOP
    // out.
    return "SELECT " + (top > 0 ? QString("TOP %1 ").arg(top) : QString()) +
           CustomerTable::ColumnNames().join(',') + " FROM " + CustomerTable::kTable;
}

// Hands each row's fields on as one record.
class RecordTake : public RowSink {
  public:
    explicit RecordTake(const RecordReader::Take& take) : m_take(take) {}
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        // Only the first COLUMN_COUNT fields are kept, and take receives them within this call.
        std::copy_n(fields.begin(), m_record.size(), m_record.begin());
        m_take(m_record);
    }

  private:
    const RecordReader::Take& m_take;
    RecordReader::Record m_record;
};

// Keeps the rows of one chunk (their texts in one block) until the statement has ended.
class ChunkSink : public RowSink {
  public:
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        for (size_t c = 0; c < CustomerTable::COLUMN_COUNT; ++c) {
            // The fields go end to end into m_texts, and m_ends keeps where each one ends. Fields
            // ab, an empty field and c give abc with ends 2, 2, 3, so field 1 is the empty span
            // from 2 to 2.
            m_texts.append(fields[c]);
            m_ends.push_back(m_texts.size());
        }
    }
    size_t Records() const { return m_ends.size() / CustomerTable::COLUMN_COUNT; }
    QString LastId() const {
        const RecordReader::Record last = At(Records() - 1);
        return QString::fromUtf8(last[CustomerTable::COL_ID].data(),
                                 qsizetype(last[CustomerTable::COL_ID].size()));
    }
    RecordReader::Record At(size_t record) const {
        RecordReader::Record texts;
        for (size_t c = 0; c < texts.size(); ++c) {
            const size_t field = record * texts.size() + c;
            const size_t start = field == 0 ? 0 : m_ends[field - 1];
            // These views point into m_texts and hold only until Clear, or until the next Row
            // appends.
            texts[c] = std::string_view(m_texts).substr(start, m_ends[field] - start);
        }
        return texts;
    }
    void Clear() {
        m_texts.clear();
        m_ends.clear();
    }

  private:
    std::string m_texts;
    std::vector<size_t> m_ends; // per field
};

} // namespace

bool RecordReader::Open(const DataSource& source) {
    m_error.clear();
    m_connection = OpenDataSource(source, &m_error);
    // One pass over the records reads each page once: a small page cache is enough.
    if (auto* file = dynamic_cast<SqlConnection*>(m_connection.get());
        file && !file->ExecuteNative("PRAGMA cache_size = -2048;")) {
        m_error = file->LastError();
        m_connection.reset();
    }
    return m_connection != nullptr;
}

bool RecordReader::ReadAll(const Take& take, const std::atomic<bool>* stop, int chunkRecords) {
    using CustomerTable::kIdColumn;
    const QString select = SelectColumns(chunkRecords);
    ChunkSink chunk;
    // Clear runs at the end of each pass, after LastId has copied the last id out of the chunk's
    // texts.
    for (QString after;; chunk.Clear()) {
        const bool first = after.isEmpty();
        if (!Select(select + (first ? QString() : " WHERE " + kIdColumn + " > ?") + " ORDER BY " + kIdColumn,
                    first ? QStringList() : QStringList{after}, chunk))
            return false;
        for (size_t record = 0; record < chunk.Records(); ++record)
            take(chunk.At(record));
        // A short chunk is the last one. 1200 records in chunks of 500 are read as 500, 500 and
        // 200; exactly 1000 take a third, empty chunk. stop is checked only after all of a chunk's
        // records have been taken.
        if (chunk.Records() < size_t(chunkRecords) || (stop && *stop))
            return true;
        after = chunk.LastId();
    }
}

bool RecordReader::ReadIds(const QStringList& ids, const Take& take) {
    // One statement per id; an id no longer in the table yields no row and is passed over. The
    // first failing read ends the loop, with the earlier records already taken.
    for (const QString& id : ids)
        if (!Read(" WHERE " + CustomerTable::kIdColumn + " = ?", {id}, take))
            return false;
    return true;
}

bool RecordReader::Read(const QString& condition, const QStringList& params, const Take& take) {
    RecordTake sink(take);
    return Select(SelectColumns() + condition, params, sink);
}

bool RecordReader::Select(const QString& statement, const QStringList& params, RowSink& sink) {
    if (!m_connection) {
        m_error = "The connection is closed.";
        return false;
    }
    if (m_connection->Select(statement, params, sink)) {
        m_error.clear();
        return true;
    }
    m_error = m_connection->LastError();
    return false;
}
