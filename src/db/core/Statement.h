#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A statement as a structure that each engine renders in its own SQL (SqliteRenderer,
// PgRenderer): no statement text is ever made by editing another one's text. Texts of the
// program's dialect become such a structure through StatementParser.
namespace Sql {

// A table or column name. A bare name keeps the engine's own reading of it (a server folds its
// Latin letters to lower case); an exact one (written in brackets or quotes) is the name as it
// stands.
struct Name {
    QString text;
    bool exact = false;
    bool IsEmpty() const { return text.isEmpty(); }
};

struct Statement;

// A value or condition, as a tree.
struct Expression {
    enum class Kind {
        Column,    // names: [table,] column
        Star,      // * in a column list or count(*)
        Text,      // text: the literal's value
        Number,    // text: the digits as written
        Boolean,   // text: "true" or "false"
        Null,      //
        Parameter, // ?: the next of the statement's values
        Call,      // text: the function; arguments
        Cast,      // text: the type; arguments: the value
        Group,     // (arguments[0]) as written
        Query,     // (query)
        Unary,     // text: "-" or "NOT"; arguments: the operand
        Binary,    // text: the operator (AND, OR, =, <>, <, <=, >, >=, +, -, *, /, ||); two arguments
        Like,      // arguments: value, pattern; negated: NOT LIKE
        Between,   // arguments: value, lowest, highest
        In,        // arguments: value, then the list; or query
        IsNull,    // arguments: value; negated: IS NOT NULL
    };
    Kind kind = Kind::Null;
    QString text;
    std::vector<Name> names;
    std::vector<Expression> arguments;
    std::shared_ptr<const Statement> query;
    bool negated = false;
};

struct SelectColumn {
    Expression value;
    Name alias; // empty when the column has none
};

struct Order {
    Expression value;
    bool descending = false;
};

struct Assignment {
    Name column;
    Expression value;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete };
    Kind kind = Kind::Select;
    Name schema; // empty for the connection's own tables
    Name table;  // empty for a SELECT of values alone
    // SELECT
    bool distinct = false;
    std::vector<SelectColumn> columns;
    std::vector<Expression> groupBy;
    std::vector<Order> order;
    std::optional<long long> limit;
    bool forUpdate = false;
    // INSERT: the columns (none: all, in the table's order) and the rows (none: DEFAULT VALUES)
    std::vector<Name> insertColumns;
    std::vector<std::vector<Expression>> rows;
    // UPDATE
    std::vector<Assignment> assignments;
    // SELECT, UPDATE, DELETE
    std::optional<Expression> where;
    // The values of the parameters, in the order they appear.
    QStringList values;

    // Whether each row read comes from one row of the table, so that it can be written back by
    // its key: one table of the connection's own, no DISTINCT, no grouping and no aggregate.
    bool ReadsTableRows() const;
};

} // namespace Sql
