#pragma once

#include "query/QueryCondition.h"

#include <QDate>
#include <QStringList>

#include <optional>

// A statement of the connection's dialect with the values for its parameters, in order.
struct QueryStatement {
    QString sql;
    QStringList params;
};

// The days a record's shoot date (拍摄时间) must fall between, both included.
struct ShootDateRange {
    QDate from;
    QDate to;
};

// The query panel's rules without its window: which keywords are accepted, how a query changes
// the remembered conditions, and the statements it runs. Column names come only from the
// fifteen fields; every value is a parameter.
namespace QueryRules {

// True when every character is an ASCII digit (an empty text too).
bool IsAllDigits(const QString& text);

// The keyword as `field` searches for it: in a field of whole numbers, full-width digits (as a
// Chinese input method types them) are the ASCII digits the editor stores for them.
QString FieldKeyword(const QueryField& field, const QString& typed);

// False when the field compares whole numbers and the keyword is not empty and not all digits.
bool KeywordAccepted(const QueryField& field, const QString& keyword);

// The conditions after a query with `keyword` in `field`: a keyword adds its condition to the
// previous ones within the results and replaces them otherwise; an empty keyword keeps them
// within the results and clears them otherwise.
QList<QueryCondition> NextConditions(const QList<QueryCondition>& previous, const QueryField& field,
                                     const QString& keyword, bool withinResults);

// Every record that meets all the conditions and, when a range is given, was shot in it.
QueryStatement Search(const QList<QueryCondition>& conditions, const std::optional<ShootDateRange>& range);

// The hundred highest record numbers, read in ascending order (the list shows the highest first).
QueryStatement Recent();

// Today's month and day as "M-D" without leading zeros (15 March gives "3-15").
QString TodayText(const QDate& today);

// As Recent, among the records whose date in `column` falls on today's month and day.
QueryStatement OnMonthDay(CustomerTable::ListColumn column, const QString& todayText);

} // namespace QueryRules
