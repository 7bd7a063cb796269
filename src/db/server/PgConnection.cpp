/*
 * Runs one desk's statements on a PostgreSQL server through libpq and tracks the server's
 * transaction state. Each waiting call goes through Run: MaySend notices a dropped connection,
 * remakes it before the statement and refuses all but the end of a lost transaction, and
 * FollowTransaction records the state after each answer. Row reads and writes first fetch through
 * Keys the table's primary key, whether it has the version column and which columns the login may
 * not read, cached per table until Close. Send, AnswerCame and TakeAnswer run a query without
 * waiting, and Listen, TakeNotices and TakeChanges read other desks' change notifications.
 */
#include "db/server/PgConnection.h"

#include "db/core/CustomerTable.h"
#include "db/core/Dialect.h"
#include "db/server/PgRenderer.h"
#include "db/server/ServerChoice.h"

#include <libpq-fe.h>
#include <poll.h>

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <utility>

using Dialect::QuoteName;

namespace {

// Listen() with no argument joins this channel; TakeChanges reads the payloads sent on it.
const char* const kChannel = "lumestra_records";
const char* const kVersionColumn = PgRenderer::kVersionColumn;

// The result's text in field (row, column) as a number; 0 for NULL or no number.
std::int64_t NumberAt(const PGresult* result, int row, int column) {
    // from_chars leaves `number` unchanged when the text starts with no digit, so NULL (an empty
    // text) and non-numbers give 0.
    std::int64_t number = 0;
    const char* text = PQgetvalue(result, row, column);
    std::from_chars(text, text + PQgetlength(result, row, column), number);
    return number;
}

// Whether the server closed the connection. libpq meets the end only when it reads it, and a
// server that goes sends its last words (a notice that it shuts down) before the end: what is
// waiting is read until the end, if it came.
bool Dropped(PGconn* conn) {
    if (PQstatus(conn) != CONNECTION_OK)
        return true;
    // The zero timeout makes poll only look, never wait: the loop reads whatever has already
    // arrived and stops once nothing more is readable.
    pollfd waiting{PQsocket(conn), POLLIN, 0};
    do {
        if (!PQconsumeInput(conn))
            return true;
    } while (poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN));
    return false;
}

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

} // namespace

PgConnection::~PgConnection() {
    Close();
}

