#pragma once

#include <QString>

// The tables beside 列表 that the settings keep, each with its columns and the statements the
// program issues on it, so that none of them is written anywhere else.

// A list of names keyed by id: the receptionists and the packages a record chooses from.
struct NameTable {
    static inline const QString kIdColumn = QStringLiteral("id");

    QString table;
    QString nameColumn;

    // Every row, in the table's order.
    QString SelectAll() const;
    // The first row only.
    QString SelectFirst() const;
    // The rows named by the one parameter.
    QString SelectNamed() const;
    // A row named by the one parameter.
    QString InsertName() const;
    // The row whose id is the one parameter.
    QString DeleteById() const;
};

// Table 接待小姐.
const NameTable& ReceptionistTable();
// Table 套系名称.
const NameTable& PackageTable();

// Table 系统设置: one row.
namespace SystemSettingsTable {

inline const QString kTable = QStringLiteral("系统设置");
// The folder of the mirror database.
inline const QString kMirrorFolderColumn = QStringLiteral("同步数据库path");
// How many address labels are printed side by side.
inline const QString kLabelsPerRowColumn = QStringLiteral("每行打印条数");

QString SelectAll();
// The row of a new database, the mirror folder the one parameter, one label per row.
QString InsertFirstRow();

} // namespace SystemSettingsTable
