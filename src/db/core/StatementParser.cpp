/*
 * Turns one statement text of the program's dialect into a Sql::Statement. Tokens splits the text
 * into words, names, literals and symbols, and Reader descends through them by precedence: OR,
 * AND, NOT, comparisons, then + - ||, then * /, then unary minus, then primaries. Every refusal is
 * thrown as a Refusal that carries the offset in the text where it arose. Only Parse catches it,
 * and Parse turns it into a message that quotes that place. Parse also checks that the number of ?
 * read equals the number of values given.
 */
#include "db/core/StatementParser.h"

#include <QRegularExpression>

namespace StatementParser {
namespace {

using Sql::Expression;
using Sql::Statement;
using Kind = Expression::Kind;

// A piece of the text with its offset `at`, which is used to point at the place of a refusal; a
// Name token holds a quoted name without its quotes, and a Text token holds the literal's value
// with doubled quotes undone.
struct Token {
    enum class Type { Word, Name, Text, Number, Parameter, Symbol, End };
    Type type = Type::End;
    QString text;
    qsizetype at = 0;
};

// Why a statement is refused, thrown from deep within the reading and caught once in Parse.
struct Refusal {
    QString reason;
    // An offset into the text; the text's size stands for its end.
    qsizetype at;
};

// Words that are the dialect's own and never a bare name.
bool Reserved(const QString& word) {
    // Checked ignoring case. A reserved word can still be used as a name when it is written in
    // quotes or brackets, since Name accepts those as exact.
    static const QStringList kWords = {
        "SELECT", "DISTINCT", "TOP",     "FROM",    "WHERE",  "ORDER",     "BY",     "LIMIT", "FOR",
        "INSERT", "INTO",     "VALUES",  "DEFAULT", "UPDATE", "SET",       "DELETE", "AND",   "OR",
        "NOT",    "LIKE",     "BETWEEN", "IN",      "IS",     "NULL",      "TRUE",   "FALSE", "CAST",
        "AS",     "ASC",      "DESC",    "UNION",   "JOIN",   "GROUP",     "HAVING", "WITH",  "RETURNING",
        "OFFSET", "ESCAPE",   "ON",      "EXISTS",  "CASE",   "INTERSECT", "EXCEPT"};
    return kWords.contains(word, Qt::CaseInsensitive);
}

// Reads a quoted stretch starting at `at` (on its opening quote); a doubled closing quote stands
// for itself, unless `close` cannot be doubled.
QString Quoted(const QString& text, qsizetype* at, QChar close, bool doubles) {
    QString value;
    // Starts after the opening quote, and i skips the second of a doubled pair so that it is not
    // read as the close. Example: 'it''s' yields it's and leaves *at just after the last quote.
    for (qsizetype i = *at + 1; i < text.size(); ++i) {
        if (text[i] != close) {
            value += text[i];
        } else if (doubles && i + 1 < text.size() && text[i + 1] == close) {
            value += close;
            ++i;
        } else {
            *at = i + 1;
            return value;
        }
    }
    // Running off the end leaves *at on the opening quote, so the message points to where the
    // unclosed stretch began.
    throw Refusal{"a quote is not closed", *at};
}

std::vector<Token> Tokens(const QString& text) {
    // Pairs are tried before singles, so <= becomes one token and not < followed by =.
    static const QStringList kPairs = {"<=", ">=", "<>", "!=", "||"};
    static const QString kSingles = "=<>+-*/(),.;";
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const QStringView two = QStringView(text).mid(i, 2);
        if (c.isSpace()) {
            ++i;
        } else if (two == u"--" || two == u"/*") {
            throw Refusal{"a comment is not accepted in a statement", i};
        } else if (c == '\'') {
            const qsizetype at = i;
            tokens.push_back({Token::Type::Text, Quoted(text, &i, '\'', true), at});
        } else if (c == '"' || c == '[') {
            const qsizetype at = i;
            tokens.push_back({Token::Type::Name, Quoted(text, &i, c == '"' ? '"' : ']', c == '"'), at});
        } else if (c.isDigit() || c.isLetter() || c == '_') {
            const qsizetype at = i;
            const bool number = c.isDigit();
            while (i < text.size() &&
                   (text[i].isLetterOrNumber() || text[i] == '_' || (number && text[i] == '.')))
                ++i;
            const QString word = text.mid(at, i - at);
            static const QRegularExpression kNumber(R"(^\d+(\.\d+)?$)");
            if (number && !kNumber.match(word).hasMatch())
                throw Refusal{"a number is not understood", at};
            tokens.push_back({number ? Token::Type::Number : Token::Type::Word, word, at});
        } else if (c == '?') {
            // The token records its own offset, then i moves past it.
            tokens.push_back({Token::Type::Parameter, "?", i++});
        } else if (kPairs.contains(two)) {
            tokens.push_back({Token::Type::Symbol, two.toString(), i});
            i += 2;
        } else if (kSingles.contains(c)) {
            tokens.push_back({Token::Type::Symbol, c, i++});
        } else {
            throw Refusal{"a character is not understood", i};
        }
    }
    // The End token sits at the text's size; Peek clamps to it, so a reader that looks past the
    // end keeps seeing End.
    tokens.push_back({Token::Type::End, {}, text.size()});
    return tokens;
}

// Fills only kind, arguments and text; names, query and negated are left to the caller.
Expression Node(Kind kind, std::vector<Expression> arguments = {}, const QString& text = {}) {
    Expression node;
    node.kind = kind;
    node.arguments = std::move(arguments);
    node.text = text;
    return node;
}

// Reads the tokens once, from the front, and is used for a single Whole call. m_next is the next
// unread token, and m_parameters counts each ? read, including those inside subqueries, since
// those are read by the same reader.
class Reader {
  public:
    explicit Reader(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    // The first word chooses the kind of statement. A single ; may end the text, and any token
    // left over refuses it.
    Statement Whole() {
        Statement statement;
        if (Accept("SELECT"))
            statement = Select();
        else if (Accept("INSERT"))
            statement = Insert();
        else if (Accept("UPDATE"))
            statement = Update();
        else if (Accept("DELETE"))
            statement = Delete();
        else
            Fail("only SELECT, INSERT, UPDATE and DELETE are accepted");
        const bool ended = Accept(";");
        // A ; followed by more tokens is reported as a second statement; more tokens without a ;
        // are reported as an overrun.
        if (Peek().type != Token::Type::End)
            Fail(ended ? "only one statement is accepted" : "the statement goes on where it should end");
        return statement;
    }
    int Parameters() const { return m_parameters; }

  private:
    // Clamped to the last token, End, so looking ahead never reads outside the list.
    const Token& Peek(size_t ahead = 0) const {
        return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)];
    }
    // Whether the next token is the word or symbol `what`.
    bool Is(const char* what, size_t ahead = 0) const {
        // Only words and symbols can match, so a quoted name "AND" or a text 'AND' is never taken
        // for the keyword.
        const Token& token = Peek(ahead);
        return (token.type == Token::Type::Word || token.type == Token::Type::Symbol) &&
               token.text.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
    }
    bool Accept(const char* what) {
        if (!Is(what))
            return false;
        ++m_next;
        return true;
    }
    void Expect(const char* what) {
        if (!Accept(what))
            Fail(QString("%1 is expected").arg(what));
    }
    // The refusal points at the first token not yet read.
    [[noreturn]] void Fail(const QString& reason) const { throw Refusal{reason, Peek().at}; }
    // Does not clamp; every caller checks the token with Peek or Is first, so it never takes End.
    const Token& Take() { return m_tokens[m_next++]; }

