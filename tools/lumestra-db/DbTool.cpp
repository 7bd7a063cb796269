#include "DbTool.h"

#include "Schema.h"
#include "Seeder.h"
#include "db/AccessDb.h"
#include "db/SqlConnection.h"
#include "db/StaticResultSet.h"
#include "users/PasswordHash.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const int kMaxPasswordBytes = 10;

QString GeneratePassword() {
    const QString alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    if (sodium_init() < 0)
        return password;
    for (int i = 0; i < kMaxPasswordBytes; ++i)
        password += alphabet.at(int(randombytes_uniform(uint32_t(alphabet.size()))));
    return password;
}

QString ReadLineWithoutEcho() {
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return line;
}

} // namespace

QString DbTool::DatabasePathIn(const QString& programDir) {
    return QDir(programDir).absoluteFilePath("dbo/mydbo.mdb");
}

int DbTool::Create(const QString& programDir, const QString& userName, const QString& passwordFile) {
    const QString path = DatabasePathIn(programDir);
    if (QFileInfo::exists(path))
        return Fail("A database already exists at " + path + "; it is left as it is.");
    const QString mirrorFolder = QDir(programDir).absoluteFilePath("mirror");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !QDir().mkpath(mirrorFolder))
        return Fail("Cannot create the folders under " + programDir);
    const bool generated = passwordFile.isEmpty();
    const QString password = generated ? GeneratePassword() : ReadSecret(passwordFile, {});
    if (password.isEmpty() || password.toUtf8().size() > kMaxPasswordBytes)
        return Fail("The first user's password must be 1 to 10 bytes long.");

    SqlConnection connection;
    const bool made =
        connection.Open(path, DatabasePassword(), SqlConnection::Mode::Create) &&
        connection.ExecuteNative("BEGIN") && Schema::CreateTables(connection) &&
        Schema::InsertFirstRows(connection, {QDir::toNativeSeparators(mirrorFolder + "/"), "王小姐",
                                             "经典套系", userName, HashPassword(password)}) &&
        connection.ExecuteNative("COMMIT");
    if (!made) {
        const QString error = connection.LastError();
        connection.Close();
        QFile::remove(path);
        return Fail("Cannot create the database: " + error);
    }
    m_out << "Created " << path << "\n";
    if (generated)
        m_out << "First user: " << userName << "  password: " << password
              << "  (shown only this once; change it on the user page)\n";
    return 0;
}

int DbTool::Rekey(const QString& programDir, const QString& newPasswordFile) {
    const QString path = DatabasePathIn(programDir);
    SqlConnection connection;
    if (!connection.Open(path, DatabasePassword()))
        return Fail("Cannot open " + path + ": " + connection.LastError());
    const QString password = ReadSecret(newPasswordFile, "New database password: ");
    if (password.isEmpty())
        return Fail("The new database password must not be empty.");
    if (newPasswordFile.isEmpty() && ReadSecret({}, "Repeat it: ") != password)
        return Fail("The two passwords differ; nothing was changed.");
    auto settings = connection.Query("SELECT * FROM 系统设置");
    QString mirrorFolder;
    if (settings && settings->RecordCount() > 0)
        settings->FieldText("同步数据库path", &mirrorFolder);
    if (!connection.Rekey(password))
        return Fail("Cannot change the password: " + connection.LastError());
    connection.Close();
    // The mirror is a byte copy of the database: it must carry the new password too.
    const QString mirror = mirrorFolder + "资料同步.gmd";
    if (!mirrorFolder.isEmpty() && QFileInfo::exists(mirror) &&
        !(QFile::remove(mirror) && QFile::copy(path, mirror)))
        return Fail("The password was changed, but the mirror copy " + mirror + " could not be replaced.");
    m_out << "The database password was changed. Set LUMESTRA_DB_PASSWORD to the new password.\n";
    return 0;
}

int DbTool::Seed(const QString& programDir, int count, quint64 seed) {
    const QString path = DatabasePathIn(programDir);
    SqlConnection connection;
    if (!connection.Open(path, DatabasePassword()))
        return Fail("Cannot open " + path + ": " + connection.LastError());
    Seeder seeder(seed);
    if (!seeder.AddRecords(connection, count))
        return Fail("Cannot add records: " + connection.LastError());
    m_out << "Added " << count << " records to " << path << "\n";
    return 0;
}

QString DbTool::ReadSecret(const QString& file, const QString& prompt) {
    if (file.isEmpty()) {
        m_err << prompt << Qt::flush;
        const QString line = ReadLineWithoutEcho();
        m_err << "\n" << Qt::flush;
        return line;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).remove('\n').remove('\r');
}

int DbTool::Fail(const QString& message) {
    m_err << message << "\n" << Qt::flush;
    return 1;
}
