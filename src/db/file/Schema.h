#pragma once

#include "db/core/TableColumns.h"

#include <QString>

class DbConnection;

// The five tables of the customer database. Every column of 列表 has a non-null default, because
// a new record is stored with only two values and then read back field by field.
namespace Schema {

// The five tables and the side tables, with their indexes.
bool CreateTables(DbConnection& connection);
// Makes the side tables a file made by an older program lacks. False with the connection's error
// when one could not be made (a read-only file).
bool AddMissingSideTables(DbConnection& connection);
// The statements that make `table` and its indexes in a file.
QStringList FileTableStatements(const TableColumns::Table& table);

// The statement that makes `table` in a database file.
QString FileTableStatement(const TableColumns::Table& table);

// The tables the program keeps in a file only, beside the five and the side tables. A file
// made before one of them existed lacks it; a file that holds one holds it exactly as made with
// FileTableStatement. A restored or imported file with any other table is refused.
const QList<TableColumns::Table>& FileOnlyTables();

// The settings row, the first receptionist and package and the first user.
struct FirstRows {
    QString mirrorFolder; // ends in a separator
    QString receptionist;
    QString package;
    QString userName;
    QString passwordHash;
};
bool InsertFirstRows(DbConnection& connection, const FirstRows& rows);

} // namespace Schema