bool PgConnection::Open(const QString& connectionText) {
    // Closing first drops an earlier connection together with its cached table keys and
    // transaction state.
    Close();
    // A text with a password or without certificate checks for another computer is never used,
    // wherever it came from (the environment, a settings file edited by hand).
    if (const QString fault = ServerChoice::Check(connectionText); !fault.isEmpty()) {
        SetError(fault);
        return false;
    }
    const auto parameters = ServerChoice::Parameters(connectionText);
    const ServerChoice::ParameterArrays arrays = ServerChoice::Arrays(parameters);
    m_conn = PQconnectdbParams(arrays.keywords.data(), arrays.values.data(), 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message is taken before Close, which frees the connection that holds it.
        SetError(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
        Close();
        return false;
    }
    // The name the server reports for this session; OtherDesks leaves it out of its count.
    m_applicationName = PQparameterStatus(m_conn, "application_name");
    m_deskId = ServerChoice::DeskId(connectionText);
    return true;
}

void PgConnection::Close() {
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    // Keys and column privileges are looked up again on the next connection.
    m_keys.clear();
    m_inTransaction = false;
    m_lostTransaction.clear();
}

bool PgConnection::MaySend(const QString& sql) {
    if (!m_conn)
        return SetError("The connection is closed.");
    const bool dropped = Dropped(m_conn);
    // A drop inside a transaction means the server has already undone it; it is remembered as lost
    // under libpq's message.
    if (dropped && m_inTransaction) {
        m_lostTransaction = ErrorText(nullptr);
        m_inTransaction = false;
    }
    // The server undid the lost transaction: none of its later statements may run on their own,
    // and its COMMIT must not report success. Its end (COMMIT or ROLLBACK) closes it.
    if (!m_lostTransaction.isEmpty()) {
        static const QRegularExpression firstWord(R"(^\s*(\w+))");
        // "  commit;" gives COMMIT. With a lost transaction an INSERT is refused and the loss
        // stays; ROLLBACK clears it and is sent; COMMIT clears it but reports the loss unsent.
        const QString word = firstWord.match(sql).captured(1).toUpper();
        const bool commit = word == "COMMIT" || word == "END";
        if (!commit && word != "ROLLBACK" && word != "ABORT")
            return SetError(m_lostTransaction);
        const QString lost = std::exchange(m_lostTransaction, {});
        if (commit)
            return SetError(lost);
    }
    // A connection the server dropped (a restart, the network) is made again before the
    // statement, never after it: a statement whose answer was lost is not sent twice.
    if (dropped)
        PQreset(m_conn);
    return true;
}

void PgConnection::FollowTransaction(const PGresult* result) {
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    // PQTRANS_UNKNOWN means the connection is bad; inside a transaction that loses it, kept with
    // the statement's message when there is one.
    if (status == PQTRANS_UNKNOWN && m_inTransaction)
        m_lostTransaction = ErrorText(result);
    // INERROR still counts: a failed statement leaves the transaction open until its ROLLBACK.
    m_inTransaction = status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

QString PgConnection::ErrorText(const PGresult* result) const {
    QString text = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QString();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    return text.isEmpty() ? QStringLiteral("The connection to the server was lost.") : text;
}

PGresult* PgConnection::Run(const QString& sql, const QStringList& params, bool native) {
    if (!MaySend(sql))
        return nullptr;
    // `texts` owns the UTF-8 bytes that `values` points into and outlives the call that reads
    // them.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(params.size()));
    std::vector<const char*> values;
    for (const QString& param : params) {
        texts.push_back(param.toUtf8());
        values.push_back(texts.back().constData());
    }
    const QByteArray text = sql.toUtf8();
    // PQexec takes no parameters but may hold several statements; otherwise each parameter goes as
    // text for the server to type, and the answer comes as text.
    PGresult* result = native ? PQexec(m_conn, text.constData())
                              : PQexecParams(m_conn, text.constData(), int(values.size()), nullptr,
                                             values.data(), nullptr, nullptr, 0);
    // Followed on failure too, so a failed statement in a transaction keeps m_inTransaction set.
    FollowTransaction(result);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    SetError(ErrorText(result));
    PQclear(result);
    return nullptr;
}

bool PgConnection::Execute(const Sql::Statement& statement) {
    return Result(Run(PgRenderer().Render(statement), statement.values)) != nullptr;
}

bool PgConnection::ExecuteNative(const QString& sql) {
    return Result(Run(sql, {}, true)) != nullptr;
}

const PgConnection::TableKeys* PgConnection::Keys(const QString& table) {
    if (table.isEmpty())
        return nullptr;
    // Only found keys are cached: a failed lookup is tried again on the next call.
    if (const auto found = m_keys.constFind(table); found != m_keys.cend())
        return &*found;
    // quote_ident matches the name exactly as given, and to_regclass yields NULL, so no row, for
    // an unknown table. Only the key's first column is read; the second field tells whether the
    // version column exists.
    const Result result(Run(R"(
SELECT a.attname,
       EXISTS (SELECT 1 FROM pg_attribute v WHERE v.attrelid = c.oid AND v.attname = $2 AND NOT v.attisdropped)
FROM pg_class c
JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary
JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0]
WHERE c.oid = to_regclass(quote_ident($1)))",
                            {table, kVersionColumn}));
    // No primary key, or an unknown table, gives no keys.
    if (!result || PQntuples(result.get()) != 1)
        return nullptr;
    TableKeys keys{
        QString::fromUtf8(PQgetvalue(result.get(), 0, 0)), *PQgetvalue(result.get(), 0, 1) == 't', {}, {}};
    // Every live user column in table order, with whether this login may read it; `columns` later
    // expands a `*`.
    const Result columns(Run(R"(
SELECT attname, has_column_privilege(attrelid, attnum, 'SELECT') FROM pg_attribute
WHERE attrelid = to_regclass(quote_ident($1)) AND attnum > 0 AND NOT attisdropped ORDER BY attnum)",
                             {table}));
    if (!columns)
        return nullptr;
    for (int row = 0; row < PQntuples(columns.get()); ++row) {
        const QString name = QString::fromUtf8(PQgetvalue(columns.get(), row, 0));
        keys.columns.append(name);
        if (*PQgetvalue(columns.get(), row, 1) != 't')
            keys.unreadable.append(name);
    }
    return &*m_keys.insert(table, keys);
}

