#pragma once

#include "db/core/Statement.h"

#include <optional>

// Reads a statement of the program's dialect into a Sql::Statement:
//   SELECT [DISTINCT] [TOP n] columns [FROM table] [WHERE ...] [GROUP BY ...]
//          [ORDER BY ...] [LIMIT n] [FOR UPDATE]
//   INSERT INTO table [(columns)] VALUES (...)[, (...)] | INSERT INTO table DEFAULT VALUES
//   UPDATE table SET column = value, ... [WHERE ...]
//   DELETE FROM table [WHERE ...]
// with values and conditions of names (bare, in [brackets] or "quotes"), 'texts', numbers, true,
// false, NULL, ? parameters, functions, CAST, =, <>, <, <=, >, >=, LIKE, BETWEEN, IN (list or
// SELECT), IS NULL, NOT, AND, OR, + - * / || and parentheses. Whatever else it meets (a comment,
// a second statement, a shape it does not know) it refuses with the reason, instead of guessing:
// a statement never runs with another meaning than the one it was written with.
namespace StatementParser {

// The statement `text` states, with `values` for its parameters; nullopt, with the reason in
// `error`, when it is refused.
std::optional<Sql::Statement> Parse(const QString& text, const QStringList& values, QString* error);

} // namespace StatementParser
