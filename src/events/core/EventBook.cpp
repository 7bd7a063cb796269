/*
 * Serves the events list through a reading connection of its own and reports errors through one
 * string. Read opens that connection lazily through Connect and loads the lunar birthday ids,
 * follow-up rules and done marks. It then lets UpcomingEvents find the window's events and pairs
 * each event with its done mark. Writes go through the program's CAccessDb. Every failure passes
 * through Fail, which records the message and drops the reader so the next Connect opens a fresh
 * one.
 */
#include "events/core/EventBook.h"

#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"

EventBook::EventBook(CAccessDb& db) : m_db(db) {}

EventBook::~EventBook() = default;

bool EventBook::Read(QDate today, int days, std::vector<ListedEvent>& events) {
    events.clear();
    m_error.clear();
    if (!Connect())
        return false;
    QSet<qint64> lunarIds;
    std::vector<FollowUpRule> rules;
    QHash<QString, DoneMark> marks;
    // Done marks are read from today on, the same first day as the window.
    if (!EventMarks::ReadLunarIds(*m_reader, lunarIds) || !EventMarks::ReadFollowUps(*m_reader, rules) ||
        !EventMarks::ReadDone(*m_reader, today, marks))
        return Fail(m_reader->LastError());
    UpcomingEvents upcoming;
    if (!upcoming.Read(*m_reader, EventWindow(today, days, std::move(rules)), lunarIds))
        return Fail(upcoming.LastError());
    events.reserve(upcoming.Events().size());
    for (const UpcomingEvent& event : upcoming.Events()) {
        // Most events are not done: their key is not even made.
        const auto mark =
            marks.isEmpty()
                ? marks.cend()
                : marks.constFind(EventMarks::MarkKey(event.id, event.name, event.occurrence.date));
        events.push_back({event, mark == marks.cend() ? std::nullopt : std::optional<DoneMark>(*mark)});
    }
    return true;
}

bool EventBook::MarkDone(const UpcomingEvent& event, const DoneMark& mark) {
    // The || Fail form records the reason and still returns false on failure. A successful write
    // leaves the reading connection as it is.
    return EventMarks::WriteDone(m_db, event, mark) || Fail(m_db.LastError().reason);
}

bool EventBook::ClearDone(const UpcomingEvent& event) {
    return EventMarks::ClearDone(m_db, event) || Fail(m_db.LastError().reason);
}

void EventBook::Reconnect() {
    // Dropping the reader is enough, because Connect opens a new one at the next Read.
    m_reader.reset();
}

bool EventBook::Connect() {
    if (m_reader)
        return true;
    if (!EnsureConnection(m_db))
        return Fail(m_db.LastError().reason);
    // m_error is handed to OpenDataSource for its reason. When the reader comes back null, Connect
    // tries again at the next read.
    m_reader = OpenDataSource(m_db.Source(), &m_error);
    return m_reader != nullptr;
}

// A failed engine may have lost its connection: the next read opens a new one.
bool EventBook::Fail(const QString& error) {
    m_error = error;
    m_reader.reset();
    return false;
}
