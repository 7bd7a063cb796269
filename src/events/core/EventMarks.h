#pragma once

#include "events/core/UpcomingEvents.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class CAccessDb;
class DbConnection;

// Who marked an event done, and when.
struct DoneMark {
    QString user;
    QDateTime at;
};

// What the studio keeps beside the records for its events: which birthdays are lunar, which
// events are done, and the follow-up rules. Read on the reading connection; written through the
// program's connection, so the file and its mirror (or the server) get the same rows.
namespace EventMarks {

// The key of an event's done mark: the record, the event's name and its day.
QString MarkKey(qint64 id, const QString& name, QDate date);

bool ReadLunarIds(DbConnection& connection, QSet<qint64>& ids);
bool ReadLunar(DbConnection& connection, qint64 id, bool& lunar);
bool WriteLunar(CAccessDb& db, qint64 id, bool lunar);

// The done marks of events from `first` on, by MarkKey.
bool ReadDone(DbConnection& connection, QDate first, QHash<QString, DoneMark>& marks);
bool WriteDone(CAccessDb& db, const UpcomingEvent& event, const DoneMark& mark);
bool ClearDone(CAccessDb& db, const UpcomingEvent& event);

// "选片" after 14 days and "取件" after 45 while the studio has set none.
std::vector<FollowUpRule> DefaultFollowUps();
bool ReadFollowUps(DbConnection& connection, std::vector<FollowUpRule>& rules);
bool WriteFollowUps(CAccessDb& db, const std::vector<FollowUpRule>& rules);

} // namespace EventMarks