    // A quoted or bracketed name is exact and may be any word, even a reserved one; a bare word
    // must not be reserved.
    Sql::Name Name() {
        const Token& token = Peek();
        if (token.type == Token::Type::Name)
            return {Take().text, true};
        if (token.type != Token::Type::Word || Reserved(token.text))
            Fail("a name is expected");
        return {Take().text, false};
    }

    void Table(Statement* statement) {
        statement->table = Name();
        // The first name becomes the schema only when a dot follows it, as in s.t.
        if (Accept(".")) {
            statement->schema = statement->table;
            statement->table = Name();
        }
    }

    long long Count() {
        bool whole = false;
        // Only a Number token that converts wholly to long long passes: 10 gives 10, while 1.5,
        // 2.0 or a value too large for long long is refused.
        const long long count = Peek().type == Token::Type::Number ? Peek().text.toLongLong(&whole) : 0;
        if (!whole)
            Fail("a whole number is expected");
        ++m_next;
        return count;
    }

    Statement Select() {
        Statement statement;
        // The order is fixed: DISTINCT, then TOP n, then the columns, as in SELECT DISTINCT TOP 5
        // a.
        statement.distinct = Accept("DISTINCT");
        if (Accept("TOP"))
            statement.limit = Count();
        do {
            Sql::SelectColumn column;
            // A bare * becomes a Star column. t.* is refused, because after a name and a dot
            // Primary expects another name.
            column.value = Accept("*") ? Node(Kind::Star) : Or();
            if (Accept("AS"))
                column.alias = Name();
            statement.columns.push_back(std::move(column));
        } while (Accept(","));
        // FROM may be left out, which leaves table empty for a SELECT of values alone.
        if (Accept("FROM"))
            Table(&statement);
        if (Accept("WHERE"))
            statement.where = Or();
        // Clauses are taken only in the order WHERE, GROUP BY, ORDER BY, LIMIT, FOR UPDATE; a
        // clause out of that order, or HAVING, is left over and refused by Whole.
        if (Accept("GROUP")) {
            Expect("BY");
            statement.groupBy = List();
        }
        if (Accept("ORDER")) {
            Expect("BY");
            do {
                Sql::Order order{Or()};
                order.descending = Accept("DESC");
                // ASC is only looked for when DESC was absent, so DESC ASC leaves ASC over.
                if (!order.descending)
                    Accept("ASC");
                statement.order.push_back(std::move(order));
            } while (Accept(","));
        }
        if (Accept("LIMIT")) {
            // TOP and LIMIT both fill limit, so the statement may hold only one of them.
            if (statement.limit)
                Fail("TOP and LIMIT are not accepted together");
            statement.limit = Count();
        }
        if (Accept("FOR")) {
            Expect("UPDATE");
            statement.forUpdate = true;
        }
        return statement;
    }

