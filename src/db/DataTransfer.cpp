#include "db/DataTransfer.h"

#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"
#include "db/core/TableNames.h"
#include "db/file/DatabaseCheck.h"
#include "db/core/DbConnection.h"
#include "db/core/Dialect.h"
#include "db/file/Schema.h"
#include "db/server/ServerSchema.h"
#include "db/file/SqlConnection.h"
#include "db/core/TableColumns.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

using Dialect::QuoteName;

namespace DataTransfer {

namespace {

// The file engine binds at most 999 values to one statement; a server takes more, and fewer
// statements cost fewer trips to it.
constexpr int kMaxFileParameters = 999;
constexpr int kMaxServerParameters = 20000;
// Rows of a table with a key are written as they come, this many at a time.
constexpr size_t kRowsPerFlush = 4096;
// A copy from a server reads all its tables as of one moment, while other desks write on.
const char* const kServerSnapshot = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";

// A transaction that is rolled back unless committed.
class Transaction {
  public:
    Transaction(DbConnection& connection, const QString& begin)
        : m_connection(connection), m_open(connection.ExecuteNative(begin)) {}
    ~Transaction() {
        if (m_open)
            m_connection.ExecuteNative("ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Open() const { return m_open; }
    bool Commit() {
        m_open = false;
        return m_connection.ExecuteNative("COMMIT");
    }

  private:
    DbConnection& m_connection;
    bool m_open;
};

QString ColumnList(const TableColumns::Table& table) {
    QStringList names;
    for (const TableColumns::Column& column : table.columns)
        names.append(QuoteName(column.name));
    return names.join(", ");
}

std::optional<QString> KeyColumn(const TableColumns::Table& table) {
    for (const TableColumns::Column& column : table.columns)
        if (column.kind == TableColumns::Kind::Key)
            return column.name;
    return std::nullopt;
}

// A server stores no zero byte in a text and only UTF-8: such a text would arrive cut or changed.
bool ServerStoresExactly(std::string_view text) {
    return text.find('\0') == std::string_view::npos &&
           QUtf8StringView(text.data(), qsizetype(text.size())).isValidUtf8();
}

// Takes a table's rows from the source and adds them to the target in multi-row INSERTs, in the
// order of the source's keys. A table without a key column (a few rows) is held whole and sorted
// by the engine's own row key; one with a key is read in key order and written as it comes.
class TableWriter : public RowSink {
  public:
    TableWriter(DbConnection& target, const TableColumns::Table& table, bool streamed)
        : m_target(target), m_table(table), m_streamed(streamed),
          m_rowsPerStatement(std::max<int>(1, (target.Shared() ? kMaxServerParameters : kMaxFileParameters) /
                                                  int(table.columns.size()))) {}

    void Columns(const QStringList&) override {}
    void Row(std::int64_t key, std::int64_t, std::span<const std::string_view> fields) override {
        if (!m_error.isEmpty())
            return;
        if (m_target.Shared() && !CheckExact(key, fields))
            return;
        QStringList values;
        values.reserve(qsizetype(fields.size()));
        for (const std::string_view field : fields)
            values.append(QString::fromUtf8(field.data(), qsizetype(field.size())));
        m_pending.emplace_back(key, std::move(values));
        ++m_rows;
        if (m_streamed && m_pending.size() >= kRowsPerFlush)
            Flush();
    }

    // Writes what is held; the engine's error, or empty.
    QString Finish() {
        Flush();
        return m_error;
    }
    qint64 Rows() const { return m_rows; }

  private:
    // False, with the error naming the row and the column, when a text would not arrive as it is.
    bool CheckExact(std::int64_t key, std::span<const std::string_view> fields) {
        for (size_t c = 0; c < fields.size(); ++c) {
            if (!ServerStoresExactly(fields[c])) {
                const std::optional<QString> keyColumn = KeyColumn(m_table);
                m_error = QString("%1 %2 holds in %3 a text the server cannot store exactly (a zero "
                                  "byte or bytes that are not UTF-8)")
                              .arg(keyColumn.value_or("row"), QString::number(key),
                                   m_table.columns[qsizetype(c)].name);
                return false;
            }
        }
        return true;
    }

    void Flush() {
        std::stable_sort(m_pending.begin(), m_pending.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t first = 0; first < m_pending.size() && m_error.isEmpty(); first += m_rowsPerStatement) {
            const size_t count = std::min(m_pending.size() - first, m_rowsPerStatement);
            QStringList params;
            params.reserve(qsizetype(count) * m_table.columns.size());
            for (size_t row = first; row < first + count; ++row)
                params += m_pending[row].second;
            if (!m_target.Execute(Insert(count), params))
                m_error = m_target.LastError();
        }
        m_pending.clear();
    }

    QString Insert(size_t rows) {
        if (m_insertRows != rows) {
            const QString row = "(" + QStringList(m_table.columns.size(), "?").join(',') + ")";
            m_insert =
                QString("INSERT INTO %1 (%2) VALUES ").arg(QuoteName(m_table.name), ColumnList(m_table)) +
                QStringList(qsizetype(rows), row).join(',');
            m_insertRows = rows;
        }
        return m_insert;
    }

    DbConnection& m_target;
    const TableColumns::Table& m_table;
    const bool m_streamed;
    const size_t m_rowsPerStatement;
    std::vector<std::pair<std::int64_t, QStringList>> m_pending;
    qint64 m_rows = 0;
    QString m_error;
    QString m_insert;
    size_t m_insertRows = 0;
};

class RowCounter : public RowSink {
  public:
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view>) override { ++rows; }
    qint64 rows = 0;
};

// The rows a table holds; nothing when they cannot be counted.
std::optional<qint64> CountRows(DbConnection& connection, const TableColumns::Table& table) {
    RowCounter counter;
    if (!connection.Select(
            QString("SELECT %1 FROM %2").arg(QuoteName(table.columns.first().name), QuoteName(table.name)),
            {}, counter))
        return std::nullopt;
    return counter.rows;
}

// Copies one table into the target's transaction; the reason when it failed.
QString CopyTable(DbConnection& source, DbConnection& target, const TableColumns::Table& table,
                  qint64* copied) {
    const std::optional<QString> key = KeyColumn(table);
    TableWriter writer(target, table, key.has_value());
    const QString select = QString("SELECT %1 FROM %2").arg(ColumnList(table), QuoteName(table.name)) +
                           (key ? " ORDER BY " + QuoteName(*key) : QString());
    if (!source.Select(select, {}, writer))
        return "Cannot read " + table.name + ": " + source.LastError();
    if (const QString error = writer.Finish(); !error.isEmpty())
        return "Cannot write " + table.name + ": " + error;
    const std::optional<qint64> held = CountRows(target, table);
    if (!held)
        return "Cannot count the rows of " + table.name + ": " + target.LastError();
    if (*held != writer.Rows())
        return QString("%1 would hold %2 rows instead of the %3 copied")
            .arg(table.name)
            .arg(*held)
            .arg(writer.Rows());
    *copied = writer.Rows();
    return {};
}

Outcome Failed(const QString& error) {
    return {false, error + "; nothing was changed.", 0};
}

} // namespace

Outcome Copy(DbConnection& source, DbConnection& target, Mode mode, const QString& targetSetup) {
    Transaction read(source, source.Shared() ? kServerSnapshot : "BEGIN");
    if (!read.Open())
        return Failed("Cannot read the data: " + source.LastError());
    Transaction write(target, "BEGIN");
    if (!write.Open())
        return Failed("Cannot write the data: " + target.LastError());
    if (!targetSetup.isEmpty() && !target.ExecuteNative(targetSetup))
        return Failed("Cannot make the tables: " + target.LastError());
    const std::optional<QSet<QString>> sourceTables = TableNames(source);
    if (!sourceTables)
        return Failed("Cannot read the data: " + source.LastError());
    const std::optional<QSet<QString>> targetTables = TableNames(target);
    if (!targetTables)
        return Failed("Cannot write the data: " + target.LastError());
    // A source made by an older program lacks side tables: the target's are emptied all the same.
    QList<TableColumns::Table> copied;
    for (const QList<TableColumns::Table>* list : {&TableColumns::Tables(), &SideTables::All()}) {
        for (const TableColumns::Table& table : *list) {
            if (!targetTables->contains(table.name) && !sourceTables->contains(table.name))
                continue;
            if (mode == Mode::Replace && !target.Execute("DELETE FROM " + QuoteName(table.name)))
                return Failed("Cannot empty " + table.name + ": " + target.LastError());
            if (const std::optional<qint64> held = CountRows(target, table); held != 0)
                return Failed(held ? table.name + " already holds rows"
                                   : "Cannot read " + table.name + ": " + target.LastError());
            if (sourceTables->contains(table.name))
                copied.append(table);
        }
    }
    Outcome outcome{true, {}, 0};
    for (const TableColumns::Table& table : copied) {
        qint64 rows = 0;
        if (const QString error = CopyTable(source, target, table, &rows); !error.isEmpty())
            return Failed(error);
        if (table.name == CustomerTable::kTable)
            outcome.records = rows;
    }
    // Rows kept their keys: a server's numbering must go on after the largest.
    if (target.Shared() && !target.ExecuteNative(ServerSchema::ResetKeysScript()))
        return Failed("Cannot renumber the keys: " + target.LastError());
    if (!write.Commit())
        return Failed("Cannot commit the copy: " + target.LastError());
    return outcome;
}

Outcome ReadFile(const QString& path, const QString& password, DbConnection& target, Mode mode,
                 const QString& targetSetup) {
    SqlConnection file;
    if (!QFileInfo::exists(path))
        return Failed("Cannot open " + path + ": no such file");
    if (!file.Open(path, password))
        return Failed("Cannot open " + path + ": " + file.LastError());
    // Only the program's own tables are read: a column missing from a table would otherwise be
    // read as a text of its own name.
    if (!DatabaseCheck::HasProgramSchema(file))
        return Failed(path + " is not a database of this program: its tables differ from the program's");
    return Copy(file, target, mode, targetSetup);
}

Outcome WriteFile(DbConnection& source, const QString& path, const QString& password) {
    SqlConnection file;
    if (!file.Open(path, password, SqlConnection::Mode::Create) || !Schema::CreateTables(file))
        return {false, "Cannot make " + path + ": " + file.LastError(), 0};
    return Copy(source, file, Mode::IntoEmpty);
}

} // namespace DataTransfer