// Rewrites the select list so the server does not refuse it over a column the login may not read:
// `*` becomes each column by name, and an unreadable column becomes NULL under its own name or its
// alias. With id, name, salary and salary unreadable, `*` becomes id, name and NULL named salary.
Sql::Statement PgConnection::Readable(const Sql::Statement& statement, const TableKeys& keys) {
    using Kind = Sql::Expression::Kind;
    const auto column = [&keys](const QString& name) {
        Sql::SelectColumn read;
        read.value.kind = keys.unreadable.contains(name) ? Kind::Null : Kind::Column;
        read.value.names = {{name, true}};
        read.alias = read.value.kind == Kind::Null ? Sql::Name{name, true} : Sql::Name{};
        return read;
    };
    Sql::Statement readable = statement;
    readable.columns.clear();
    for (const Sql::SelectColumn& selected : statement.columns) {
        if (selected.value.kind == Kind::Star) {
            for (const QString& name : keys.columns)
                readable.columns.push_back(column(name));
        } else if (selected.value.kind == Kind::Column &&
                   keys.unreadable.contains(selected.value.names.back().text)) {
            Sql::SelectColumn read = column(selected.value.names.back().text);
            if (!selected.alias.IsEmpty())
                read.alias = selected.alias;
            readable.columns.push_back(read);
        } else {
            readable.columns.push_back(selected);
        }
    }
    return readable;
}

void PgConnection::KeepReadable(const TableKeys& keys, QStringList& names, QStringList& values) {
    // Walking backwards keeps the indexes still to visit in place; names and values go in pairs,
    // so {a, b, c} with b unreadable leaves {a, c}. A column read as NULL is thus never written
    // over what the table holds.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (keys.unreadable.contains(names[i])) {
            names.removeAt(i);
            values.removeAt(i);
        }
    }
}

QStringList PgConnection::UnreadableColumns(const QString& table) {
    const TableKeys* keys = Keys(table);
    return keys ? keys->unreadable : QStringList();
}

bool PgConnection::MayInsert(const QString& table) {
    // An unknown table makes the privilege NULL, an empty text, so the answer is false, as when
    // the query fails.
    const Result result(Run("SELECT has_table_privilege(to_regclass(quote_ident($1)), 'INSERT')", {table}));
    return result && PQntuples(result.get()) == 1 && *PQgetvalue(result.get(), 0, 0) == 't';
}

bool PgConnection::Select(const Sql::Statement& statement, RowSink& sink) {
    if (statement.kind != Sql::Statement::Kind::Select)
        return SetError("Only a SELECT reads rows.");
    // Key facts only for a query over table rows; when they are missing the query goes out without
    // a row key.
    const TableKeys* keys = statement.ReadsTableRows() ? Keys(statement.table.text) : nullptr;
    const std::optional<PgRenderer::RowKey> key =
        keys ? std::optional<PgRenderer::RowKey>({keys->key, keys->versioned}) : std::nullopt;
    const Sql::Statement& sent = keys && !keys->unreadable.isEmpty() ? Readable(statement, *keys) : statement;
    const Result result(Run(PgRenderer().Query(sent, key), sent.values));
    // The first two fields are handed over as numbers, the rest as the columns.
    return result && Deliver(result.get(), 2, sink);
}

