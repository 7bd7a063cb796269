#pragma once

#include "db/core/TableColumns.h"

// Tables the program keeps beside the five customer tables, on both engines: the five keep their
// columns, so an older copy of the program still opens a database that holds these as well.
// Every open of a file (and of its mirror) makes the ones it lacks, data copies between engines
// carry them, and a restored file may hold them or not.
namespace SideTables {

const QList<TableColumns::Table>& All();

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
