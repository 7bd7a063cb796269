#pragma once

#include "db/core/CustomerTable.h"

#include <QList>
#include <QString>

// How a remembered condition compares its column with its value.
enum class Comparison {
    Equals,   // the column equals the value as a whole number
    AtLeast,  // the column is at least the value as a whole number
    Contains, // the column's text matches "%value%"; % and _ typed in the value stay wildcards
    EndsWith, // the column's date falls on the value's month and day ("1-1"), all read as numbers
};

// One condition of a query, as a search within its results builds on it.
struct QueryCondition {
    CustomerTable::ListColumn column = CustomerTable::COL_GROOM;
    Comparison comparison = Comparison::Contains;
    QString value;
    bool operator==(const QueryCondition&) const = default;
};

// One item of the query panel's field list: what the user sees, the column it searches and how.
struct QueryField {
    QString item;
    CustomerTable::ListColumn column;
    Comparison comparison;
};

namespace QueryFields {

// The fifteen fields a keyword can be searched in.
const QList<QueryField>& All();
// The field of an item text; null for a text that is none of the fifteen.
const QueryField* Find(const QString& item);

} // namespace QueryFields
