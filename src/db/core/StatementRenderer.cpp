/*
 * Turns a parsed Sql::Statement back into SQL text through a Writer made fresh for each Render
 * call, so parameter numbering restarts at 1 for every statement. The Writer picks the clause
 * layout by statement kind and recurses through Value for every expression, subqueries included,
 * all sharing one counter. Whatever differs between engines (quoting names, parameter markers,
 * booleans, LIKE, the locking suffix) it asks of the StatementRenderer it holds by reference.
 */
#include "db/core/StatementRenderer.h"

namespace {

using Sql::Expression;
using Kind = Expression::Kind;

// True only for the five operators listed here; comparisons, AND and OR are not among them, so
// Operand never puts their operands in parentheses.
bool Arithmetic(const Expression& value) {
    static const QStringList kOperators = {"+", "-", "*", "/", "||"};
    return value.kind == Kind::Binary && kOperators.contains(value.text);
}

} // namespace

// Writes one statement, numbering its parameters in the order they appear. Every part is
// written into a variable of its own before the next: the order in which the operands of one
// expression are evaluated is not fixed, the numbering of the parameters is.
class StatementRenderer::Writer {
  public:
    explicit Writer(const StatementRenderer& engine) : m_engine(engine) {}

    QString Statement(const Sql::Statement& statement, const QString& keyColumns) {
        switch (statement.kind) {
        case Sql::Statement::Kind::Select:
            return Select(statement, keyColumns);
        case Sql::Statement::Kind::Insert:
            return Insert(statement);
        case Sql::Statement::Kind::Update: {
            QStringList sets;
            for (const Sql::Assignment& assignment : statement.assignments)
                sets.append(m_engine.Name(assignment.column) + " = " + Value(assignment.value));
            QString sql = "UPDATE " + Table(statement) + " SET " + sets.join(", ");
            // Where is rendered only after the SET list is finished, so for SET a = ? WHERE b = ?
            // the markers get 1 and 2 in text order.
            return sql + Where(statement);
        }
        case Sql::Statement::Kind::Delete: {
            QString sql = "DELETE FROM " + Table(statement);
            return sql + Where(statement);
        }
        }
        // Reached only when kind holds a value outside the enum; the result is then empty text.
        return {};
    }

  private:
    // keyColumns is engine-written text and goes first, unquoted; the select list, WHERE, GROUP BY
    // and ORDER BY follow in clause order, which is also the order their parameters are numbered.
    QString Select(const Sql::Statement& statement, const QString& keyColumns) {
        QStringList columns;
        if (!keyColumns.isEmpty())
            columns.append(keyColumns);
        for (const Sql::SelectColumn& column : statement.columns) {
            QString text = Value(column.value);
            columns.append(column.alias.IsEmpty() ? text : text + " AS " + m_engine.Name(column.alias));
        }
        QString sql = QString("SELECT ") + (statement.distinct ? "DISTINCT " : "") + columns.join(", ");
        if (!statement.table.IsEmpty())
            sql += " FROM " + Table(statement);
        sql += Where(statement);
        if (!statement.groupBy.empty())
            sql += " GROUP BY " + Values(statement.groupBy);
        QStringList order;
        for (const Sql::Order& by : statement.order)
            order.append(Value(by.value) + (by.descending ? " DESC" : ""));
        if (!order.isEmpty())
            sql += " ORDER BY " + order.join(", ");
        // Only the presence of a limit is tested, so a limit of 0 still writes LIMIT 0.
        if (statement.limit)
            sql += " LIMIT " + QString::number(*statement.limit);
        // The engine's locking text is appended as it comes, so it carries its own leading space.
        return statement.forUpdate ? sql + m_engine.ForUpdate() : sql;
    }

    QString Insert(const Sql::Statement& statement) {
        QString sql = "INSERT INTO " + Table(statement);
        QStringList columns;
        for (const Sql::Name& column : statement.insertColumns)
            columns.append(m_engine.Name(column));
        if (!columns.isEmpty())
            sql += " (" + columns.join(", ") + ")";
        // No value rows gives the DEFAULT VALUES form; the column list, when present, is still
        // written before it.
        if (statement.rows.empty())
            return sql + " DEFAULT VALUES";
        QStringList rows;
        for (const std::vector<Expression>& row : statement.rows)
            rows.append("(" + Values(row) + ")");
        return sql + " VALUES " + rows.join(", ");
    }

