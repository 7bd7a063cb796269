#include "query/QueryStatement.h"

#include "common/LimitedTextValidator.h"

#include <algorithm>

namespace QueryRules {
namespace {

bool ComparesNumbers(Comparison comparison) {
    return comparison == Comparison::Equals || comparison == Comparison::AtLeast;
}

// The condition's part of a WHERE clause, its value appended to the parameters. A number column
// compared with a text parameter reads the text as a number ("007" is 7); a run of digits too
// long for a whole number reads as a larger real number than any stored value, so it matches
// nothing rather than wrapping around.
QString ConditionSql(const QueryCondition& condition, QStringList* params) {
    const QString& column = CustomerTable::ColumnName(condition.column);
    switch (condition.comparison) {
    case Comparison::Equals:
        params->append(condition.value);
        return column + " = ?";
    case Comparison::AtLeast:
        params->append(condition.value);
        return column + " >= ?";
    case Comparison::Contains:
        params->append('%' + condition.value + '%');
        return column + " LIKE ?";
    case Comparison::EndsWith:
        params->append(condition.value);
        return "monthday(" + column + ") = monthday(?)";
    }
    return {};
}

QString SelectAll() {
    return "SELECT * FROM " + CustomerTable::kTable;
}

QString FirstHundred(const QString& where) {
    return "SELECT TOP 100 * FROM " + CustomerTable::kTable + where + " ORDER BY " + CustomerTable::kIdColumn;
}

} // namespace

bool IsAllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QString FieldKeyword(const QueryField& field, const QString& typed) {
    return ComparesNumbers(field.comparison) ? AsciiDigits(typed) : typed;
}

bool KeywordAccepted(const QueryField& field, const QString& keyword) {
    return !ComparesNumbers(field.comparison) || keyword.isEmpty() || IsAllDigits(keyword);
}

QList<QueryCondition> NextConditions(const QList<QueryCondition>& previous, const QueryField& field,
                                     const QString& keyword, bool withinResults) {
    if (keyword.isEmpty())
        return withinResults ? previous : QList<QueryCondition>();
    const QueryCondition added{field.column, field.comparison, keyword};
    return withinResults ? previous + QList<QueryCondition>{added} : QList<QueryCondition>{added};
}

QueryStatement Search(const QList<QueryCondition>& conditions, const std::optional<ShootDateRange>& range) {
    QueryStatement statement;
    QStringList clauses;
    for (const QueryCondition& condition : conditions)
        clauses.append(ConditionSql(condition, &statement.params));
    if (range) {
        const QString shoot = CustomerTable::ColumnName(CustomerTable::COL_SHOOT);
        clauses.append("cdate(" + shoot + ") BETWEEN cdate(?) AND cdate(?)");
        statement.params << range->from.toString("yyyy-MM-dd") << range->to.toString("yyyy-MM-dd");
    }
    statement.sql = SelectAll() + (clauses.isEmpty() ? QString() : " WHERE " + clauses.join(" AND "));
    return statement;
}

QueryStatement Recent() {
    return {FirstHundred({}), {}};
}

QString TodayText(const QDate& today) {
    return QString::number(today.month()) + '-' + QString::number(today.day());
}

QueryStatement OnMonthDay(CustomerTable::ListColumn column, const QString& todayText) {
    QueryStatement statement;
    const QString where =
        " WHERE " + ConditionSql({column, Comparison::EndsWith, todayText}, &statement.params);
    statement.sql = FirstHundred(where);
    return statement;
}

} // namespace QueryRules
