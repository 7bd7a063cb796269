/*
 * Checks CalendarFile::Write, which turns upcoming events into an iCalendar file, by parsing the
 * result back with libical. ReadBack checks the calendar against libical's restrictions and
 * reduces each VEVENT to a line holding its start day, summary and any description. The tests
 * compare those lines to see which kinds of event are written and whether phone and address
 * appear, and they check every event's UID and DTSTAMP.
 */
#include "events/core/CalendarFile.h"

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <QSet>
#include <QStringList>

namespace {

// Every event has the same couple, phone and address; the id is 7 unless given.
UpcomingEvent Event(EventKind kind, const QString& name, QDate date, qint64 id = 7) {
    return {{date, kind}, name, id, "李明", "王芳", "138 1234-5678", "广州市天河区一号"};
}

// One event per kind; only the shoot, wedding and appointment are expected in the file, so the
// birthday, anniversary and follow-up are left out.
const std::vector<UpcomingEvent> kEvents = {
    Event(EventKind::Shoot, "拍摄", QDate(2026, 5, 1)),
    Event(EventKind::Birthday, "生日", QDate(2026, 5, 2)),
    Event(EventKind::Wedding, "佳期", QDate(2026, 5, 3)),
    Event(EventKind::Anniversary, "1周年", QDate(2026, 5, 3)),
    Event(EventKind::FollowUp, "选片", QDate(2026, 5, 4)),
    Event(EventKind::Appointment, "预约", QDate(2026, 7, 29), 8),
};

// A fixed stamp makes each DTSTAMP comparable with an exact value.
const QDateTime kStamp(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);

// The file as libical reads it back: "day summary [description]" of each event.
QStringList ReadBack(const QByteArray& file) {
    // A null result means the text did not parse; otherwise the caller owns the component and
    // frees it before returning.
    icalcomponent* calendar = icalparser_parse_string(file.constData());
    EXPECT_NE(calendar, nullptr);
    if (!calendar)
        return {};
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    // What RFC 5545 asks of each component and property (no error properties added).
    EXPECT_EQ(icalrestriction_check(calendar), 1);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    QStringList events;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        EXPECT_TRUE(start.is_date);
        // Each event must span one whole day: the start date plus 86400 seconds must equal DTEND's
        // date, so an event starting on 2026-05-03 ends on 2026-05-04.
        EXPECT_EQ(icaltime_compare_date_only(icaltime_add(start, icaldurationtype_from_int(86400)), end), 0);
        QString line = QString::asprintf("%04d-%02d-%02d ", start.year, start.month, start.day) +
                       QString::fromUtf8(icalcomponent_get_summary(event));
        // A description is present only when contacts were asked for; without one the line has no
        // brackets.
        if (const char* description = icalcomponent_get_description(event))
            line += " [" + QString::fromUtf8(description) + "]";
        events << line;
    }
    icalcomponent_free(calendar);
    return events;
}

TEST(CalendarFile, HoldsShootsWeddingsAndAppointmentsWithoutContacts) {
    const QByteArray file = CalendarFile::Write(kEvents, false, kStamp);
    EXPECT_EQ(ReadBack(file), (QStringList{"2026-05-01 拍摄：李明、王芳", "2026-05-03 佳期：李明、王芳",
                                           "2026-07-29 预约：李明、王芳"}));
    // "1234" is part of the phone and "天河区" part of the address, so neither may appear anywhere in
    // a file written without contacts.
    EXPECT_FALSE(file.contains("1234")) << file.constData();
    EXPECT_FALSE(file.contains("天河区"));
}

TEST(CalendarFile, HoldsPhoneAndAddressWhenAskedFor) {
    EXPECT_EQ(ReadBack(CalendarFile::Write(kEvents, true, kStamp)),
              (QStringList{"2026-05-01 拍摄：李明、王芳 [138 1234-5678\n广州市天河区一号]",
                           "2026-05-03 佳期：李明、王芳 [138 1234-5678\n广州市天河区一号]",
                           "2026-07-29 预约：李明、王芳 [138 1234-5678\n广州市天河区一号]"}));
}

TEST(CalendarFile, EachEventHasAnIdentityOfItsOwnAndTheStamp) {
    const QByteArray file = CalendarFile::Write(kEvents, false, kStamp);
    icalcomponent* calendar = icalparser_parse_string(file.constData());
    ASSERT_NE(calendar, nullptr);
    QStringList uids;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        uids << icalcomponent_get_uid(event);
        const icaltimetype stamp = icalcomponent_get_dtstamp(event);
        // DTSTAMP read as UTC seconds since the epoch must come back as exactly kStamp.
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(
                      icaltime_as_timet_with_zone(stamp, icaltimezone_get_utc_timezone()), Qt::UTC),
                  kStamp);
    }
    icalcomponent_free(calendar);
    EXPECT_EQ(uids.size(), 3);
    // The shoot and the wedding both belong to record 7, yet all three UIDs must differ.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 3);
    EXPECT_TRUE(file.contains("VERSION:2.0"));
    EXPECT_TRUE(file.contains("PRODID:"));
}

} // namespace