    Statement Insert() {
        Statement statement;
        statement.kind = Statement::Kind::Insert;
        Expect("INTO");
        Table(&statement);
        // DEFAULT VALUES leaves both insertColumns and rows empty.
        if (Accept("DEFAULT")) {
            Expect("VALUES");
            return statement;
        }
        // Without a column list, insertColumns stays empty, which means all columns in the table's
        // order.
        if (Accept("(")) {
            do
                statement.insertColumns.push_back(Name());
            while (Accept(","));
            Expect(")");
        }
        Expect("VALUES");
        // One or more bracketed rows follow. Their lengths are not compared with each other or
        // with the column list.
        do {
            Expect("(");
            statement.rows.push_back(List());
            Expect(")");
        } while (Accept(","));
        return statement;
    }

    Statement Update() {
        Statement statement;
        statement.kind = Statement::Kind::Update;
        Table(&statement);
        Expect("SET");
        do {
            Sql::Name column = Name();
            Expect("=");
            // Each value is a full expression, so SET a = b + 1 and SET a = (SELECT ...) are both
            // read.
            statement.assignments.push_back({std::move(column), Or()});
        } while (Accept(","));
        if (Accept("WHERE"))
            statement.where = Or();
        return statement;
    }

    Statement Delete() {
        Statement statement;
        statement.kind = Statement::Kind::Delete;
        Expect("FROM");
        Table(&statement);
        if (Accept("WHERE"))
            statement.where = Or();
        return statement;
    }

