#pragma once

#include "DbTool.h"
#include "common/ProgramInfo.h"
#include "maintenance/DatabaseCreation.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

// A program folder in a temporary directory with the delivered database and `records` seeded
// customer records, made once per benchmark program.
class BenchDatabase {
  public:
    explicit BenchDatabase(int records) {
        QString log;
        QString noInput;
        QTextStream in(&noInput);
        QTextStream out(&log);
        DbTool tool(in, out, out);
        if (tool.Create(m_dir.path(), "admin", {}) != 0 || tool.Seed(m_dir.path(), records, 1) != 0)
            throw std::runtime_error(log.toStdString());
        ProgramInfo::SetProgramDir(m_dir.path());
    }
    QString ProgramDir() const { return m_dir.path(); }
    QString DbPath() const { return DatabaseCreation::DatabasePathIn(m_dir.path()); }

  private:
    QTemporaryDir m_dir;
};
