/*
 * Runs the command-line database tool: create a data folder's database, change its encryption key,
 * add seeded records, or set a user's password. Each command on a local folder first checks that
 * the database password from the environment is not empty, then takes the data folder lock and
 * keeps it until the command returns. Commands that write only the main file take the mirror
 * marker, so the mirror is no longer counted as matching. Secrets come from a file or from the
 * terminal with echo off; new ones typed by hand are asked for twice. Every failure goes through
 * Fail, which writes to the error stream and returns an exit code.
 */
#include "DbTool.h"

#include "Seeder.h"
#include "db/AccessDb.h"
#include "db/DataSourceOpen.h"
#include "db/core/CustomerTable.h"
#include "db/file/DatabaseIdentity.h"
#include "db/core/DbConnection.h"
#include "db/file/SqlConnection.h"
#include "db/core/StaticResultSet.h"
#include "filesafety/DataFolderLock.h"
#include "filesafety/DatabaseCreation.h"
#include "filesafety/FileReplace.h"
#include "filesafety/MirrorMarker.h"
#include "passwords/PasswordHash.h"
#include "db/core/SettingsTables.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace {

QString GeneratePassword() {
    // The alphabet leaves out I, O, l, o, 0 and 1. Every character is ASCII, so the password is
    // exactly kMaxPasswordBytes bytes long.
    const QString alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    if (sodium_init() < 0)
        return password;
    // randombytes_uniform gives an evenly spread index below the alphabet size. If sodium cannot
    // start, the function returns an empty password.
    for (int i = 0; i < DatabaseCreation::kMaxPasswordBytes; ++i)
        password += alphabet.at(int(randombytes_uniform(uint32_t(alphabet.size()))));
    return password;
}

QString ReadLineWithoutEcho(QTextStream& in) {
    termios saved{};
    // Echo is turned off only when stdin is a terminal whose settings could be read; piped input
    // is read as it comes.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = in.readLine();
    // The saved settings are put back after the read, so the terminal echoes again after the
    // prompt.
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return line;
}

// Checks whether a fresh connection opens the file with this password; Rekey uses it to read the
// real outcome from the file.
bool OpensWith(const QString& path, const QString& password) {
    SqlConnection connection;
    return connection.Open(path, password);
}

} // namespace

int DbTool::Create(const QString& dataDir, const QString& userName, const QString& passwordFile) {
    const QString path = DatabaseCreation::DatabasePathIn(dataDir);
    // The lock is taken before the existence check, so another process cannot create the database
    // between the check and the creation.
    const std::unique_ptr<DataFolderLock> lock = LockDatabase(path);
    if (!lock)
        return kFailed;
    const QString exists = "A database already exists at " + path + "; it is left as it is.";
    // This is checked before reading or generating a password, so an existing database never
    // triggers a prompt.
    if (DatabaseCreation::DatabaseThere(dataDir))
        return Fail(exists, kDatabaseExists);
    bool generated = false;
    const std::optional<QString> password = FirstUserPassword(passwordFile, &generated);
    if (!password)
        return kFailed;
    // Creation can still report AlreadyThere or a password that does not fit. The switch covers
    // each result and only continues on Created.
    const DatabaseCreation::Outcome outcome = DatabaseCreation::Create(dataDir, userName, *password);
    switch (outcome.result) {
    case DatabaseCreation::Result::Created:
        break;
    case DatabaseCreation::Result::AlreadyThere:
        return Fail(exists, kDatabaseExists);
    case DatabaseCreation::Result::BadPassword:
        return BadFirstPassword();
    case DatabaseCreation::Result::FoldersUncreatable:
        return Fail("Cannot create the folders under " + dataDir);
    case DatabaseCreation::Result::Failed:
        return Fail("Cannot create the database: " + outcome.error);
    }
    m_out << "Created " << path << "\n";
    // A generated password is printed only after creation succeeds, so a failed run never shows
    // one.
    if (generated)
        ShowGeneratedPassword(userName, *password);
    return kDone;
}