bool PgConnection::Deliver(PGresult* result, int firstField, RowSink& sink) {
    const int columns = PQnfields(result);
    QStringList names;
    for (int c = firstField; c < columns; ++c)
        names.append(QString::fromUtf8(PQfname(result, c)));
    sink.Columns(names);
    // One vector of views serves every row; the views point into the result, which the caller
    // frees after Deliver, so the sink must copy what it keeps. A NULL field arrives as an empty
    // view.
    std::vector<std::string_view> fields(size_t(columns - firstField));
    const int rows = PQntuples(result);
    for (int r = 0; r < rows; ++r) {
        for (int c = firstField; c < columns; ++c)
            fields[size_t(c - firstField)] =
                std::string_view(PQgetvalue(result, r, c), size_t(PQgetlength(result, r, c)));
        sink.Row(NumberAt(result, r, 0), NumberAt(result, r, 1), fields);
    }
    return true;
}

bool PgConnection::ReadRow(const QString& table, std::int64_t key, const QStringList& columns,
                           RowSink& sink) {
    const TableKeys* keys = Keys(table);
    if (!keys)
        return SetError("The table " + table + " has no key.");
    QStringList quoted;
    // An unreadable column is read as NULL under its own name, keeping the sink's column list as
    // requested.
    for (const QString& name : columns)
        quoted.append(keys->unreadable.contains(name) ? "NULL AS " + QuoteName(name) : QuoteName(name));
    // Without a version column the version field is the literal 0.
    const Result result(Run(QString("SELECT %1, %2, %3 FROM %4 WHERE %1 = $1")
                                .arg(QuoteName(keys->key), keys->versioned ? kVersionColumn : "0",
                                     quoted.join(", "), QuoteName(table)),
                            {QString::number(key)}));
    if (!result)
        return false;
    if (PQntuples(result.get()) == 0)
        return SetError(RowErrors::kNoCurrentRow);
    return Deliver(result.get(), 2, sink);
}

std::optional<std::int64_t> PgConnection::InsertRow(const QString& table, const QStringList& names,
                                                    const QStringList& values,
                                                    std::optional<std::int64_t> key) {
    const TableKeys* keys = Keys(table);
    if (!keys) {
        SetError("The table " + table + " has no key.");
        return std::nullopt;
    }
    QStringList readable = names;
    QStringList params = values;
    KeepReadable(*keys, readable, params);
    QStringList columns;
    for (const QString& name : readable)
        columns.append(QuoteName(name));
    // A given key goes first, as $1: names {a, b} with key 7 give INSERT INTO t (key, a, b) VALUES
    // ($1, $2, $3) RETURNING key.
    if (key) {
        columns.prepend(QuoteName(keys->key));
        params.prepend(QString::number(*key));
    }
    QStringList marks;
    for (int i = 1; i <= params.size(); ++i)
        marks.append('$' + QString::number(i));
    // With no column and no key the row takes every default.
    const QString sql = columns.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(table))
                                          : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(QuoteName(table), columns.join(", "), marks.join(", "));
    const Result result(Run(sql + " RETURNING " + QuoteName(keys->key), params));
    if (!result)
        return std::nullopt;
    return NumberAt(result.get(), 0, 0);
}

// One statement for as many rows as its parameters allow, instead of a round trip per row. The
// keys come from the table's sequence in the order the rows are given, so sorted they are the
// rows' keys in order.
std::optional<std::vector<std::int64_t>> PgConnection::InsertRows(const QString& table, const QStringList& names,
                                                                  const QList<QStringList>& rows) {
    // Each statement carries at most this many parameters: 7 sent columns give 20000 / 7 = 2857
    // rows per statement.
    constexpr qsizetype kMaxParameters = 20000;
    const TableKeys* keys = Keys(table);
    if (!keys) {
        SetError("The table " + table + " has no key.");
        return std::nullopt;
    }
    QList<qsizetype> readable; // the fields sent, by their place in `names`
    QStringList columns;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!keys->unreadable.contains(names[i])) {
            readable.append(i);
            columns.append(QuoteName(names[i]));
        }
    const qsizetype perStatement = std::max<qsizetype>(1, kMaxParameters / std::max<qsizetype>(1, readable.size()));
    std::vector<std::int64_t> added;
    added.reserve(size_t(rows.size()));
    for (qsizetype first = 0; first < rows.size(); first += perStatement) {
        const qsizetype count = std::min(perStatement, rows.size() - first);
        QStringList params;
        QStringList tuples;
        for (qsizetype r = first; r < first + count; ++r) {
            QStringList marks;
            for (const qsizetype field : readable) {
                // A row shorter than `names` sends an empty text for the missing field.
                params.append(rows[r].value(field));
                // Marks count across the whole statement: with three columns the second row takes
                // $4, $5, $6.
                marks.append('$' + QString::number(params.size()));
            }
            tuples.append("(" + marks.join(", ") + ")");
        }
        const Result result(Run(QString("INSERT INTO %1 (%2) VALUES %3 RETURNING %4")
                                    .arg(QuoteName(table), columns.join(", "), tuples.join(", "), QuoteName(keys->key)),
                                params));
        if (!result)
            return std::nullopt;
        std::vector<std::int64_t> chunk;
        for (int r = 0; r < PQntuples(result.get()); ++r)
            chunk.push_back(NumberAt(result.get(), r, 0));
        // Keys are sorted within a statement and appended after those of earlier statements.
        std::sort(chunk.begin(), chunk.end());
        added.insert(added.end(), chunk.begin(), chunk.end());
    }
    return added;
}

