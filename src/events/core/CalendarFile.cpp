/*
 * Builds iCalendar text with libical from a list of events, keeping only weddings, shoots and
 * appointments. Write makes a VCALENDAR owned by a unique_ptr and adds an all-day VEVENT for each
 * event it takes, built by EventComponent. It then serialises the whole calendar into a
 * QByteArray. Every event carries the same DTSTAMP: the given time, converted to UTC.
 */
#include "events/core/CalendarFile.h"

#include <libical/ical.h>

#include <memory>

namespace {

struct ComponentFree {
    // icalcomponent_free also frees the components added to a calendar, so only the calendar needs
    // this owner.
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype DateOf(QDate date) {
    // A null date has its date-only flag set, so DTSTART and DTEND are written as DATE values
    // without a time, which makes the event all-day.
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
}

QString Contacts(const UpcomingEvent& event) {
    QStringList lines;
    // Phone and address each go on their own line. Empty ones and the placeholder "-" are left
    // out, so an event with neither gives an empty text.
    for (const QString& text : {event.phone, event.address})
        if (!text.isEmpty() && text != "-")
            lines.append(text);
    return lines.join('\n');
}

icalcomponent* EventComponent(const UpcomingEvent& event, bool withContacts, const icaltimetype& stamp) {
    icalcomponent* component = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    const QDate day = event.occurrence.date;
    // The UID joins the record id, the kind's number and the day. Record 123 with kind 1 on
    // 20260501 gives "123-1-20260501" before the fixed domain part, so re-exporting the same event
    // gives the same UID.
    const QByteArray uid = QString("%1-%2-%3@lumestra")
                               .arg(event.id)
                               .arg(int(event.occurrence.kind))
                               .arg(day.toString("yyyyMMdd"))
                               .toUtf8();
    icalcomponent_add_property(component, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(component, icalproperty_new_dtstart(DateOf(day)));
    // DTEND is exclusive in iCalendar, so a one-day event ends on the following day.
    icalcomponent_add_property(component, icalproperty_new_dtend(DateOf(day.addDays(1))));
    const QString couple = CoupleText(event);
    const QByteArray summary = (couple.isEmpty() ? event.name : event.name + "：" + couple).toUtf8();
    icalcomponent_add_property(component, icalproperty_new_summary(summary.constData()));
    // The contacts text is always built, but it becomes the DESCRIPTION only when withContacts is
    // set and the text is not empty.
    if (const QByteArray contacts = Contacts(event).toUtf8(); withContacts && !contacts.isEmpty())
        icalcomponent_add_property(component, icalproperty_new_description(contacts.constData()));
    // TRANSPARENT stops the event from marking the day as busy in the calendar.
    icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return component;
}

} // namespace

namespace CalendarFile {

bool Takes(const UpcomingEvent& event) {
    const EventKind kind = event.occurrence.kind;
    return kind == EventKind::Wedding || kind == EventKind::Shoot || kind == EventKind::Appointment;
}

QByteArray Write(const std::vector<UpcomingEvent>& events, bool withContacts, const QDateTime& stamp) {
    const Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Lumestra//Lumestra 1.0//ZH"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype utcStamp =
        icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    for (const UpcomingEvent& event : events)
        if (Takes(event))
            icalcomponent_add_component(calendar.get(), EventComponent(event, withContacts, utcStamp));
    // The _r variant returns a buffer the caller owns. QByteArray copies it, so it can be released
    // with free straight after.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray file(text);
    free(text);
    return file;
}

} // namespace CalendarFile
