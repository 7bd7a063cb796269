/*
 * Decides whether a parsed SELECT reads whole rows of one table. It walks the expression tree of
 * every selected column, looking for an aggregate call.
 */
#include "db/core/Statement.h"

#include <algorithm>

namespace Sql {
namespace {

// Whether the value folds many rows into one (count(*), max(编号), ...).
bool Aggregates(const Expression& value) {
    // Matched only against Call nodes, by function name and ignoring case, so a column named count
    // is not an aggregate.
    static const QStringList kAggregates = {"count", "sum",   "min",          "max",
                                            "avg",   "total", "group_concat", "string_agg"};
    if (value.kind == Expression::Kind::Call && kAggregates.contains(value.text, Qt::CaseInsensitive))
        return true;
    // Recurses into arguments, so round(max(x)) counts. A bracketed subquery is held in query
    // rather than arguments, so aggregates inside it are not seen.
    return std::any_of(value.arguments.begin(), value.arguments.end(), Aggregates);
}

} // namespace

bool Statement::ReadsTableRows() const {
    return kind == Kind::Select && !table.IsEmpty() && schema.IsEmpty() && !distinct && groupBy.empty() &&
           std::none_of(columns.begin(), columns.end(),
                        [](const SelectColumn& column) { return Aggregates(column.value); });
}

} // namespace Sql