bool PgConnection::UpdateRow(const QString& table, std::int64_t key, const QStringList& names,
                             const QStringList& values, std::int64_t version) {
    const TableKeys* keys = Keys(table);
    if (!keys)
        return SetError("The table " + table + " has no key.");
    QStringList readable = names;
    QStringList params = values;
    KeepReadable(*keys, readable, params);
    QStringList sets;
    // Set values take $1 to $n, then the key, then the version: names {a, b} with version 5 give
    // SET a = $1, b = $2, version raised, WHERE key = $3 AND version = $4.
    for (int i = 0; i < readable.size(); ++i)
        sets.append(QuoteName(readable[i]) + " = $" + QString::number(i + 1));
    params.append(QString::number(key));
    QString where = QuoteName(keys->key) + " = $" + QString::number(params.size());
    if (keys->versioned) {
        sets.append(QString("%1 = %1 + 1").arg(kVersionColumn));
        // Version 0 skips the check but still raises the version.
        if (version != 0) {
            params.append(QString::number(version));
            where += QString(" AND %1 = $%2").arg(kVersionColumn).arg(params.size());
        }
    }
    const Result result(
        Run(QString("UPDATE %1 SET %2 WHERE %3").arg(QuoteName(table), sets.join(", "), where), params));
    if (!result)
        return false;
    if (std::atoi(PQcmdTuples(result.get())) > 0)
        return true;
    // No row took the change: it is gone, or another desk changed it since it was read.
    const Result still(
        Run(QString("SELECT 1 FROM %1 WHERE %2 = $1").arg(QuoteName(table), QuoteName(keys->key)),
            {QString::number(key)}));
    // The second argument tells whether the row still exists; it is false also when the check
    // itself fails.
    return SetError(RowErrors::kRowNotFound, still && PQntuples(still.get()) > 0);
}

int PgConnection::OtherDesks() {
    const Result result(Run(R"(
SELECT count(DISTINCT application_name) FROM pg_stat_activity
WHERE datname = current_database() AND application_name LIKE 'lumestra %' AND application_name <> $1)",
                            {QString::fromUtf8(m_applicationName)}));
    return result ? int(NumberAt(result.get(), 0, 0)) : -1;
}

bool PgConnection::Listen() {
    return Listen(kChannel);
}

bool PgConnection::Listen(const QString& channel) {
    if (!m_conn)
        return SetError("The connection is closed.");
    const QByteArray name = channel.toUtf8();
    // LISTEN takes no parameter, so the channel is quoted as an identifier; libpq's copy must be
    // freed with PQfreemem.
    char* quoted = PQescapeIdentifier(m_conn, name.constData(), size_t(name.size()));
    if (!quoted)
        return SetError(ErrorText(nullptr));
    const bool listening = ExecuteNative(QString("LISTEN ") + QString::fromUtf8(quoted));
    PQfreemem(quoted);
    return listening;
}

int PgConnection::Socket() const {
    return m_conn ? PQsocket(m_conn) : -1;
}

