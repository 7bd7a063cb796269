#pragma once

#include "db/core/TableColumns.h"

#include <QString>

class DbConnection;

// The five tables of the customer database. Every column of 列表 has a non-null default, because
// a new record is stored with only two values and then read back field by field.
namespace Schema {

bool CreateTables(DbConnection& connection);

// The statement that makes `table` in a database file.
QString FileTableStatement(const TableColumns::Table& table);

// The tables the program keeps in a file beside the five (made by the program itself). A file
// made before one of them existed lacks it; a file that holds one holds it exactly as made with
// FileTableStatement. A restored or imported file with any other table is refused.
const QList<TableColumns::Table>& SideTables();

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
