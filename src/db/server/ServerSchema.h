#pragma once

#include <QString>

// The five tables of a customer database (and the side tables) on a PostgreSQL server, with the same columns, defaults
// and NOT NULL as the file's, and what a server adds for several desks.
namespace ServerSchema {

// A key of the tables that have none in the file (admin, 系统设置), so each row can be written by
// its key; no statement of the program names it.
inline const QString kRowIdColumn = QStringLiteral("_rowid");
// 列表's count of changes of a record: 1 when stored, raised by every update, so a save can tell
// that another desk changed the record meanwhile.
inline const QString kVersionColumn = QStringLiteral("_version");
// Every insert, update and delete of a record is announced on this channel as
// "<insert|update|delete> <编号> <desk id of the writer>" (see ServerChoice::DeskId); a change
// made by another program carries an empty desk id.
inline const QString kRecordsChannel = QStringLiteral("lumestra_records");

// Makes the tables, the date functions cdate(text) and monthday(text) (the file engine's, answer
// for answer) and the announcing trigger in an empty database.
QString CreateScript();

// Makes the side tables a database made by an older program lacks; run before DesksRoleScript.
QString SideTablesScript();

// The group role of the desks' logins: what the program needs of every table and key numbering.
// A login that is a member uses the tables that another role made.
inline const QString kDesksRole = QStringLiteral("lumestra_desks");

// Makes the desks' role when the cluster has none yet and gives it the rights on the tables made by
// CreateScript; run after it, in the same transaction.
QString DesksRoleScript();

// Moves each table's key numbering past its largest key: after rows were stored with their keys
// given (an import), the next new row gets a number of its own.
QString ResetKeysScript();

} // namespace ServerSchema
