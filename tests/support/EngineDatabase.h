#pragma once

#include "db/core/DbConnection.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class PgTestDatabase;
class PgTestServer;

// The two engines the customer data can live on.
enum class Engine { File, Server };

inline void PrintTo(Engine engine, std::ostream* os) {
    *os << (engine == Engine::File ? "File" : "Server");
}

// A customer database as the programs make it, on either engine: the encrypted file of the
// temporary program folder, or a fresh database of the test server with the same tables and
// first rows. Data is put in and read back through a connection of its own.
class EngineDatabase {
  public:
    // A server database lives on `server`, else on the test run's shared server.
    explicit EngineDatabase(Engine engine, PgTestServer* server = nullptr);
    ~EngineDatabase();

    // Empty when the database is there; else why not (the test server's programs are missing).
    QString Unavailable() const { return m_unavailable; }
    DataSource Source() const;
    const TestDatabase& Files() const { return m_files; }

    void Exec(const QString& statement, const QStringList& params = {}) const;
    QStringList Column(const QString& statement, const QString& column, const QStringList& params = {}) const;
    // Adds a customer record with the given column values and returns its 编号.
    QString AddRecord(const QStringList& names, const QStringList& values) const;

  private:
    std::unique_ptr<DbConnection> Connect() const;

    TestDatabase m_files;
    std::unique_ptr<PgTestDatabase> m_server;
    QString m_unavailable;
};

// GoogleTest names for tests with the engine as their parameter.
inline std::string EngineTestName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::File ? "File" : "Server";
}
