/*
 * Reads and writes the side tables kept beside the customer records: lunar birthday ids, done
 * marks of events, and follow-up rules. Reads go through a DbConnection's Select into a RowSink.
 * TextRows keeps every field as text, while IdRows parses only the first field into a set of
 * numbers. Writes go through CAccessDb::Execute, and each one deletes the matching rows before it
 * inserts. ReadDone and EventBook build the same MarkKey from record id, event name and day, so
 * both find the same mark.
 */
#include "events/core/EventMarks.h"

#include "db/AccessDb.h"
#include "db/core/DbConnection.h"
#include "db/core/SideTables.h"

#include <charconv>

namespace {

using namespace SideTables;

// The rows of a small query as texts.
class TextRows : public RowSink {
  public:
    void Columns(const QStringList&) override {}
    // Each field is converted from UTF-8 into a QString kept in rows, so the rows stay usable
    // after Select returns.
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        QStringList row;
        for (std::string_view field : fields)
            row.append(QString::fromUtf8(field.data(), qsizetype(field.size())));
        rows.append(row);
    }
    QList<QStringList> rows;
};

// The numbers of the rows' first field, read straight from its text (there may be many).
class IdRows : public RowSink {
  public:
    explicit IdRows(QSet<qint64>& ids) : m_ids(ids) {}
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        qint64 id = 0;
        // from_chars parses the digits straight from the view without building a QString. A field
        // that is not a number leaves id at 0.
        std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), id);
        m_ids.insert(id);
    }

  private:
    QSet<qint64>& m_ids;
};

QString Day(QDate date) {
    return date.toString(Qt::ISODate);
}

bool ClearLunar(CAccessDb& db, qint64 id) {
    return db.Execute("DELETE FROM " + kLunarBirthdays + " WHERE " + kLunarId + " = ?",
                      {QString::number(id)}) == 1;
}

} // namespace

namespace EventMarks {

QString MarkKey(qint64 id, const QString& name, QDate date) {
    // Newlines separate the three parts, and the day is in ISO form: record 12, "选片" on 20260501
    // gives "12\n选片\n2026-05-01".
    return QString::number(id) + '\n' + name + '\n' + Day(date);
}

bool ReadLunarIds(DbConnection& connection, QSet<qint64>& ids) {
    ids.clear();
    IdRows rows(ids);
    return connection.Select("SELECT " + kLunarId + " FROM " + kLunarBirthdays, {}, rows);
}

bool ReadLunar(DbConnection& connection, qint64 id, bool& lunar) {
    TextRows rows;
    if (!connection.Select("SELECT " + kLunarId + " FROM " + kLunarBirthdays + " WHERE " + kLunarId + " = ?",
                           {QString::number(id)}, rows))
        return false;
    // Any row for the id means the birthday is lunar; no row means solar.
    lunar = !rows.rows.isEmpty();
    return true;
}

bool WriteLunar(CAccessDb& db, qint64 id, bool lunar) {
    // The id's row is deleted first and inserted again only when lunar is true. A failed delete
    // returns false before anything is inserted.
    if (!ClearLunar(db, id))
        return false;
    return !lunar || db.Execute("INSERT INTO " + kLunarBirthdays + " (" + kLunarId + ") VALUES (?)",
                                {QString::number(id)}) == 1;
}

bool ReadDone(DbConnection& connection, QDate first, QHash<QString, DoneMark>& marks) {
    TextRows rows;
    // The first day is passed in ISO form, whose text order is the same as date order.
    if (!connection.Select("SELECT " +
                               QStringList{kDoneId, kDoneEvent, kDoneDay, kDoneUser, kDoneAt}.join(',') +
                               " FROM " + kDoneEvents + " WHERE " + kDoneDay + " >= ?",
                           {Day(first)}, rows))
        return false;
    marks.clear();
    // A later row with the same key replaces the earlier one in the hash.
    for (const QStringList& row : rows.rows)
        marks.insert(MarkKey(row[0].toLongLong(), row[1], QDate::fromString(row[2], Qt::ISODate)),
                     {row[3], QDateTime::fromString(row[4], SideTables::kTimeFormat)});
    return true;
}

bool WriteDone(CAccessDb& db, const UpcomingEvent& event, const DoneMark& mark) {
    // The old mark is deleted first, so marking again replaces who and when. A failed delete fails
    // the write without inserting.
    return ClearDone(db, event) &&
           db.Execute("INSERT INTO " + kDoneEvents + " (" +
                          QStringList{kDoneId, kDoneEvent, kDoneDay, kDoneUser, kDoneAt}.join(',') +
                          ") VALUES (?, ?, ?, ?, ?)",
                      {QString::number(event.id), event.name, Day(event.occurrence.date), mark.user,
                       mark.at.toString(SideTables::kTimeFormat)}) == 1;
}

bool ClearDone(CAccessDb& db, const UpcomingEvent& event) {
    return db.Execute("DELETE FROM " + kDoneEvents + " WHERE " + kDoneId + " = ? AND " + kDoneEvent +
                          " = ? AND " + kDoneDay + " = ?",
                      {QString::number(event.id), event.name, Day(event.occurrence.date)}) == 1;
}

std::vector<FollowUpRule> DefaultFollowUps() {
    return {{"选片", 14}, {"取件", 45}};
}

bool ReadFollowUps(DbConnection& connection, std::vector<FollowUpRule>& rules) {
    TextRows rows;
    if (!connection.Select("SELECT " + kFollowUpName + ',' + kFollowUpDays + " FROM " + kFollowUps +
                               " ORDER BY " + kFollowUpDays + ',' + kFollowUpName,
                           {}, rows))
        return false;
    rules.clear();
    for (const QStringList& row : rows.rows)
        rules.push_back({row[0], row[1].toInt()});
    // An empty table means the studio has set no rules, so the defaults apply. A successful read
    // therefore never returns an empty list.
    if (rules.empty())
        rules = DefaultFollowUps();
    return true;
}

bool WriteFollowUps(CAccessDb& db, const std::vector<FollowUpRule>& rules) {
    // All rules are replaced: the table is emptied and then each rule is inserted in order. The
    // first insert that fails stops the rest, and the rules before it stay written.
    if (db.Execute("DELETE FROM " + kFollowUps) != 1)
        return false;
    for (const FollowUpRule& rule : rules)
        if (db.Execute("INSERT INTO " + kFollowUps + " (" + kFollowUpName + ',' + kFollowUpDays +
                           ") VALUES (?, ?)",
                       {rule.name, QString::number(rule.days)}) != 1)
            return false;
    return true;
}

} // namespace EventMarks
