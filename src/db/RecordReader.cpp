#include "db/RecordReader.h"

#include "db/SqlConnection.h"

#include <algorithm>

namespace {

QString SelectColumns() {
    return "SELECT " + CustomerTable::ColumnNames().join(',') + " FROM " + CustomerTable::kTable;
}

// Hands each row's fields on as one record.
class RecordTake : public RowSink {
  public:
    explicit RecordTake(const RecordReader::Take& take) : m_take(take) {}
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        std::copy_n(fields.begin(), m_record.size(), m_record.begin());
        m_take(m_record);
    }

  private:
    const RecordReader::Take& m_take;
    RecordReader::Record m_record;
};

} // namespace

bool RecordReader::Open(const DataSource& source) {
    m_connection = OpenDataSource(source, &m_error);
    // One pass over the records reads each page once: a small page cache is enough.
    if (auto* file = dynamic_cast<SqlConnection*>(m_connection.get()))
        file->ExecuteNative("PRAGMA cache_size = -2048;");
    return m_connection != nullptr;
}

bool RecordReader::ReadAll(const Take& take) {
    return Read(" ORDER BY " + CustomerTable::kIdColumn, {}, take);
}

bool RecordReader::ReadIds(const QStringList& ids, const Take& take) {
    for (const QString& id : ids)
        if (!Read(" WHERE " + CustomerTable::kIdColumn + " = ?", {id}, take))
            return false;
    return true;
}

bool RecordReader::Read(const QString& condition, const QStringList& params, const Take& take) {
    if (!m_connection) {
        m_error = "The connection is closed.";
        return false;
    }
    RecordTake sink(take);
    if (m_connection->Select(SelectColumns() + condition, params, sink))
        return true;
    m_error = m_connection->LastError();
    return false;
}
