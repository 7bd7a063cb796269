#include "db/file/SqliteRenderer.h"

QString SqliteRenderer::Query(const Sql::Statement& statement) const {
    return Render(statement, statement.ReadsTableRows() ? "_rowid_" : "NULL");
}

// An exact name goes in brackets: in double quotes, a column the table lacks would be read as a
// text of that name instead of failing.
QString SqliteRenderer::Name(const Sql::Name& name) const {
    if (!name.exact)
        return name.text;
    if (!name.text.contains(']'))
        return '[' + name.text + ']';
    return '"' + QString(name.text).replace('"', "\"\"") + '"';
}

QString SqliteRenderer::Parameter(int) const {
    return "?";
}

QString SqliteRenderer::Boolean(bool value) const {
    return value ? "1" : "0";
}

// The engine's LIKE already folds Latin letters only and knows no escape character by default.
QString SqliteRenderer::Like(const QString& value, const QString& pattern, bool negated) const {
    return value + (negated ? " NOT LIKE " : " LIKE ") + pattern;
}

// One desk alone writes a file, and its transaction holds the whole file while it writes.
QString SqliteRenderer::ForUpdate() const {
    return {};
}