QList<QByteArray> PgConnection::TakeNotices() {
    QList<QByteArray> notices;
    // Reads what has arrived without waiting; when that fails, queued notifications stay for a
    // later call.
    if (!m_conn || !PQconsumeInput(m_conn))
        return notices;
    while (PGnotify* notice = PQnotifies(m_conn)) {
        notices.append(QByteArray(notice->extra));
        PQfreemem(notice);
    }
    return notices;
}

std::vector<PgConnection::Change> PgConnection::TakeChanges() {
    std::vector<Change> changes;
    for (const QByteArray& payload : TakeNotices()) {
        // "insert 12 <desk id>": what happened, to which record, on which desk.
        const QList<QByteArray> parts = payload.split(' ');
        // The desk id is everything after the second space, so it may hold spaces: "update 12 desk
        // 3" gives mid(6 + 2 + 2) = "desk 3".
        if (parts.size() < 3 || payload.mid(parts[0].size() + parts[1].size() + 2) == m_deskId)
            continue;
        // Any first word other than insert or delete counts as an update; a key that is no number
        // reads as 0.
        const Change::Kind kind = parts[0] == "insert"   ? Change::Kind::Insert
                                  : parts[0] == "delete" ? Change::Kind::Delete
                                                         : Change::Kind::Update;
        changes.push_back({kind, parts[1].toLongLong()});
    }
    return changes;
}

bool PgConnection::SetApplicationName(const QByteArray& name) {
    // false keeps the setting for the whole session; the name is stored only once the server took
    // it.
    const Result result(Run("SELECT set_config('application_name', $1, false)", {QString::fromUtf8(name)}));
    if (!result)
        return false;
    m_applicationName = name;
    return true;
}

// A dropped connection is not made again here (that would wait): the caller opens a new one.
bool PgConnection::Send(const QString& sql, const QStringList& params) {
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return SetError(m_conn ? ErrorText(nullptr) : QStringLiteral("The connection is closed."));
    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(size_t(params.size()));
    for (const QString& param : params) {
        texts.push_back(param.toUtf8());
        values.push_back(texts.back().constData());
    }
    // Without parameters PQsendQuery may carry several statements; PQsendQueryParams carries one.
    const int sent = params.isEmpty() ? PQsendQuery(m_conn, text.constData())
                                      : PQsendQueryParams(m_conn, text.constData(), int(values.size()),
                                                          nullptr, values.data(), nullptr, nullptr, 0);
    return sent == 1 || SetError(ErrorText(nullptr));
}

bool PgConnection::AnswerCame() {
    // True also when closed or when reading fails, so a waiting caller stops and TakeAnswer
    // reports the error.
    return !m_conn || !PQconsumeInput(m_conn) || !PQisBusy(m_conn);
}

std::optional<QList<QStringList>> PgConnection::TakeAnswer() {
    if (!m_conn) {
        SetError("The connection is closed.");
        return std::nullopt;
    }
    std::optional<QList<QStringList>> rows = QList<QStringList>();
    // Every result is drained until PQgetResult gives none, as libpq needs before the next
    // command. Each success replaces the rows; after the first failure its message stands and
    // later results are ignored.
    while (PGresult* part = PQgetResult(m_conn)) {
        const Result result(part);
        const ExecStatusType status = PQresultStatus(part);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (rows)
                SetError(ErrorText(part));
            rows.reset();
        } else if (rows) {
            rows->clear();
            for (int row = 0; row < PQntuples(part); ++row) {
                QStringList texts;
                // NULL becomes a null QString, told apart from an empty text.
                for (int field = 0; field < PQnfields(part); ++field)
                    texts.append(PQgetisnull(part, row, field)
                                     ? QString()
                                     : QString::fromUtf8(PQgetvalue(part, row, field)));
                rows->append(texts);
            }
        }
    }
    // A connection lost while waiting is recorded like one lost in Run.
    FollowTransaction(nullptr);
    if (rows && PQstatus(m_conn) != CONNECTION_OK) {
        SetError(ErrorText(nullptr));
        rows.reset();
    }
    return rows;
}
