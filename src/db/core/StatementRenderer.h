#pragma once

#include "db/core/Statement.h"

// Writes a Sql::Statement in one engine's SQL. What the engines write alike (the clauses, texts,
// numbers, operators, functions) is here; what differs (names, parameters, constants, LIKE,
// locking, the key columns a query reads for writing rows back) each engine's renderer says.
class StatementRenderer {
  public:
    virtual ~StatementRenderer() = default;

    // The statement's text; a SELECT reads `keyColumns` (when given) before its own columns.
    QString Render(const Sql::Statement& statement, const QString& keyColumns = {}) const;

    virtual QString Name(const Sql::Name& name) const = 0;
    // The parameter `number` (from 1) of the statement.
    virtual QString Parameter(int number) const = 0;
    virtual QString Boolean(bool value) const = 0;
    // LIKE without an escape character, that folds Latin letters only.
    virtual QString Like(const QString& value, const QString& pattern, bool negated) const = 0;
    virtual QString ForUpdate() const = 0;

  private:
    class Writer;
};
