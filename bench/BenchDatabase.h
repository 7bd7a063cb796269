#pragma once

#include "DbTool.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/SqlConnection.h"
#include "db/file/Sqlite.h"
#include "filesafety/DatabaseCreation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>
#include <vector>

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
    // The mirror file in the delivered mirror folder, a copy of the database as the program's
    // start-up makes it; the program runs with it attached.
    QString MirrorPath() const {
        const QString mirror = m_dir.filePath(DataFiles::kMirrorFolder + "/" + DataFiles::kMirrorFileName);
        if (!QFile::exists(mirror) && !QFile::copy(DbPath(), mirror))
            throw std::runtime_error("cannot copy the database to the mirror folder");
        return mirror;
    }
    // The database on the plain SQLite API with the program's page size and page cache: the
    // baseline side of a benchmark. The caller closes it.
    sqlite3* OpenPlain() const {
        sqlite3* db = nullptr;
        const QByteArray key = DatabasePassword().toUtf8();
        if (sqlite3_open_v2(DbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK ||
            sqlite3_exec(db,
                         QString("PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -%1")
                             .arg(SqlConnection::kPageCacheKib)
                             .toUtf8()
                             .constData(),
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the bench database on the plain API");
        return db;
    }

  private:
    QTemporaryDir m_dir;
};

// How many seeded records a benchmark works on: `records`, or LUMESTRA_BENCH_RECORDS when it is
// set (for a run at 1,000,000 records).
inline int BenchRecords(int records) {
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("LUMESTRA_BENCH_RECORDS", &ok);
    return ok && set > 0 ? set : records;
}

// The positions of the columns `names` among a statement's result columns, in the order of `names`.
inline std::vector<int> ColumnPositions(sqlite3_stmt* stmt, const QStringList& names) {
    std::vector<int> positions;
    for (const QString& name : names)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            if (name == QString::fromUtf8(sqlite3_column_name(stmt, c)))
                positions.push_back(c);
    return positions;
}