std::optional<QString> DbTool::FirstUserPassword(const QString& passwordFile, bool* generated) {
    *generated = passwordFile.isEmpty();
    // With no file given, a password is generated; otherwise the first line of the file is used,
    // and the prompt is not needed.
    return *generated ? std::optional<QString>(GeneratePassword()) : ReadSecret(passwordFile, {});
}

void DbTool::ShowGeneratedPassword(const QString& userName, const QString& password) {
    m_out << "First user: " << userName << "  password: " << password
          << "  (shown only this once; change it on the user page)\n";
}

int DbTool::Rekey(const QString& dataDir, const QString& newPasswordFile) {
    const QString path = DatabaseCreation::DatabasePathIn(dataDir);
    const std::unique_ptr<DataFolderLock> lock = LockDatabase(path);
    if (!lock)
        return kFailed;
    SqlConnection connection;
    // The database must open with the current password before the new one is asked for, so a wrong
    // environment password stops the command early.
    if (!connection.Open(path, DatabasePassword()))
        return Fail("Cannot open " + path + ": " + connection.LastError());
    const std::optional<QString> password = ReadNewDatabasePassword(newPasswordFile);
    if (!password)
        return kFailed;
    // The mirror folder is read from the settings now, while the file still opens with the old
    // password.
    auto settings = connection.Query(SystemSettingsTable::SelectAll());
    QString mirrorFolder;
    if (settings && settings->RecordCount() > 0)
        settings->FieldText(SystemSettingsTable::kMirrorFolderColumn, &mirrorFolder);
    // A file that cannot be written (read-only, locked by another program, no room for a page)
    // is found before anything changes, with the engine's reason.
    if (!connection.ProbeWrite())
        return Fail("The database password was not changed: " + connection.LastError() + ". " + path +
                    " still opens with the old password.");
    // From here on the main file changes alone, so the mirror stops counting as matching.
    MirrorMarker::Take(path);
    // Read while both files open with the old password. A database copied from another data
    // folder takes an identity of its own here, so the original's mirror is not taken for its own.
    DatabaseIdentity::Claim(connection, path);
    // When no mirror folder is set, this path is only the file name; the call below then passes an
    // empty path.
    const QString mirror = mirrorFolder + DataFiles::kMirrorFileName;
    const bool foreignMirror =
        !mirrorFolder.isEmpty() && DatabaseIdentity::BelongsToAnother(mirror, path, DatabasePassword());
    // The engine does not report every failure of a rekey, so the outcome is read from the file.
    const bool rekeyed = connection.Rekey(*password);
    // The error is read before the connection is closed, to keep the reason for a failed rekey.
    const QString error = connection.LastError();
    connection.Close();
    // Outcomes: it opens with the new password, so the change worked; it opens with only the old
    // one, so nothing changed; it opens with neither, so the file is lost.
    if (!OpensWith(path, *password)) {
        // If Rekey reported success but the new password does not open the file, the engine's
        // error is not the reason, so a fixed explanation is used.
        const QString reason = rekeyed ? "the file could not be rewritten (is the disk full?)" : error;
        if (!OpensWith(path, DatabasePassword()))
            return Fail("The database password change failed: " + reason + ". " + path +
                        " now opens with neither password; restore it from a backup or its mirror.");
        return Fail("The database password was not changed: " + reason + ". " + path +
                    " still opens with the old password.");
    }
    // This is flushed before the mirror step, so the success message is out even if replacing the
    // mirror fails.
    m_out << "The database password was changed. Set LUMESTRA_DB_PASSWORD to the new password.\n"
          << Qt::flush;
    if (foreignMirror) {
        m_out << "The mirror copy " << mirror << " belongs to another database; it was left as it is.\n";
        return kDone;
    }
    // An empty path tells ReplaceMirror there is no mirror folder.
    return ReplaceMirror(path, mirrorFolder.isEmpty() ? QString() : mirror);
}

