#pragma once

#include "db/AccessDb.h"

#include <QByteArray>

// Sets the database password setting, as LUMESTRA_DB_PASSWORD does at start, while it lives; the
// previous setting comes back afterwards.
class PasswordSetting {
  public:
    explicit PasswordSetting(const QByteArray& value) : m_previous(DatabasePassword().toUtf8()) {
        qputenv("LUMESTRA_DB_PASSWORD", value);
        TakeDatabasePassword();
    }
    ~PasswordSetting() {
        qputenv("LUMESTRA_DB_PASSWORD", m_previous);
        TakeDatabasePassword();
    }
    PasswordSetting(const PasswordSetting&) = delete;
    PasswordSetting& operator=(const PasswordSetting&) = delete;

  private:
    QByteArray m_previous;
};
