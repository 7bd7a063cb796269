/*
 * Wraps one prepared SQLite statement: the constructor prepares it, Bind and Step run it, and any
 * failure leaves the engine's message in m_error, after which Bind and Step refuse to run.
 */
#include "db/file/SqlStatement.h"

#include "db/file/Sqlite.h"

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray text = sql.toUtf8();
    // A text of only blanks or comments prepares without error but yields no statement, hence the
    // separate check.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        Fail();
    else if (!m_stmt)
        m_error = "The statement is empty.";
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

bool SqlStatement::Bind(const QStringList& values) {
    if (Failed())
        return false;
    if (sqlite3_bind_parameter_count(m_stmt) != values.size()) {
        m_error = QString("The statement takes %1 parameters but %2 were given.")
                      .arg(sqlite3_bind_parameter_count(m_stmt))
                      .arg(values.size());
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray value = values[i].toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which `value` frees at the end of each
        // pass; parameters count from 1.
        if (sqlite3_bind_text(m_stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK) {
            Fail();
            return false;
        }
    }
    return true;
}

bool SqlStatement::Step() {
    if (Failed())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Fail();
    return false;
}

void SqlStatement::Fail() {
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
}
