#pragma once

#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement with its parameters bound in order as text; finalized on every path.
class SqlStatement {
  public:
    SqlStatement(sqlite3* db, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Bind(const QStringList& values);
    // Steps once: true with a row ready, false when done or failed (see Failed()).
    bool Step();
    bool Failed() const { return !m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    sqlite3_stmt* Handle() const { return m_stmt; }

  private:
    void Fail();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
};
