#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

// The commands of the database tool. Each returns the process exit code and writes what the
// user should know to `out` and problems to `err`. Passwords that are not given in a file are
// read from `in`, one per line. Each command works on the database in a data folder.
class DbTool {
  public:
    enum ExitCode { kDone = 0, kFailed = 1, kWrongUse = 2, kDatabaseExists = 3 };

    DbTool(QTextStream& in, QTextStream& out, QTextStream& err) : m_in(in), m_out(out), m_err(err) {}

    // Makes dbo/mydbo.mdb in the data folder; never overwrites a database.
    int Create(const QString& dataDir, const QString& userName, const QString& passwordFile);
    // Gives the database (and its mirror copy) a new password; the old one is the current setting.
    // Succeeds only when the file then opens with the new password.
    int Rekey(const QString& dataDir, const QString& newPasswordFile);
    // Adds `count` sample records made from `seed`.
    int Seed(const QString& dataDir, int count, quint64 seed);

  private:
    std::optional<QString> ReadSecret(const QString& file, const QString& prompt);
    std::optional<QString> ReadNewDatabasePassword(const QString& file);
    bool DatabasePasswordGiven();
    int ReplaceMirror(const QString& path, const QString& mirrorFolder);
    int Fail(const QString& message, int exitCode = kFailed);

    QTextStream& m_in;
    QTextStream& m_out;
    QTextStream& m_err;
};
