#pragma once

#include "db/core/TableColumns.h"

#include <QString>
#include <QStringList>

// Tables the program keeps beside the five customer tables, on both engines: the five keep their
// columns, so an older copy of the program still opens a database that holds these as well.
// Every open of a file (and of its mirror) makes the ones it lacks, data copies between engines
// carry them, and a restored file may hold them or not.
namespace SideTables {

const QList<TableColumns::Table>& All();

} // namespace SideTables

// Change history: one row per field of a customer record that a change touched, with who made
// the change, when, on which desk, and the step it belongs to (a whole import or merge is one).
namespace HistoryTable {
inline const QString kTable = QStringLiteral("修改历史");
inline const QString kKey = QStringLiteral("序号");
inline const QString kTime = QStringLiteral("时间");
inline const QString kUser = QStringLiteral("用户");
inline const QString kDesk = QStringLiteral("电脑");
inline const QString kRecord = QStringLiteral("记录编号");
inline const QString kField = QStringLiteral("字段");
inline const QString kOld = QStringLiteral("旧内容");
inline const QString kNew = QStringLiteral("新内容");
inline const QString kAction = QStringLiteral("操作");
inline const QString kStep = QStringLiteral("步骤");
// Times as stored: as texts they sort in the order of time.
inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Every column but the key, in the order a new row gives them.
QStringList WrittenColumns();
} // namespace HistoryTable

// Trash: a deleted customer record with 列表's columns (编号 its old number), and who deleted it
// when.
namespace TrashTable {
inline const QString kTable = QStringLiteral("回收站");
inline const QString kKey = QStringLiteral("序号");
inline const QString kDeletedAt = QStringLiteral("删除时间");
inline const QString kUser = QStringLiteral("删除用户");
inline const QString kDesk = QStringLiteral("删除电脑");
} // namespace TrashTable