// The mirror is a byte copy of the database: it must carry the new password too. The old mirror
// stays in place until the whole new copy is there.
int DbTool::ReplaceMirror(const QString& path, const QString& mirror) {
    // With no mirror folder or no mirror file, there is nothing to re-encrypt and the command
    // succeeds.
    if (mirror.isEmpty() || !QFileInfo::exists(mirror))
        return kDone;
    // The main file is copied over the mirror through ReplaceFile; any result other than Copied
    // leaves the old mirror and reports a failure.
    if (ReplaceFile(path, mirror, CopyFileContents) != FileCopyResult::Copied)
        return Fail("But the mirror copy " + mirror +
                    " could not be replaced; it keeps the old password until the program copies it "
                    "afresh at its next start.");
    m_out << "The mirror copy " << mirror << " was replaced.\n";
    return kDone;
}

int DbTool::Seed(const QString& dataDir, int count, quint64 seed) {
    const QString path = DatabaseCreation::DatabasePathIn(dataDir);
    const std::unique_ptr<DataFolderLock> lock = LockDatabase(path);
    if (!lock)
        return kFailed;
    SqlConnection connection;
    if (!connection.Open(path, DatabasePassword()))
        return Fail("Cannot open " + path + ": " + connection.LastError());
    // The records reach the database alone: the mirror no longer counts as in step.
    MirrorMarker::Take(path);
    // The records come from a Seeder built from the given seed value.
    Seeder seeder(seed);
    // On failure the engine's last error is reported; the mirror marker has already been taken.
    if (!seeder.AddRecords(connection, count))
        return Fail("Cannot add records: " + connection.LastError());
    m_out << "Added " << count << " records to " << path << "\n";
    return kDone;
}

int DbTool::SetUserPassword(const QString& dataDir, const QString& server, const QString& userName,
                            const QString& passwordFile) {
    // A server connection needs no data folder lock or mirror marker; the password goes straight
    // to that server.
    if (!server.isEmpty()) {
        const std::unique_ptr<DbConnection> connection = OpenServer(server);
        return connection ? ReplaceUserPassword(*connection, userName, passwordFile) : kFailed;
    }
    const QString path = DatabaseCreation::DatabasePathIn(dataDir);
    const std::unique_ptr<DataFolderLock> lock = LockDatabase(path);
    if (!lock)
        return kFailed;
    QString error;
    // OpenDataSource is given the path and the database password, with the third field empty.
    const std::unique_ptr<DbConnection> connection = OpenDataSource({path, DatabasePassword(), {}}, &error);
    if (!connection)
        return Fail("Cannot open " + path + ": " + error);
    // The change reaches the database alone: the mirror no longer counts as in step.
    MirrorMarker::Take(path);
    return ReplaceUserPassword(*connection, userName, passwordFile);
}

int DbTool::ReplaceUserPassword(DbConnection& connection, const QString& userName,
                                const QString& passwordFile) {
    const QString users = "SELECT * FROM admin WHERE 用户名 = ?";
    const std::unique_ptr<StaticResultSet> rows = connection.Query(users, {userName});
    if (!rows)
        return Fail("Cannot read the users: " + connection.LastError());
    // The user is checked before any prompt, so an unknown name never asks for a password.
    if (rows->RecordCount() == 0)
        return Fail("There is no user \"" + userName + "\"; nothing was changed.");
    const std::optional<QString> password = ReadNewUserPassword(passwordFile);
    if (!password)
        return kFailed;
    // The UPDATE matches by name, so every row with that name gets the same new hash.
    if (!connection.Execute("UPDATE admin SET 密码 = ? WHERE 用户名 = ?",
                            {HashPassword(*password), userName}))
        return Fail("The password was not changed: " + connection.LastError());
    m_out << "The password of user " << userName << " was changed.\n";
    return kDone;
}

