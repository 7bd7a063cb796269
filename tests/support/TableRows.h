#pragma once

#include "db/core/DbConnection.h"
#include "db/core/Dialect.h"
#include "db/core/TableColumns.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <utility>

// Every row of the five customer tables as the program's columns hold them (keys included,
// a server's own columns left out), in the order of the rows' keys: what a copy of the data keeps.
using TableRows = QMap<QString, QList<QStringList>>;

class RowCollector : public RowSink {
  public:
    void Columns(const QStringList&) override {}
    void Row(std::int64_t key, std::int64_t, std::span<const std::string_view> fields) override {
        QStringList row;
        for (const std::string_view field : fields)
            row.append(QString::fromUtf8(field.data(), qsizetype(field.size())));
        rows.emplace_back(key, row);
    }
    QList<QStringList> Sorted() {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<QStringList> sorted;
        for (const auto& row : rows)
            sorted.append(row.second);
        return sorted;
    }
    std::vector<std::pair<std::int64_t, QStringList>> rows;
};

inline TableRows ReadTableRows(DbConnection& connection) {
    TableRows tables;
    for (const TableColumns::Table& table : TableColumns::Tables()) {
        QStringList columns;
        for (const TableColumns::Column& column : table.columns)
            columns.append(Dialect::QuoteName(column.name));
        RowCollector collector;
        if (!connection.Select("SELECT " + columns.join(", ") + " FROM " + Dialect::QuoteName(table.name), {},
                               collector))
            return {{"error", {{connection.LastError()}}}};
        tables.insert(table.name, collector.Sorted());
    }
    return tables;
}
