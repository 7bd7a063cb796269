#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Excel keeps a date as a number of days from its epoch, a time of day as the fraction.
namespace ExcelDays {

// 1899-12-30, so that day 60 is the 1900-02-29 Excel believes in.
inline const QDate k1900Epoch{1899, 12, 30};
// A workbook made on an old Mac counts from here.
inline const QDate k1904Epoch{1904, 1, 1};

// The date (yyyy-MM-dd) the number `days` names; nothing for text that is no number, or a day
// before 1900-03-01 (where Excel's count and the calendar part, and no wedding was) or after
// 9999-12-31.
std::optional<QString> Date(const QString& days, const QDate& epoch);

} // namespace ExcelDays
