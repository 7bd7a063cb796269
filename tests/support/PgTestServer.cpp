/*
 * Finds or starts the PostgreSQL server the tests share, hands out throwaway databases on it, and
 * wraps libpq for direct checks. A shell script starts and stops servers and leaves key=value
 * lines in a state file; every server object reads its host, port, user and password file from
 * that file. The shared server is made once per process behind a function-local static, so
 * Instance, ProgramsMissing and UnavailableReason all report that one outcome. A PgPrivateServer
 * owns its temporary folder and stops its server on destruction.
 */
#include "PgTestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

#include <libpq-fe.h>

#include <atomic>
#include <cstdio>

#include <poll.h>

namespace {

const char* const kStateVariable = "LUMESTRA_TEST_PG_SERVER";

// Each line splits at its first '=', so "port=5432=x" gives port "5432=x"; lines without '=' or
// starting with it are skipped, a repeated key keeps the last value, and an unreadable file gives
// an empty hash.
QHash<QString, QString> ReadState(const QString& path) {
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return values;
}

// Runs tests/scripts/PgTestServer.sh; its output goes to this process's error output when it fails.
bool RunScriptOn(const QString& stateFile, const QString& command, const QStringList& more) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(LUMESTRA_PG_TEST_SCRIPT, QStringList{command, stateFile} + more);
    // Success needs the script to finish within two minutes, exit normally and return 0; a timeout
    // or crash counts as failure.
    const bool ok = script.waitForFinished(120'000) && script.exitStatus() == QProcess::NormalExit &&
                    script.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "PgTestServer.sh %s failed:\n%s\n", qPrintable(command),
                     script.readAll().constData());
    return ok;
}

// The outcome of the one attempt: either server is set or reason says why not, and programsMissing
// tells an absent installation from a broken one.
struct SharedServer {
    std::unique_ptr<PgTestServer> server;
    bool programsMissing = false;
    QString reason;
};

} // namespace

// The shared server, made at the first call.
class PgTestServerFactory {
  public:
    static SharedServer Make() {
        SharedServer shared;
        QString stateFile = qEnvironmentVariable(kStateVariable);
        std::unique_ptr<QTemporaryDir> own;
        // No outside server named, so this process starts its own in a temporary folder it owns.
        if (stateFile.isEmpty()) {
            own = std::make_unique<QTemporaryDir>();
            stateFile = own->filePath("state");
            if (!RunScriptOn(stateFile, "start", {})) {
                shared.reason = "the PostgreSQL test server did not start (see the output above)";
                return shared;
            }
        }
        const QHash<QString, QString> state = ReadState(stateFile);
        // status=missing marks absent programs; any other value, or none, is a failure with the
        // file's reason or a default one.
        if (state.value("status") != "running") {
            shared.programsMissing = state.value("status") == "missing";
            shared.reason = state.value("reason", "no running PostgreSQL test server in " + stateFile);
            return shared;
        }
        // A server started here becomes a PgPrivateServer holding the folder, so destroying the
        // static at exit stops it; an outside server is only read.
        if (own)
            shared.server.reset(new PgPrivateServer(std::move(own), stateFile));
        else
            shared.server.reset(new PgTestServer(stateFile));
        // Set once here, so every later libpq connection in the process finds the password while
        // connection texts carry none.
        qputenv("PGPASSFILE", QFile::encodeName(shared.server->PassFile()));
        return shared;
    }
};

namespace {

SharedServer& Shared() {
    // Initialised on the first call only; a failed attempt is kept as well and never retried.
    static SharedServer shared = PgTestServerFactory::Make();
    return shared;
}

} // namespace

PgTestServer* PgTestServer::Instance() {
    return Shared().server.get();
}

bool PgTestServer::ProgramsMissing() {
    return Shared().programsMissing;
}

QString PgTestServer::UnavailableReason() {
    return Shared().reason;
}

PgTestServer::PgTestServer(const QString& stateFile) : m_stateFile(stateFile) {
    const QHash<QString, QString> state = ReadState(stateFile);
    m_host = state.value("host");
    m_port = state.value("port");
    m_user = state.value("user");
    m_passFile = state.value("passfile");
}

PgTestServer::~PgTestServer() = default;

bool PgTestServer::RunScript(const QString& command, const QStringList& more) const {
    return RunScriptOn(m_stateFile, command, more);
}

