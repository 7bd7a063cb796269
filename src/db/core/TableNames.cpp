/*
 * Lists a database's table names by running the engine's catalog query through the connection and
 * collecting the first field of each row into a set.
 */
#include "db/core/TableNames.h"

#include "db/core/DbConnection.h"

namespace {

class NameList : public RowSink {
  public:
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        // Only the first field is read; a repeated name is kept once by the set.
        names.insert(QString::fromUtf8(fields[0].data(), qsizetype(fields[0].size())));
    }
    QSet<QString> names;
};

} // namespace

std::optional<QSet<QString>> TableNames(DbConnection& connection) {
    const QString statement =
        connection.Shared()
            ? "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"
            : "SELECT name FROM sqlite_master WHERE type = 'table'";
    NameList tables;
    if (!connection.Select(statement, {}, tables))
        return std::nullopt;
    return tables.names;
}
