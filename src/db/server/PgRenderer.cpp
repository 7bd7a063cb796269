#include "db/server/PgRenderer.h"

QString PgRenderer::Query(const Sql::Statement& statement, const std::optional<RowKey>& key) const {
    if (!key)
        return Render(statement, "NULL, 0");
    return Render(statement, Name({key->column, true}) + ", " + (key->versioned ? kVersionColumn : "0"));
}

QString PgRenderer::Name(const Sql::Name& name) const {
    return name.exact ? '"' + QString(name.text).replace('"', "\"\"") + '"' : name.text;
}

QString PgRenderer::Parameter(int number) const {
    return '$' + QString::number(number);
}

QString PgRenderer::Boolean(bool value) const {
    return value ? "true" : "false";
}

// The server's texts compare in the "C" collation, where ILIKE folds Latin letters only; no
// escape character, as on the file.
QString PgRenderer::Like(const QString& value, const QString& pattern, bool negated) const {
    return value + (negated ? " NOT ILIKE " : " ILIKE ") + pattern + " ESCAPE ''";
}

QString PgRenderer::ForUpdate() const {
    return " FOR UPDATE";
}
