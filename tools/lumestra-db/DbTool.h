#pragma once

#include "roles/Role.h"

#include <QString>
#include <QTextStream>

#include <memory>
#include <optional>

class DataFolderLock;

struct RecordImportOptions {
    QString file;
    QString encoding; // empty: detected
    bool dryRun = false;
    bool skipBad = false;
};
class DbConnection;

// The commands of the database tool. Each returns the process exit code and writes what the
// user should know to `out` and problems to `err`. Passwords that are not given in a file are
// read from `in`, one per line. Each command works on the database in a data folder, or on a server database.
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
    // Gives the login user `userName` a new password (from the file, or typed twice), without
    // the old one: a forgotten password does not lock the studio out. Works on the database of
    // the data folder, or on the server when `server` names one.
    int SetUserPassword(const QString& dataDir, const QString& server, const QString& userName,
                        const QString& passwordFile);

    // The same on the PostgreSQL server the connection text names (ServerCommands.cpp).
    // Makes the five tables with the delivered rows in a database that has none of them.
    int CreateOnServer(const QString& server, const QString& userName, const QString& passwordFile);
    // Copies an encrypted database file into a server database without the tables.
    int Import(const QString& server, const QString& file);
    // Writes the server's data into a new encrypted database file.
    int Export(const QString& server, const QString& file);
    // Makes a login a member of the group role of `role` (the desks' role for an owner) and of no
    // other of them, so it can use the tables as far as that role may; makes the group roles
    // first where an older setup lacks them.
    int Grant(const QString& server, const QString& login, Role role = Role::Owner);
    // Writes every customer record, in 编号 order, into the new file `file`: an Excel workbook, a
    // CSV text or vCard contacts by its ending (RecordExportCommand.cpp). On the server when
    // `server` names one, else on the database of the data folder.
    int ExportRecords(const QString& dataDir, const QString& server, const QString& file, bool gb18030);

    // Imports the customer records of a spreadsheet or CSV file (RecordImport.cpp), into the
    // database of the data folder or the server `server` names.
    int ImportRecords(const QString& dataDir, const QString& server, const RecordImportOptions& options);

  private:
    // The first user's password from the file, or a new one (`generated`) when none is named.
    std::optional<QString> FirstUserPassword(const QString& passwordFile, bool* generated);
    void ShowGeneratedPassword(const QString& userName, const QString& password);
    std::optional<QString> ReadSecret(const QString& file, const QString& prompt);
    std::optional<QString> ReadNewDatabasePassword(const QString& file);
    std::optional<QString> ReadNewUserPassword(const QString& file);
    // Writes the new password of every row of the user; the database is open on `connection`.
    int ReplaceUserPassword(DbConnection& connection, const QString& userName, const QString& passwordFile);
    bool DatabasePasswordGiven();
    // Replaces `mirror` (empty: none) with a copy of the database.
    int ReplaceMirror(const QString& path, const QString& mirror);
    // Takes the lock of a data folder; false (said so) while another program holds it.
    bool TakeDataFolder(DataFolderLock& lock);
    // The lock of the data folder of the database at `path`, for a command that writes it; null (said
    // so) when the database password setting is empty or another program holds the folder.
    std::unique_ptr<DataFolderLock> LockDatabase(const QString& path);
    int BadFirstPassword();
    // Opens the server; nullptr when it cannot be reached (said so).
    std::unique_ptr<DbConnection> OpenServer(const QString& server);
    int Fail(const QString& message, int exitCode = kFailed);

    QTextStream& m_in;
    QTextStream& m_out;
    QTextStream& m_err;
};