std::optional<QString> DbTool::ReadSecret(const QString& file, const QString& prompt) {
    // An empty file name means the secret is typed. The prompt goes to the error stream, and a
    // newline follows, because echo also hid the Enter key.
    if (file.isEmpty()) {
        m_err << prompt << Qt::flush;
        const QString line = ReadLineWithoutEcho(m_in);
        m_err << "\n" << Qt::flush;
        return line;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Fail("Cannot read the password file " + file + ": " + f.errorString());
        return std::nullopt;
    }
    // Only the first line of the file is used, with LF and CR removed, so a file saved with CRLF
    // endings gives the same password. An empty file gives an empty password.
    return QString::fromUtf8(f.readLine()).remove('\n').remove('\r');
}

std::optional<QString> DbTool::ReadNewDatabasePassword(const QString& file) {
    const std::optional<QString> password = ReadSecret(file, "New database password: ");
    if (!password)
        return std::nullopt;
    // An empty database password is refused here, matching the check in DatabasePasswordGiven.
    if (password->isEmpty()) {
        Fail("The new database password must not be empty.");
        return std::nullopt;
    }
    // The repeat is asked for only when typed; a password read from a file is used as it is.
    if (file.isEmpty() && ReadSecret({}, "Repeat it: ") != password) {
        Fail("The two passwords differ; nothing was changed.");
        return std::nullopt;
    }
    return password;
}

std::optional<QString> DbTool::ReadNewUserPassword(const QString& file) {
    const std::optional<QString> password = ReadSecret(file, "New password: ");
    if (!password)
        return std::nullopt;
    // PasswordFits sets the limits on a user's password; the message states them.
    if (!DatabaseCreation::PasswordFits(*password)) {
        Fail(
            "The password must be 1 to 10 bytes long (a Chinese character counts two); nothing was changed.");
        return std::nullopt;
    }
    if (file.isEmpty() && ReadSecret({}, "Repeat it: ") != password) {
        Fail("The two passwords differ; nothing was changed.");
        return std::nullopt;
    }
    return password;
}

// An empty password would leave the customer data unencrypted.
bool DbTool::DatabasePasswordGiven() {
    // The password is read again on each call; an empty value stops every local command before the
    // lock is taken.
    if (!DatabasePassword().isEmpty())
        return true;
    Fail("LUMESTRA_DB_PASSWORD is empty: the database password must not be empty.");
    return false;
}

std::unique_ptr<DataFolderLock> DbTool::LockDatabase(const QString& path) {
    if (!DatabasePasswordGiven())
        return nullptr;
    auto lock = std::make_unique<DataFolderLock>(path);
    // The lock is returned only once acquired; the caller's unique_ptr keeps it held for the rest
    // of the command.
    return TakeDataFolder(*lock) ? std::move(lock) : nullptr;
}

// The program or another command writing the same data folder would miss this command's changes
// in its mirror, or this command would miss its: the command does not start.
bool DbTool::TakeDataFolder(DataFolderLock& lock) {
    if (lock.Acquire())
        return true;
    // Owner describes the process holding the lock, so the message can name its user, computer,
    // process and pid.
    const DataFolderLock::Holder holder = lock.Owner();
    Fail("The folder " + QFileInfo(lock.Path()).absolutePath() + " is in use by user " + holder.user +
         " on computer " + holder.computer + ", process " + holder.process + " (" +
         QString::number(holder.pid) + "); nothing was changed. Try again when it has ended.");
    return false;
}

int DbTool::BadFirstPassword() {
    return Fail("The first user's password must be 1 to 10 bytes long (a Chinese character counts two).");
}

// Each message ends with a newline and is flushed at once, so it appears before the process exits
// with the returned code.
int DbTool::Fail(const QString& message, int exitCode) {
    m_err << message << "\n" << Qt::flush;
    return exitCode;
}
