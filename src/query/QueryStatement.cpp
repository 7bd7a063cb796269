#include "query/QueryStatement.h"

#include "common/widgets/LimitedTextValidator.h"

#include <algorithm>

namespace QueryRules {
namespace {

bool ComparesNumbers(Comparison comparison) {
    return comparison == Comparison::Equals || comparison == Comparison::AtLeast;
}

// Whether a number keyword is within the range of the stored whole numbers ("007" is 7).
bool FitsWholeNumber(const QString& keyword) {
    bool fits = false;
    keyword.toLongLong(&fits);
    return fits;
}

// The condition's part of a WHERE clause, its value appended to the parameters. A number column
// compared with a text parameter reads the text as a number ("007" is 7). A number beyond the
// whole numbers equals and reaches no stored one, so it matches nothing on either engine (a
// server would refuse it as out of range).
QString ConditionSql(const QueryCondition& condition, QStringList* params) {
    const QString& column = CustomerTable::ColumnName(condition.column);
    if (ComparesNumbers(condition.comparison) && !FitsWholeNumber(condition.value))
        return "false";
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

// Every list is in the order of the records' numbers, whatever order an engine keeps them in.
QString ByNumber() {
    return " ORDER BY " + CustomerTable::kIdColumn;
}

// The hundred highest numbers among the records `where` admits, read lowest first: the list puts
// each row read at its top, so it shows the newest record first. Both engines take the limit of
// a sub-select as LIMIT.
QString NewestHundred(const QString& where) {
    const QString& id = CustomerTable::kIdColumn;
    return SelectAll() + " WHERE " + id + " IN (SELECT " + id + " FROM " + CustomerTable::kTable + where +
           " ORDER BY " + id + " DESC LIMIT 100)" + ByNumber();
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
    statement.sql =
        SelectAll() + (clauses.isEmpty() ? QString() : " WHERE " + clauses.join(" AND ")) + ByNumber();
    return statement;
}

QueryStatement Recent() {
    return {NewestHundred({}), {}};
}

QString TodayText(const QDate& today) {
    return QString::number(today.month()) + '-' + QString::number(today.day());
}

QueryStatement OnMonthDay(CustomerTable::ListColumn column, const QString& todayText) {
    QueryStatement statement;
    const QString where =
        " WHERE " + ConditionSql({column, Comparison::EndsWith, todayText}, &statement.params);
    statement.sql = NewestHundred(where);
    return statement;
}

} // namespace QueryRules
