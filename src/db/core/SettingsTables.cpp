/*
 * Builds the statement texts for the settings tables from their table and column names. The texts
 * are in the program's dialect, with ? for each value. Each name table is made once, on its first
 * call, and the same object is returned after that.
 */
#include "db/core/SettingsTables.h"

QString NameTable::SelectAll() const {
    return "SELECT * FROM " + table;
}

QString NameTable::SelectFirst() const {
    return "SELECT TOP 1 * FROM " + table;
}

QString NameTable::SelectNamed() const {
    return QString("SELECT * FROM %1 WHERE %2 = ?").arg(table, nameColumn);
}

QString NameTable::InsertName() const {
    return QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, nameColumn);
}

QString NameTable::DeleteById() const {
    return QString("DELETE FROM %1 WHERE %2 = ?").arg(table, kIdColumn);
}

const NameTable& ReceptionistTable() {
    // Here the name column differs from the table name.
    static const NameTable table{QStringLiteral("接待小姐"), QStringLiteral("小姐名字")};
    return table;
}

const NameTable& PackageTable() {
    // The table and its name column share one name.
    static const NameTable table{QStringLiteral("套系名称"), QStringLiteral("套系名称")};
    return table;
}

namespace SystemSettingsTable {

QString SelectAll() {
    return "SELECT * FROM " + kTable;
}

QString InsertFirstRow() {
    // The labels-per-row column is filled with the literal '1', so the mirror folder is the only
    // value bound to ?.
    return QString("INSERT INTO %1 (%2, %3) VALUES (?, '1')")
        .arg(kTable, kMirrorFolderColumn, kLabelsPerRowColumn);
}

} // namespace SystemSettingsTable
