#pragma once

#include "events/core/EventMarks.h"
#include "events/core/UpcomingEvents.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class CAccessDb;
class DbConnection;

// An event of the window with its done mark, if it has one.
struct ListedEvent {
    UpcomingEvent event;
    std::optional<DoneMark> done;
};

// The studio's coming events as the events tab lists them: the records' events of the days from
// `today` on with their done marks. It reads on a connection of its own (so the editor's current
// row stays as it is) and writes through the program's connection.
class EventBook {
  public:
    explicit EventBook(CAccessDb& db);
    ~EventBook();

    // The events by day, then kind, then record; false with LastError() when the data cannot be
    // read, and `events` is then empty.
    bool Read(QDate today, int days, std::vector<ListedEvent>& events);

    bool MarkDone(const UpcomingEvent& event, const DoneMark& mark);
    bool ClearDone(const UpcomingEvent& event);

    const QString& LastError() const { return m_error; }
    // The reading connection is opened afresh at the next read (the program's connection was
    // opened on other data, or the engine failed).
    void Reconnect();

  private:
    bool Connect();
    bool Fail(const QString& error);

    CAccessDb& m_db;
    std::unique_ptr<DbConnection> m_reader;
    QString m_error;
};
