#pragma once

#include "db/server/ServerChoice.h"
#include "support/ScopedEnvironment.h"

#include <QTemporaryDir>

#include <optional>

// The user's folders and libpq's variables for one test: HOME and XDG_CONFIG_HOME in a temporary
// folder, no server chosen by the environment, no libpq setting taken from it.
class UserFolders {
  public:
    QString Path(const QString& relative) const { return m_tmp.filePath(relative); }
    QString Home() const { return Path("home"); }
    QString HomePasswordFile() const { return Home() + "/.pgpass"; }

  private:
    QTemporaryDir m_tmp;
    ScopedEnvironment m_home{"HOME", Path("home").toUtf8()};
    ScopedEnvironment m_config{"XDG_CONFIG_HOME", Path("config").toUtf8()};
    ScopedEnvironment m_url{ServerChoice::kUrlVariable, std::nullopt};
    ScopedEnvironment m_passFile{"PGPASSFILE", std::nullopt};
    ScopedEnvironment m_host{"PGHOST", std::nullopt};
    ScopedEnvironment m_hostaddr{"PGHOSTADDR", std::nullopt};
    ScopedEnvironment m_service{"PGSERVICE", std::nullopt};
    ScopedEnvironment m_user{"PGUSER", std::nullopt};
    ScopedEnvironment m_sslMode{"PGSSLMODE", std::nullopt};
};
