#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The five tables of a customer database, column by column: what both engines' table definitions
// are written from, so a column's kind and default are said once.
namespace TableColumns {

enum class Kind {
    Key,     // the row's number, given by the database
    Integer, // a whole number, never NULL
    Text,    // a text, never NULL
};

struct Column {
    QString name;
    Kind kind;
    QString defaultValue; // an SQL literal both engines read alike; empty for the key
};

struct Table {
    QString name;
    QList<Column> columns; // in stored order
    QStringList indexed = {}; // columns that each get an index of their own
};

// How an engine writes each kind of column: the key's whole type, the others' type name (NOT NULL
// and the default follow it).
struct ColumnTypes {
    QString key;
    QString integer;
    QString text;
};

QString ColumnDefinition(const Column& column, const ColumnTypes& types);
// CREATE TABLE with the table's columns, then `moreColumns` (whole definitions).
QString CreateTableStatement(const Table& table, const ColumnTypes& types,
                             const QStringList& moreColumns = {});
// One CREATE INDEX per indexed column, named "<table>_<column>"; both engines read them alike.
QStringList CreateIndexStatements(const Table& table);
// The same as statements that leave an existing table or index alone (a server's upgrade).
QString WhenMissing(const QString& createStatement);

// In the order of DataFiles::kTables. Every column but a key has a default, because a new record
// is stored with only two values and then read back field by field.
const QList<Table>& Tables();

} // namespace TableColumns