    // Reads at least one expression, so an empty list such as IN () fails in Primary.
    std::vector<Expression> List() {
        std::vector<Expression> values;
        do
            values.push_back(Or());
        while (Accept(","));
        return values;
    }

    // OR binds loosest, then AND, then NOT. Each level folds to the left, so a OR b OR c becomes
    // (a OR b) OR c.
    Expression Or() {
        Expression left = And();
        while (Accept("OR"))
            left = Node(Kind::Binary, {std::move(left), And()}, "OR");
        return left;
    }

    Expression And() {
        Expression left = Not();
        while (Accept("AND"))
            left = Node(Kind::Binary, {std::move(left), Not()}, "AND");
        return left;
    }

    Expression Not() {
        if (Accept("NOT"))
            return Node(Kind::Unary, {Not()}, "NOT");
        return Predicate();
    }

    Expression Predicate() {
        Expression value = Additive();
        // Takes at most one comparison per predicate, so a = b = c leaves = c unread and is
        // refused. != is stored as <>.
        for (const char* op : {"=", "<>", "!=", "<=", ">=", "<", ">"})
            if (Accept(op))
                return Node(Kind::Binary, {std::move(value), Additive()}, QString(op) == "!=" ? "<>" : op);
        // Only IS NULL and IS NOT NULL are read; IS followed by anything else fails at Expect.
        if (Accept("IS")) {
            Expression test = Node(Kind::IsNull, {std::move(value)});
            test.negated = Accept("NOT");
            Expect("NULL");
            return test;
        }
        // A NOT at this point belongs to LIKE, BETWEEN or IN, as in a NOT IN (1, 2).
        const bool negated = Accept("NOT");
        Expression test;
        if (Accept("LIKE")) {
            test = Node(Kind::Like, {std::move(value), Additive()});
        } else if (Accept("BETWEEN")) {
            Expression lowest = Additive();
            // The bounds are read at the additive level, so this AND belongs to BETWEEN. In x
            // BETWEEN 1 AND 2 AND y, the second AND joins y through And().
            Expect("AND");
            test = Node(Kind::Between, {std::move(value), std::move(lowest), Additive()});
        } else if (Accept("IN")) {
            Expect("(");
            test = Node(Kind::In, {std::move(value)});
            // A subquery fills query and leaves the tested value alone in arguments; a list of
            // values follows the value in arguments.
            if (Accept("SELECT"))
                test.query = std::make_shared<Statement>(Select());
            else
                for (Expression& item : List())
                    test.arguments.push_back(std::move(item));
            Expect(")");
        } else if (negated) {
            Fail("LIKE, BETWEEN or IN is expected");
        } else {
            return value;
        }
        test.negated = negated;
        return test;
    }

    Expression Additive() {
        Expression left = Multiplicative();
        // +, - and || share one level and fold to the left: a - b + c is (a - b) + c.
        while (Is("+") || Is("-") || Is("||")) {
            const QString op = Take().text;
            left = Node(Kind::Binary, {std::move(left), Multiplicative()}, op);
        }
        return left;
    }

    Expression Multiplicative() {
        Expression left = Negative();
        while (Is("*") || Is("/")) {
            const QString op = Take().text;
            left = Node(Kind::Binary, {std::move(left), Negative()}, op);
        }
        return left;
    }

    Expression Negative() {
        // Unary minus binds tighter than * and / and may repeat, as in --a.
        if (Accept("-"))
            return Node(Kind::Unary, {Negative()}, "-");
        return Primary();
    }

