/*
 * Writes sign-in events as rows of a side table and reads back the newest ones.
 */
#include "roles/SignInLog.h"

#include "db/AccessDb.h"
#include "db/core/SideTables.h"

#include <QSysInfo>

using namespace SideTables;

bool SignInLog::Record(const QString& user, const QString& action, bool success, const QDateTime& when) {
    // The desk is this computer's host name, and success is stored as "1" or "0". The result is
    // true only when Execute returns 1.
    return m_db.Execute(QString("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                            .arg(kSignInTable, kSignInUserColumn, kSignInDeskColumn, kSignInTimeColumn,
                                 kSignInActionColumn, kSignInSuccessColumn),
                        {user, QSysInfo::machineHostName(), when.toString(SideTables::kTimeFormat), action,
                         success ? "1" : "0"}) == 1;
}

std::optional<QList<SignInLog::Entry>> SignInLog::Newest(int count) {
    // Newest is judged by id, not by the time text, taking at most `count` rows.
    if (m_db.OpenRecordset(QString("SELECT TOP %1 * FROM %2 ORDER BY %3 DESC")
                               .arg(count)
                               .arg(kSignInTable, kSignInIdColumn)) != 1)
        return std::nullopt;
    QList<Entry> entries;
    for (int row = m_db.GetRecordCount(); row > 0; --row, m_db.MoveNext()) {
        Entry entry;
        QString success;
        // One unreadable field fails the whole read rather than giving a partial list.
        if (m_db.GetFieldText(kSignInTimeColumn, entry.time) != 1 ||
            m_db.GetFieldText(kSignInUserColumn, entry.user) != 1 ||
            m_db.GetFieldText(kSignInDeskColumn, entry.desk) != 1 ||
            m_db.GetFieldText(kSignInActionColumn, entry.action) != 1 ||
            m_db.GetFieldText(kSignInSuccessColumn, success) != 1)
            return std::nullopt;
        // Any stored value other than "1" reads as a failed sign-in.
        entry.success = success == "1";
        entries.append(entry);
    }
    return entries;
}
