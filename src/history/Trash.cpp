/*
 * Reads, restores and purges deleted customer records kept in the trash table, and gives the
 * number of days a record stays there as set in the settings. Each database function first ensures
 * the connection. Read, Expire and Empty report a failed connection as false, BringBack as 0.
 */
#include "history/Trash.h"

#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/core/SideTables.h"

#include <QSettings>

namespace Trash {

bool Read(CAccessDb& db, QList<TrashEntry>& entries) {
    entries.clear();
    if (!EnsureConnection(db) ||
        !db.OpenRecordset("SELECT * FROM " + TrashTable::kTable + " ORDER BY " + TrashTable::kKey + " DESC"))
        return false;
    const auto text = [&db](const QString& column) {
        QString value;
        db.GetFieldText(column, value);
        return value;
    };
    for (int i = 0; i < db.GetRecordCount(); ++i, db.MoveNext()) {
        TrashEntry entry{text(TrashTable::kKey).toLongLong(),
                         text(CustomerTable::kIdColumn).toLongLong(),
                         {},
                         text(TrashTable::kDeletedAt),
                         text(TrashTable::kUser),
                         text(TrashTable::kDesk)};
        // The values are read in StoredColumnNames order, the same order BringBack hands them back
        // in.
        for (const QString& column : CustomerTable::StoredColumnNames())
            entry.values.append(text(column));
        entries.append(entry);
    }
    db.CloseRecordset();
    return true;
}

int BringBack(CAccessDb& db, const TrashEntry& entry) {
    if (!EnsureConnection(db) || !db.OpenRecordset("SELECT * FROM " + CustomerTable::kTable + " WHERE " +
                                                       CustomerTable::kIdColumn + " = ?",
                                                   {QString::number(entry.record)}))
        return 0;
    // A record already holding the old number blocks the restore. The lookup's recordset is closed
    // before the restore is written.
    const bool taken = db.GetRecordCount() > 0;
    db.CloseRecordset();
    if (taken)
        return -1;
    return db.BringBackRecord(entry.key, entry.record, CustomerTable::StoredColumnNames(), entry.values);
}

bool Expire(CAccessDb& db, const QDateTime& now, int keepDays) {
    // The cutoff is keepDays before now, written in the trash's own time format; with keepDays 90,
    // anything deleted more than 90 days ago goes. Execute returning 1 counts as success.
    return EnsureConnection(db) &&
           db.Execute("DELETE FROM " + TrashTable::kTable + " WHERE " + TrashTable::kDeletedAt + " < ?",
                      {now.addDays(-keepDays).toString(SideTables::kTimeFormat)}) == 1;
}

bool Empty(CAccessDb& db) {
    return EnsureConnection(db) && db.Execute("DELETE FROM " + TrashTable::kTable) == 1;
}

int KeepDays() {
    const QSettings settings(ProgramInfo::DataDir() + "/history.ini", QSettings::IniFormat);
    // A missing, non-numeric or non-positive setting reads as 0 or less and falls back to the
    // default.
    const int days = settings.value("trash/keepDays", kDefaultKeepDays).toInt();
    return days > 0 ? days : kDefaultKeepDays;
}

} // namespace Trash