QString PgTestServer::ConnectionText(const QString& database) const {
    // The host is a socket folder path; percent-encoding keeps its slashes inside the query, so
    // /tmp/s becomes %2Ftmp%2Fs.
    return QString("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(database, QString::fromLatin1(QUrl::toPercentEncoding(m_host)), m_port, m_user);
}

bool PgTestServer::Admin(const QString& sql) const {
    // A fresh connection to the maintenance database postgres for each statement.
    PgTestClient admin(ConnectionText("postgres"));
    if (admin.Exec(sql))
        return true;
    ADD_FAILURE() << sql.toStdString() << ": " << admin.Error().toStdString();
    return false;
}

std::unique_ptr<PgTestDatabase> PgTestServer::NewDatabase(const QString& locale) {
    // Unique among the test processes that share the server, and among left-overs of earlier runs.
    static std::atomic<int> counter = 0;
    // Process id, a per-process counter and eight hex digits of randomness, e.g.
    // test_4242_3_00af31c9.
    const QString name = QString("test_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++counter)
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    // template0 lets the new database take an encoding and locale that differ from template1's.
    if (!Admin(
            QString("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE '%2' LC_CTYPE '%2'")
                .arg(name, locale)))
        return nullptr;
    return std::unique_ptr<PgTestDatabase>(new PgTestDatabase(*this, name));
}

PgTestDatabase::~PgTestDatabase() {
    // Quietly: a test may leave its server stopped.
    PgTestClient admin(m_server.ConnectionText("postgres"));
    // WITH (FORCE) ends sessions still connected, so a client left open cannot block the drop; the
    // result is ignored.
    admin.Exec(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name));
}

std::unique_ptr<PgPrivateServer> PgPrivateServer::Start() {
    const PgTestServer* shared = Instance();
    if (!shared)
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>();
    const QString stateFile = dir->filePath("state");
    // --password-of makes the new server take the shared server's password, so the PGPASSFILE
    // already set covers it.
    if (!RunScriptOn(stateFile, "start", {"--password-of", shared->PassFile(), "--durable"}))
        return nullptr;
    return std::unique_ptr<PgPrivateServer>(new PgPrivateServer(std::move(dir), stateFile));
}

PgPrivateServer::PgPrivateServer(std::unique_ptr<QTemporaryDir> dir, const QString& stateFile)
    : PgTestServer(stateFile), m_dir(std::move(dir)) {}

PgPrivateServer::~PgPrivateServer() {
    // Runs in the destructor body, before m_dir is destroyed, so the script still finds its state
    // file.
    RunScript("stop");
}

bool PgPrivateServer::StopServer() {
    return RunScript("halt");
}

bool PgPrivateServer::StartServer() {
    return RunScript("resume");
}

// PQconnectdb returns a connection object even when connecting failed, so IsOpen and Error can
// report on it.
PgTestClient::PgTestClient(const QString& connectionText)
    : m_connection(PQconnectdb(connectionText.toUtf8().constData())) {}

PgTestClient::~PgTestClient() {
    PQfinish(m_connection);
}

bool PgTestClient::IsOpen() const {
    return PQstatus(m_connection) == CONNECTION_OK;
}

QString PgTestClient::Error() const {
    return QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
}

bool PgTestClient::Exec(const QString& sql) {
    PGresult* result = PQexec(m_connection, sql.toUtf8().constData());
    // The status is read before PQclear frees the result; statements that return rows count as
    // success too.
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::optional<QList<QStringList>> PgTestClient::Query(const QString& sql, const QStringList& params) {
    // texts keeps the UTF-8 bytes alive until PQexecParams has run; values only points into them.
    QList<QByteArray> texts;
    std::vector<const char*> values;
    for (const QString& param : params)
        texts.append(param.toUtf8());
    for (const QByteArray& text : texts)
        values.push_back(text.constData());
    // Null type array lets the server infer parameter types; parameters go as text and the final 0
    // asks for text results.
    PGresult* result = PQexecParams(m_connection, sql.toUtf8().constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    std::optional<QList<QStringList>> rows;
    // Any other status leaves rows empty, so the caller sees no value and reads Error().
    if (PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK) {
        rows.emplace();
        for (int row = 0; row < PQntuples(result); ++row) {
            QStringList fields;
            for (int column = 0; column < PQnfields(result); ++column)
                fields.append(PQgetisnull(result, row, column)
                                  ? QString()
                                  : QString::fromUtf8(PQgetvalue(result, row, column)));
            rows->append(fields);
        }
    }
    PQclear(result);
    return rows;
}

QStringList PgTestClient::Notifications(int count) {
    QStringList payloads;
    QDeadlineTimer deadline(10'000);
    // Each round waits at most 100 ms on the socket, then drains every queued notification, so
    // more than count may come back; a broken connection ends the wait early.
    while (payloads.size() < count && !deadline.hasExpired()) {
        pollfd socket{PQsocket(m_connection), POLLIN, 0};
        poll(&socket, 1, 100);
        if (!PQconsumeInput(m_connection))
            break;
        while (PGnotify* notification = PQnotifies(m_connection)) {
            payloads.append(QString::fromUtf8(notification->extra));
            PQfreemem(notification);
        }
    }
    return payloads;
}

void PgDatabaseTest::SetUp() {
    PgTestServer* server = PgTestServer::Instance();
    if (!server) {
        // GTEST_SKIP returns from SetUp, so FAIL is reached only when the programs exist but the
        // server does not work.
        if (PgTestServer::ProgramsMissing())
            GTEST_SKIP() << PgTestServer::UnavailableReason().toStdString();
        FAIL() << PgTestServer::UnavailableReason().toStdString();
    }
    m_db = server->NewDatabase();
    ASSERT_TRUE(m_db);
}
