#pragma once

#include "events/core/UpcomingEvents.h"

#include <QByteArray>
#include <QDateTime>

#include <vector>

// The iCalendar file (RFC 5545, written by libical) of the shoots, weddings and appointments
// among some events, for the photographers' phones: one all-day event each, named by the event
// and the couple. Phones and addresses go in only when asked for.
namespace CalendarFile {

inline constexpr int kDays = 90;

// `stamp`: when the file is made (each event's DTSTAMP).
QByteArray Write(const std::vector<UpcomingEvent>& events, bool withContacts, const QDateTime& stamp);

// Whether the file takes the event (shoots, weddings and appointments do).
bool Takes(const UpcomingEvent& event);

} // namespace CalendarFile