    Expression Primary() {
        const Token& token = Peek();
        switch (token.type) {
        case Token::Type::Number:
            return Node(Kind::Number, {}, Take().text);
        case Token::Type::Text:
            return Node(Kind::Text, {}, Take().text);
        case Token::Type::Parameter:
            // Each ? is counted in reading order, which is the order of Statement::values.
            ++m_next;
            ++m_parameters;
            return Node(Kind::Parameter);
        default:
            break;
        }
        if (Accept("TRUE") || Accept("FALSE"))
            return Node(Kind::Boolean, {}, m_tokens[m_next - 1].text.toLower());
        if (Accept("NULL"))
            return Node(Kind::Null);
        if (Accept("CAST"))
            return Cast();
        // A bracket holds either a subquery or a grouped expression, and the grouped one is kept
        // as a Group node.
        if (Accept("(")) {
            Expression inner;
            if (Accept("SELECT")) {
                inner = Node(Kind::Query);
                inner.query = std::make_shared<Statement>(Select());
            } else {
                inner = Node(Kind::Group, {Or()});
            }
            Expect(")");
            return inner;
        }
        const Sql::Name name = Name();
        // A bare name followed by ( is a call. An exact name is read as a column and leaves the (
        // unread, so "max"(x) is refused.
        if (!name.exact && Accept("("))
            return Call(name.text);
        Expression column = Node(Kind::Column);
        column.names.push_back(name);
        // Only one dot is read, giving table.column.
        if (Accept("."))
            column.names.push_back(Name());
        return column;
    }

    Expression Call(const QString& function) {
        Expression call = Node(Kind::Call, {}, function);
        // f() has no arguments, and count(*) holds a single Star.
        if (Accept(")"))
            return call;
        call.arguments = Accept("*") ? std::vector<Expression>{Node(Kind::Star)} : List();
        Expect(")");
        return call;
    }

    // CAST(value AS type), the type in words.
    Expression Cast() {
        Expect("(");
        Expression cast = Node(Kind::Cast, {Or()});
        Expect("AS");
        QStringList words;
        // Type words run until a reserved word or a token that is not a word. CAST(x AS double
        // precision) gives "double precision", while varchar(10) fails at the closing bracket's
        // Expect.
        while (Peek().type == Token::Type::Word && !Reserved(Peek().text))
            words.append(Take().text);
        if (words.isEmpty())
            Fail("a type is expected");
        cast.text = words.join(' ');
        Expect(")");
        return cast;
    }

    std::vector<Token> m_tokens;
    size_t m_next = 0;
    int m_parameters = 0;
};

QString Place(const QString& text, qsizetype at) {
    // An offset at or past the end reads "at its end"; otherwise up to 24 characters from the
    // offset are quoted, with … added when more follow.
    if (at >= text.size())
        return "at its end";
    const QString rest = text.mid(at);
    return QString("at \"%1\"").arg(rest.size() > 24 ? rest.left(24) + "…" : rest);
}

} // namespace

// Returns the statement with values attached. On a refusal or a count mismatch it returns nullopt
// and writes a message to *error, which is then dereferenced, so error must point to a string.
std::optional<Statement> Parse(const QString& text, const QStringList& values, QString* error) {
    try {
        Reader reader(Tokens(text));
        Statement statement = reader.Whole();
        // The count includes ? inside subqueries: SELECT a FROM t WHERE b IN (SELECT c FROM u
        // WHERE d = ?) AND e = ? takes 2 values.
        if (reader.Parameters() != values.size()) {
            *error = QString("The statement takes %1 parameters but %2 were given.")
                         .arg(reader.Parameters())
                         .arg(values.size());
            return std::nullopt;
        }
        statement.values = values;
        return statement;
    } catch (const Refusal& refusal) {
        *error = QString("The statement is refused: %1 (%2).").arg(refusal.reason, Place(text, refusal.at));
        return std::nullopt;
    }
}

} // namespace StatementParser
