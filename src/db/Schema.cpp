/*
 * Builds the customer table's CREATE TABLE text by pairing CustomerTable::ColumnNames with
 * kColumnTypes index by index and adding two integer columns, then creates the four side tables in
 * one batch. InsertFirstRows gives each side table its first row, so CreateTables must have run
 * before it.
 */
#include "db/Schema.h"

#include "db/CustomerTable.h"
#include "db/SqlConnection.h"

namespace Schema {

namespace {

using namespace CustomerTable;

// The type and default of each list column, in list order.
const char* const kColumnTypes[COLUMN_COUNT] = {
    "TEXT NOT NULL DEFAULT '-'",         // COL_GROOM
    "TEXT NOT NULL DEFAULT '-'",         // COL_BRIDE
    "TEXT NOT NULL DEFAULT '-'",         // COL_PHONE
    "TEXT NOT NULL DEFAULT '-'",         // COL_ADDRESS
    "TEXT NOT NULL DEFAULT '00-00-00'",  // COL_WEDDING
    "TEXT NOT NULL DEFAULT '00-00-00'",  // COL_SHOOT
    "TEXT NOT NULL DEFAULT ''",          // COL_RECEPTIONIST
    "TEXT NOT NULL DEFAULT '00-00'",     // COL_BIRTHDAY
    "INTEGER NOT NULL DEFAULT 0",        // COL_PACKAGE_PRICE
    "TEXT NOT NULL DEFAULT ''",          // COL_PACKAGE
    "TEXT NOT NULL DEFAULT '-'",         // COL_PACKAGE_CONTENT
    "INTEGER PRIMARY KEY AUTOINCREMENT", // COL_ID
    "INTEGER NOT NULL DEFAULT 0",        // COL_TOTAL_SPENDING
    "TEXT NOT NULL DEFAULT ''",          // COL_VIP
    "TEXT NOT NULL DEFAULT '00-00-00'",  // COL_APPOINTMENT
    "TEXT NOT NULL DEFAULT ''",          // COL_SATISFACTION
};

// Entry i of kColumnTypes belongs to column i of ColumnNames, so both lists must keep the same
// order. COL_ID's INTEGER PRIMARY KEY makes it the rowid, so a new record gets its id from the
// engine.
QString CustomerTableDefinition() {
    QStringList columns;
    for (int column = 0; column < COLUMN_COUNT; ++column)
        columns.append(ColumnNames().at(column) + " " + kColumnTypes[column]);
    // Meant for a receptionist's and a package's id; no statement reads or writes them.
    columns.append("接待小姐_id INTEGER NOT NULL DEFAULT 0");
    columns.append("套系名称_id INTEGER NOT NULL DEFAULT 0");
    return "CREATE TABLE " + kTable + " (\n    " + columns.join(",\n    ") + "\n);";
}

} // namespace

bool CreateTables(SqlConnection& connection) {
    // ExecuteNative hands the batch to sqlite3_exec, which runs the statements in order and stops
    // at the first error; tables made before that point stay unless the caller rolls back. The
    // side tables are not tried when the customer table fails.
    return connection.ExecuteNative(CustomerTableDefinition()) && connection.ExecuteNative(R"(
CREATE TABLE 接待小姐 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    小姐名字 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE 套系名称 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    套系名称 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE admin (
    用户名 TEXT NOT NULL DEFAULT '',
    密码 TEXT NOT NULL DEFAULT ''
);
CREATE TABLE 系统设置 (
    同步数据库path TEXT NOT NULL DEFAULT '',
    每行打印条数 TEXT NOT NULL DEFAULT '1'
);
)");
}

bool InsertFirstRows(SqlConnection& connection, const FirstRows& rows) {
    // Each insert runs only when the one before it succeeded. The print setting starts at '1', and
    // the password hash is stored as given.
    return connection.Execute("INSERT INTO 系统设置 (同步数据库path, 每行打印条数) VALUES (?, '1')",
                              {rows.mirrorFolder}) &&
           connection.Execute("INSERT INTO 接待小姐 (小姐名字) VALUES (?)", {rows.receptionist}) &&
           connection.Execute("INSERT INTO 套系名称 (套系名称) VALUES (?)", {rows.package}) &&
           connection.Execute("INSERT INTO admin (用户名, 密码) VALUES (?, ?)",
                              {rows.userName, rows.passwordHash});
}

} // namespace Schema
