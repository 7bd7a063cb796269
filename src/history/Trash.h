#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class CAccessDb;

// A deleted customer record as the trash keeps it.
struct TrashEntry {
    std::int64_t key = 0;
    std::int64_t record = 0; // its old 编号
    QStringList values;      // its fields, in the order of CustomerTable::StoredColumnNames()
    QString deletedAt;
    QString user;
    QString desk;
};

// The trash of deleted customer records (the connection layer fills it as it deletes them).
// Each function returns false when the connection failed; it has reported why.
namespace Trash {

// How long a record stays in the trash unless the settings say otherwise.
inline constexpr int kDefaultKeepDays = 90;

// Newest first.
bool Read(CAccessDb& db, QList<TrashEntry>& entries);
// Puts the record back under its old number; 0 when not done, -1 when a record has that number
// again (it was brought back already by another desk).
int BringBack(CAccessDb& db, const TrashEntry& entry);
// Removes for good what was deleted more than `keepDays` days before `now`.
bool Expire(CAccessDb& db, const QDateTime& now, int keepDays);
bool Empty(CAccessDb& db);
// The days a deleted record stays, as the data folder's settings give them.
int KeepDays();

} // namespace Trash
