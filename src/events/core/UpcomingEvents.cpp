/*
 * Reads every customer record's date columns in one SELECT and turns each record's events in an
 * EventWindow into UpcomingEvent entries. The engine pushes rows into EventSink, which parses the
 * id and asks the window for the occurrences. Only then does it copy names, phone and address into
 * texts. Read() clears the last result, collects through the sink and sorts by day, kind, detail
 * and id. A failed select leaves no events and keeps the connection's error.
 */
#include "events/core/UpcomingEvents.h"

#include "db/core/CustomerTable.h"
#include "db/core/DbConnection.h"

#include <algorithm>
#include <charconv>

namespace {

using namespace CustomerTable;

// Indexes into a row's fields. They hold only because Columns() lists the columns in this same
// order.
enum Field { ID, GROOM, BRIDE, PHONE, ADDRESS, WEDDING, SHOOT, BIRTHDAY, APPOINTMENT };

QString Text(std::string_view field) {
    return QString::fromUtf8(field.data(), qsizetype(field.size()));
}

// Finds each row's events as the engine hands the rows over.
class EventSink : public RowSink {
  public:
    EventSink(const EventWindow& window, const QSet<qint64>& lunarIds, std::vector<UpcomingEvent>& events)
        : m_window(window), m_lunarIds(lunarIds), m_events(events) {}

    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        qint64 id = 0;
        // An id that is not a number leaves id at 0.
        std::from_chars(fields[ID].data(), fields[ID].data() + fields[ID].size(), id);
        // m_found is reused for every row so its storage is kept; clearing it keeps one row's
        // events out of the next.
        m_found.clear();
        // The lunar set is searched only when it has entries, so with no lunar birthdays no hash
        // look-up is made.
        m_window.Find({fields[WEDDING], fields[SHOOT], fields[BIRTHDAY], fields[APPOINTMENT],
                       !m_lunarIds.isEmpty() && m_lunarIds.contains(id)},
                      m_found);
        for (const Occurrence& occurrence : m_found)
            m_events.push_back({occurrence, m_window.Name(occurrence), id, Text(fields[GROOM]),
                                Text(fields[BRIDE]), Text(fields[PHONE]), Text(fields[ADDRESS])});
    }

  private:
    const EventWindow& m_window;
    const QSet<qint64>& m_lunarIds;
    std::vector<UpcomingEvent>& m_events;
    std::vector<Occurrence> m_found;
};

bool Earlier(const UpcomingEvent& a, const UpcomingEvent& b) {
    return std::tie(a.occurrence.date, a.occurrence.kind, a.occurrence.detail, a.id) <
           std::tie(b.occurrence.date, b.occurrence.kind, b.occurrence.detail, b.id);
}

} // namespace

QString CoupleText(const UpcomingEvent& event) {
    QStringList names;
    for (const QString& name : {event.groom, event.bride})
        if (!name.isEmpty() && name != "-")
            names.append(name);
    return names.join("、");
}

const QStringList& UpcomingEvents::Columns() {
    static const QStringList columns = {
        ColumnName(COL_ID),    ColumnName(COL_GROOM),    ColumnName(COL_BRIDE),
        ColumnName(COL_PHONE), ColumnName(COL_ADDRESS),  ColumnName(COL_WEDDING),
        ColumnName(COL_SHOOT), ColumnName(COL_BIRTHDAY), ColumnName(COL_APPOINTMENT)};
    return columns;
}

bool UpcomingEvents::Read(DbConnection& connection, const EventWindow& window, const QSet<qint64>& lunarIds) {
    m_events.clear();
    m_error.clear();
    EventSink sink(window, lunarIds, m_events);
    if (!connection.Select("SELECT " + Columns().join(',') + " FROM " + kTable, {}, sink)) {
        m_error = connection.LastError();
        m_events.clear();
        return false;
    }
    std::sort(m_events.begin(), m_events.end(), Earlier);
    return true;
}
