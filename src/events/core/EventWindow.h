#pragma once

#include "db/file/StoredDate.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <string_view>
#include <vector>

// A reminder a set number of days after the shoot ("选片" after 14 days).
struct FollowUpRule {
    QString name;
    int days = 0;
    bool operator==(const FollowUpRule&) const = default;
};

// What a studio's day brings for one record.
enum class EventKind { Wedding, Shoot, Appointment, Birthday, LunarBirthday, Anniversary, FollowUp };

struct Occurrence {
    QDate date;
    EventKind kind;
    int detail = 0; // an anniversary's years; a follow-up's rule (its index)
    bool operator==(const Occurrence&) const = default;
};

// The stored date texts of one record that its events come from (UTF-8, as the engine gives them).
struct RecordDates {
    std::string_view wedding = {};
    std::string_view shoot = {};
    std::string_view birthday = {};
    std::string_view appointment = {};
    bool lunarBirthday = false;
};

// The days from `today` on (`days` of them) and which events of a record fall on them. The solar
// and lunar day of each day in the window is worked out once, so a record costs a few look-ups.
class EventWindow {
  public:
    EventWindow(QDate today, int days, std::vector<FollowUpRule> followUps);

    // Appends the record's events in the window, in no particular order. A date with an unknown
    // ("00") or impossible part yields none.
    void Find(const RecordDates& record, std::vector<Occurrence>& events) const;

    QDate First() const { return m_first; }
    QDate Last() const { return m_last; }
    const std::vector<FollowUpRule>& FollowUps() const { return m_followUps; }

    // The years a wedding anniversary is kept: 1, 2, 3, 5, 10 and every five after.
    static bool KeptAnniversary(int years);
    // What the list calls the event: "佳期", "生日", "3周年", "选片".
    QString Name(const Occurrence& event) const;

  private:
    struct WindowDay {
        QDate date;
        int year;
    };

    void FindOnDate(const StoredDate::Date& date, EventKind kind, std::vector<Occurrence>& events) const;
    void FindYearly(std::string_view birthday, bool lunar, std::vector<Occurrence>& events) const;
    void FindAnniversary(const StoredDate::Date& wedding, std::vector<Occurrence>& events) const;
    void FindFollowUps(const StoredDate::Date& shoot, std::vector<Occurrence>& events) const;

    QDate m_first;
    QDate m_last;
    int m_firstKey; // the days as numbers that sort as they do (20260501)
    int m_lastKey;
    std::vector<FollowUpRule> m_followUps;
    std::vector<std::pair<int, int>> m_followUpShoots; // per rule: the first and last shoot due in the window
    QHash<int, WindowDay> m_solarDays;                 // month * 100 + day -> the day in the window
    QHash<int, QDate> m_lunarDays; // lunar month * 100 + day (of a month not a leap one) -> the day
};
