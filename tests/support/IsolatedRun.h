#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// What a test run must not take from the developer's environment: the tests' data live in their
// temporary program folders, never where a user's setting points, and no server chosen by the
// environment or a saved choice in the user's configuration folder (replaced by an empty one for
// the run) reaches them.
class IsolatedRun {
  public:
    IsolatedRun() {
        qunsetenv("LUMESTRA_DATA_DIR");
        qunsetenv("LUMESTRA_DB_URL");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

  private:
    QTemporaryDir m_config;
};
