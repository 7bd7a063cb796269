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

// Times as every side table stores them: as texts they sort in the order of time.
inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The events tab: the records whose birthday is kept by the lunar calendar (a row each), the
// events marked done (record, event, day, who and when) and the follow-ups after the shoot.
inline const QString kLunarBirthdays = QStringLiteral("农历生日");
inline const QString kLunarId = QStringLiteral("编号");
inline const QString kDoneEvents = QStringLiteral("安排完成");
inline const QString kDoneId = QStringLiteral("编号");
inline const QString kDoneEvent = QStringLiteral("安排");
inline const QString kDoneDay = QStringLiteral("日期");
inline const QString kDoneUser = QStringLiteral("完成人");
inline const QString kDoneAt = QStringLiteral("完成时间");
inline const QString kFollowUps = QStringLiteral("跟进规则");
inline const QString kFollowUpName = QStringLiteral("名称");
inline const QString kFollowUpDays = QStringLiteral("天数");
// Roles: the role of each user of table admin who is no owner (a user without a row is one).
inline const QString kRolesTable = QStringLiteral("用户角色");
inline const QString kRolesUserColumn = QStringLiteral("用户名");
inline const QString kRolesRoleColumn = QStringLiteral("角色");
// Roles: every login and logout of the program, newest with the largest key.
inline const QString kSignInTable = QStringLiteral("登录记录");
inline const QString kSignInIdColumn = QStringLiteral("编号");
inline const QString kSignInUserColumn = QStringLiteral("用户名");
inline const QString kSignInDeskColumn = QStringLiteral("计算机");
inline const QString kSignInTimeColumn = QStringLiteral("时间");
inline const QString kSignInActionColumn = QStringLiteral("动作");
inline const QString kSignInSuccessColumn = QStringLiteral("成功");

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
