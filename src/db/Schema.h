#pragma once

#include <QString>

class DbConnection;

// The five tables of the customer database. Every column of 列表 has a non-null default, because
// a new record is stored with only two values and then read back field by field.
namespace Schema {

bool CreateTables(DbConnection& connection);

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
