#pragma once

#include "events/core/EventWindow.h"

#include <QSet>
#include <QString>

#include <vector>

class DbConnection;

// One event of the window with the record it belongs to.
struct UpcomingEvent {
    Occurrence occurrence;
    QString name;  // "佳期", "3周年", "选片"
    qint64 id = 0; // the record's 编号
    QString groom;
    QString bride;
    QString phone;
    QString address;
};

// The couple's names as the lists show them ("李明、王芳"); an empty name ("-") is left out.
QString CoupleText(const UpcomingEvent& event);

// The events of every customer record in a window, read in one pass over the date columns of
// 列表; only the records with an event have their names and phone turned into texts.
class UpcomingEvents {
  public:
    // The columns the pass reads, in this order.
    static const QStringList& Columns();

    // The events by day, then by kind, then by record; false with LastError() when the records
    // cannot be read. `lunarIds`: the records whose birthday is kept by the lunar calendar.
    bool Read(DbConnection& connection, const EventWindow& window, const QSet<qint64>& lunarIds);

    const std::vector<UpcomingEvent>& Events() const { return m_events; }
    const QString& LastError() const { return m_error; }

  private:
    std::vector<UpcomingEvent> m_events;
    QString m_error;
};
