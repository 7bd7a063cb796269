/*
 * Translation runs in two stages. EditUnquoted cuts a statement into plain and quoted stretches
 * and lets an edit object rewrite only the plain ones, so words inside literals and quoted names
 * stay as written. Translate then rebuilds a leading SELECT, putting the requested first columns
 * after it and turning TOP n into a trailing LIMIT n. File statements use ReplaceConstants as the
 * edit; server statements use a new ServerEdit, so their parameter numbers start at $1 for each
 * statement.
 */
#include "db/Dialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace Dialect {
namespace {

// Calls `edit` on every stretch of the statement outside quotes, brackets and string literals.
template <typename Edit> QString EditUnquoted(const QString& statement, Edit edit) {
    QString out;
    QString plain;
    for (qsizetype i = 0; i < statement.size();) {
        const QChar c = statement.at(i);
        const QChar close = c == '[' ? QChar(']') : c;
        if (c != '\'' && c != '"' && c != '[') {
            plain += c;
            ++i;
            continue;
        }
        out += edit(plain);
        plain.clear();
        // A quoted stretch ends at the next closing character; without one, the rest of the
        // statement is copied unedited. For a = 'x' and b, edit sees "a = " and " and b", while
        // 'x' is copied as it is.
        qsizetype end = statement.indexOf(close, i + 1);
        end = end < 0 ? statement.size() : end + 1;
        out += statement.mid(i, end - i);
        i = end;
    }
    return out + edit(plain);
}

QString ReplaceConstants(const QString& text) {
    // Word boundaries keep names such as trueness or is_false whole.
    static const QRegularExpression trueWord(R"(\btrue\b)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression falseWord(R"(\bfalse\b)", QRegularExpression::CaseInsensitiveOption);
    return QString(text).replace(trueWord, "1").replace(falseWord, "0");
}

const QRegularExpression& SelectTop() {
    static const QRegularExpression re(R"(^\s*select\s+(?:top\s+(\d+)\s+)?)",
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// ? becomes $n and LIKE becomes ILIKE; a LIKE whose pattern is a parameter takes no escape
// character, as in SQLite.
class ServerEdit {
  public:
    QString operator()(const QString& text) {
        // LIKE ? is tried before a bare LIKE and a bare ?, so a = ? AND b LIKE ? becomes a = $1
        // AND b ILIKE $2 ESCAPE ''.
        static const QRegularExpression token(R"((\bLIKE\s+\?)|(\bLIKE\b)|\?)",
                                              QRegularExpression::CaseInsensitiveOption);
        QString out;
        qsizetype done = 0;
        for (const QRegularExpressionMatch& m : token.globalMatch(text)) {
            out += text.mid(done, m.capturedStart() - done);
            done = m.capturedEnd();
            if (m.hasCaptured(1))
                out += "ILIKE " + Parameter() + " ESCAPE ''";
            else if (m.hasCaptured(2))
                out += "ILIKE";
            else
                out += Parameter();
        }
        return out + text.mid(done);
    }

  private:
    QString Parameter() { return '$' + QString::number(++m_count); }
    int m_count = 0;
};

template <typename Edit> QString Translate(const QString& statement, const QString& firstColumns, Edit edit) {
    QString sql = EditUnquoted(statement, edit);
    const QRegularExpressionMatch select = SelectTop().match(sql);
    // A statement that does not begin with SELECT gets only the edit.
    if (!select.hasMatch())
        return sql;
    const QString limit = select.captured(1);
    // select top 5 a from t; becomes SELECT a from t LIMIT 5. Trailing blanks and semicolons go
    // first so that LIMIT ends the statement; with _rowid_, as the first columns, it becomes
    // SELECT _rowid_, a from t LIMIT 5.
    sql = "SELECT " + firstColumns + sql.mid(select.capturedEnd());
    if (!limit.isEmpty()) {
        static const QRegularExpression trailing(R"([\s;]+$)");
        sql.remove(trailing);
        sql += " LIMIT " + limit;
    }
    return sql;
}

} // namespace

QString TranslateStatement(const QString& statement) {
    return Translate(statement, {}, ReplaceConstants);
}

QString TranslateQuery(const QString& statement) {
    // A SELECT without a table has no rowid to write back to.
    return Translate(statement, QueryTable(statement).isEmpty() ? "NULL, " : "_rowid_, ", ReplaceConstants);
}

QString TranslateServerStatement(const QString& statement) {
    return Translate(statement, {}, ServerEdit());
}

QString TranslateServerQuery(const QString& statement, const QString& firstColumns) {
    return Translate(statement, firstColumns, ServerEdit());
}

QString QueryTable(const QString& statement) {
    // A name in brackets or double quotes may hold blanks; the table's own name is without them.
    static const QRegularExpression from(R"re(\bfrom\s+(?:\[([^\]]+)\]|"([^"]+)"|([^\s,;()]+)))re",
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(statement);
    // The first FROM decides, and only one of its three groups (brackets, double quotes, bare
    // name) captures; FROM [my table] gives my table.
    for (int group = 1; group <= 3; ++group)
        if (m.hasCaptured(group))
            return m.captured(group);
    return {};
}

QString QuoteName(const QString& name) {
    // Inner double quotes are doubled, so a"b becomes "a""b".
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

} // namespace Dialect