    QString Table(const Sql::Statement& statement) const {
        const QString table = m_engine.Name(statement.table);
        // The table is qualified as schema.table only when a schema was given; each part is quoted
        // by the engine separately.
        return statement.schema.IsEmpty() ? table : m_engine.Name(statement.schema) + "." + table;
    }

    QString Where(const Sql::Statement& statement) {
        return statement.where ? " WHERE " + Value(*statement.where) : QString();
    }

    QString Values(const std::vector<Expression>& values) {
        QStringList texts;
        for (const Expression& value : values)
            texts.append(Value(value));
        return texts.join(", ");
    }

    // An operand of arithmetic in parentheses when it is other arithmetic: the engines rank the
    // operators differently (|| before + on one, after it on the other).
    QString Operand(const Expression& operand, const Expression& parent) {
        const QString text = Value(operand);
        // Parentheses are added only when both are arithmetic and the operators differ: a || b
        // whose left operand is a + b becomes (a + b) || c, while a + b + c stays bare.
        return Arithmetic(parent) && Arithmetic(operand) && operand.text != parent.text ? "(" + text + ")"
                                                                                        : text;
    }

    QString Value(const Expression& value) {
        // Only Like, Between, In and IsNull read negated here; a plain NOT reaches this function
        // as a Unary expression instead.
        const QString no = value.negated ? "NOT " : "";
        switch (value.kind) {
        case Kind::Column: {
            QStringList names;
            for (const Sql::Name& name : value.names)
                names.append(m_engine.Name(name));
            return names.join('.');
        }
        case Kind::Star:
            return "*";
        case Kind::Text:
            // Single quotes inside the text are doubled: it's becomes 'it''s'.
            return "'" + QString(value.text).replace('\'', "''") + "'";
        case Kind::Number:
            return value.text;
        case Kind::Boolean:
            // Only the text "true" gives true; any other text gives false.
            return m_engine.Boolean(value.text == "true");
        case Kind::Null:
            return "NULL";
        case Kind::Parameter:
            // Pre-increment, so the first marker gets number 1, matching Parameter's numbering
            // from 1.
            return m_engine.Parameter(++m_parameters);
        case Kind::Call:
            return value.text + "(" + Values(value.arguments) + ")";
        case Kind::Cast:
            // The target type is written verbatim from text; only the operand is rendered.
            return "CAST(" + Value(value.arguments[0]) + " AS " + value.text + ")";
        case Kind::Group:
            return "(" + Value(value.arguments[0]) + ")";
        case Kind::Query:
            // A subquery gets no key columns and keeps counting parameters with the outer
            // statement.
            return "(" + Select(*value.query, {}) + ")";
        case Kind::Unary: {
            const QString operand = Value(value.arguments[0]);
            // NOT is followed by a space; any other unary operator is attached directly, so minus
            // on x gives -x.
            return value.text == "NOT" ? "NOT " + operand : value.text + operand;
        }
        case Kind::Binary: {
            // The left operand is rendered into its own variable first so its parameters are
            // numbered before the right one's.
            const QString left = Operand(value.arguments[0], value);
            return left + " " + value.text + " " + Operand(value.arguments[1], value);
        }
        case Kind::Like: {
            const QString left = Value(value.arguments[0]);
            return m_engine.Like(left, Value(value.arguments[1]), value.negated);
        }
        case Kind::Between: {
            const QString tested = Value(value.arguments[0]);
            const QString lowest = Value(value.arguments[1]);
            return tested + " " + no + "BETWEEN " + lowest + " AND " + Value(value.arguments[2]);
        }
        case Kind::In: {
            const QString tested = Value(value.arguments[0]);
            // Arguments after the first are the IN list; when a subquery is present it is written
            // instead and the list is ignored.
            const std::vector<Expression> list(value.arguments.begin() + 1, value.arguments.end());
            return tested + " " + no + "IN (" + (value.query ? Select(*value.query, {}) : Values(list)) + ")";
        }
        case Kind::IsNull:
            return Value(value.arguments[0]) + " IS " + no + "NULL";
        }
        return {};
    }

    const StatementRenderer& m_engine;
    // Markers written so far; it grows only through Parameter expressions.
    int m_parameters = 0;
};

QString StatementRenderer::Render(const Sql::Statement& statement, const QString& keyColumns) const {
    return Writer(*this).Statement(statement, keyColumns);
}
