#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

struct pg_conn;
class PgTestDatabase;

// A PostgreSQL server for tests (tests/scripts/PgTestServer.sh starts it): its own cluster in a
// temporary folder, run by an unprivileged user, listening only on a Unix socket in a private
// folder. Clients log in as a superuser with a password that libpq finds through PGPASSFILE, as
// the program finds a studio's password in ~/.pgpass: connection texts carry no password.
class PgTestServer {
  public:
    // The server every test of a run shares: the one the test run started (the environment
    // variable LUMESTRA_TEST_PG_SERVER names its state file) or, for a test program run by hand,
    // one this process starts at the first call and stops at exit. Sets PGPASSFILE. nullptr when
    // there is none: ProgramsMissing() and UnavailableReason() say why.
    static PgTestServer* Instance();
    static bool ProgramsMissing();
    static QString UnavailableReason();

    virtual ~PgTestServer();
    PgTestServer(const PgTestServer&) = delete;
    PgTestServer& operator=(const PgTestServer&) = delete;

    // A fresh empty UTF-8 database, dropped when the returned object is destroyed. Its texts
    // compare and fold case as the locale says: byte order and ASCII letters only for "C".
    // nullptr, with a test failure, when the server refused.
    std::unique_ptr<PgTestDatabase> NewDatabase(const QString& locale = "C");
    // postgresql:///DATABASE?host=SOCKETFOLDER&port=PORT&user=USER, without a password.
    QString ConnectionText(const QString& database) const;
    QString PassFile() const { return m_passFile; }

  protected:
    // Reads a state file the script wrote.
    explicit PgTestServer(const QString& stateFile);
    // Runs the script with a command on this server's state file; false (and a test failure
    // with the script's output) when it failed.
    bool RunScript(const QString& command, const QStringList& more = {}) const;

    QString m_stateFile;

  private:
    friend class PgTestDatabase;
    friend class PgTestServerFactory;
    bool Admin(const QString& sql) const;

    QString m_host;
    QString m_port;
    QString m_user;
    QString m_passFile;
};

// A server of one test alone, which it may stop and start again: for a server that goes away in
// the middle of the work: a commit it acknowledged survives that. It takes the shared server's
// password, so PGPASSFILE serves both.
class PgPrivateServer : public PgTestServer {
  public:
    // nullptr when the shared server is not available or this one did not start.
    static std::unique_ptr<PgPrivateServer> Start();
    ~PgPrivateServer() override;

    // pg_ctl stop -m immediate: the server ends at once, its clients' connections break.
    bool StopServer();
    bool StartServer();

  private:
    friend class PgTestServerFactory;
    PgPrivateServer(std::unique_ptr<QTemporaryDir> dir, const QString& stateFile);
    std::unique_ptr<QTemporaryDir> m_dir;
};

class PgTestDatabase {
  public:
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    QString Name() const { return m_name; }
    QString ConnectionText() const { return m_server.ConnectionText(m_name); }

  private:
    friend class PgTestServer;
    PgTestDatabase(const PgTestServer& server, const QString& name) : m_server(server), m_name(name) {}
    const PgTestServer& m_server;
    QString m_name;
};

// A plain libpq connection, for tests that look at a server database directly, outside the
// program's engine.
class PgTestClient {
  public:
    explicit PgTestClient(const QString& connectionText);
    ~PgTestClient();
    PgTestClient(const PgTestClient&) = delete;
    PgTestClient& operator=(const PgTestClient&) = delete;

    bool IsOpen() const;
    QString Error() const;
    // Runs statements without parameters (several, separated by ";").
    bool Exec(const QString& sql);
    // The rows of one statement with bound text parameters; a NULL reads as a null QString. No
    // value, and Error() says why, when the statement failed.
    std::optional<QList<QStringList>> Query(const QString& sql, const QStringList& params = {});
    // The payloads of the notifications that arrived, waiting up to ten seconds for `count`.
    QStringList Notifications(int count);

  private:
    pg_conn* m_connection;
};

// Tests on a fresh database of the shared server (m_db); skipped when the server programs are not
// installed, failed when the server is there but does not work.
class PgDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    std::unique_ptr<PgTestDatabase> m_db;
};
