#pragma once

#include "db/core/StatementRenderer.h"

// Statements as the file engine (SQLite) reads them. A query whose rows come from rows of its
// table reads the row's rowid first, to write a row back by; other queries read NULL there.
class SqliteRenderer : public StatementRenderer {
  public:
    QString Query(const Sql::Statement& statement) const;

    QString Name(const Sql::Name& name) const override;
    QString Parameter(int number) const override;
    QString Boolean(bool value) const override;
    QString Like(const QString& value, const QString& pattern, bool negated) const override;
    QString ForUpdate() const override;
};
