#pragma once

#include "db/AccessDb.h"

#include <QList>

// Keeps every error a connection reports, in order, while it lives: the data layer's tests read
// the errors as values (the windows' tests see them as the messages the window level shows).
class DbErrorLog final {
  public:
    explicit DbErrorLog(CAccessDb& db) : m_db(db) {
        m_db.ReportErrorsTo([this](const DbError& error) { errors.append(error); });
    }
    ~DbErrorLog() { m_db.ReportErrorsTo({}); }
    DbErrorLog(const DbErrorLog&) = delete;
    DbErrorLog& operator=(const DbErrorLog&) = delete;

    QList<DbError> errors;

  private:
    CAccessDb& m_db;
};

// Errors read as kind and reason in test failures.
inline void PrintTo(const DbError& error, std::ostream* out) {
    *out << "{kind " << int(error.kind) << ", \"" << error.reason.toStdString() << "\"}";
}
