#pragma once

#include <QString>
#include <QTextStream>

// The commands of the database tool. Each returns the process exit code and writes what the
// user should know to `out` and problems to `err`.
class DbTool {
  public:
    DbTool(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}

    // Makes dbo/mydbo.mdb under the program folder; never overwrites a database.
    int Create(const QString& programDir, const QString& userName, const QString& passwordFile);
    // Gives the database (and its mirror copy) a new password; the old one is the current setting.
    int Rekey(const QString& programDir, const QString& newPasswordFile);
    int Seed(const QString& programDir, int count, quint64 seed);

    static QString DatabasePathIn(const QString& programDir);

  private:
    QString ReadSecret(const QString& file, const QString& prompt);
    int Fail(const QString& message);

    QTextStream& m_out;
    QTextStream& m_err;
};
