#pragma once

#include "db/core/StatementRenderer.h"

#include <optional>

// Statements as a PostgreSQL server reads them. A query whose rows come from rows of its table
// reads the row's key and version first (see PgConnection), others NULL and 0.
class PgRenderer : public StatementRenderer {
  public:
    // The column that keys a table's rows, and whether its rows carry a version.
    struct RowKey {
        QString column;
        bool versioned = false;
    };
    static constexpr const char* kVersionColumn = "_version";

    QString Query(const Sql::Statement& statement, const std::optional<RowKey>& key) const;

    QString Name(const Sql::Name& name) const override;
    QString Parameter(int number) const override;
    QString Boolean(bool value) const override;
    QString Like(const QString& value, const QString& pattern, bool negated) const override;
    QString ForUpdate() const override;
};
