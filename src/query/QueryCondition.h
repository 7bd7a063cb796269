#pragma once

#include "db/core/CustomerTable.h"
#include "db/core/CustomerFields.h"

#include <QList>
#include <QString>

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

// The fifteen fields a keyword can be searched in, in list order.
const QList<QueryField>& All();
// The field of an item text; null for a text that is none of the fifteen.
const QueryField* Find(const QString& item);

} // namespace QueryFields
