// Kills the real main window (crash_driver) with SIGKILL at random moments while it writes, then
// checks what a studio relies on: the database opens and passes the engine's integrity check,
// every change the program reported done is there, and the next start brings the mirror in step
// (the same rows in every table, no temporary copy left, one mirror where the setting says).
//
// Usage: crash_campaign DRIVER TOOL [--trials N] [--actions a,b,...] [--max-delay MS] [--seed S]
// Prints one line per failure and a count per action; exits 1 when any trial failed.

#include "db/AccessDb.h"
#include "db/core/CustomerTable.h"
#include "db/file/SqlConnection.h"
#include "db/file/SqlStatement.h"
#include "db/file/Sqlite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>

namespace {

// The column the save action writes; CheckAfterKill reads it back for each acknowledged save.
const QString kAddress = "家庭地址";

// Returns empty on success, else the command line and its standard error. A run that takes longer
// than 120 s, crashes or exits non-zero counts as failed; an empty env keeps the inherited
// environment.
QString Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + " " + args.join(' ') + " failed: " + process.readAllStandardError();
    return {};
}

// Every row of every table of a database file, as text; empty when the file does not open whole.
class Contents {
  public:
    // A file that does not open or fails the integrity check, or a table query that does not bind,
    // returns early with m_whole still false.
    explicit Contents(const QString& path) {
        SqlConnection connection;
        if (!connection.Open(path, DatabasePassword()) || !Intact(connection))
            return;
        for (const QString& table : DataFiles::kTables) {
            // Rows are read in rowid order so that two files with the same rows compare equal;
            // each row becomes its columns joined by '|', keyed by table.
            SqlStatement rows(connection.Handle(), "SELECT * FROM \"" + table + "\" ORDER BY rowid");
            if (!rows.Bind({}))
                return;
            while (rows.Step()) {
                QStringList row;
                for (int c = 0; c < sqlite3_column_count(rows.Handle()); ++c)
                    row.append(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(rows.Handle(), c))));
                m_rows[table].append(row.join('|'));
            }
        }
        m_whole = true;
    }
    bool Whole() const { return m_whole; }
    // Two Contents are equal only when both are whole or both are not, and every table holds the
    // same rows in the same order.
    bool operator==(const Contents& other) const { return m_whole == other.m_whole && m_rows == other.m_rows; }
  private:
    static bool Intact(const SqlConnection& connection) {
        SqlStatement check(connection.Handle(), "PRAGMA integrity_check");
        // The integrity check's first row is the text "ok" when the file passes.
        return check.Bind({}) && check.Step() &&
               QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check.Handle(), 0))) == "ok";
    }

    bool m_whole = false;
    QMap<QString, QStringList> m_rows;
};

// The text of the first row's first column of a query on a database file; empty when none.
QString FirstValue(const QString& path, const QString& sql, const QStringList& params = {}) {
    SqlConnection connection;
    if (!connection.Open(path, DatabasePassword()))
        return {};
    SqlStatement value(connection.Handle(), sql);
    if (!value.Bind(params) || !value.Step())
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(value.Handle(), 0)));
}

QString StoredValue(const QString& path, const QString& id, const QString& column) {
    // The column name is quoted into the SQL text while the id is bound; a missing record gives an
    // empty string.
    return FirstValue(path, "SELECT \"" + column + "\" FROM 列表 WHERE 编号 = ?", {id});
}

// The lines a driver wrote before it was killed.
struct AckLines {
    QStringList lines;
    explicit AckLines(const QString& path) {
        QFile file(path);
        // A log that cannot be opened leaves no lines.
        if (file.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The subjects of the "ok VERB ..." lines, in order.
    QStringList Done(const QString& verb) const {
        QStringList done;
        for (const QString& line : lines)
            if (line.startsWith("ok " + verb + " "))
                done.append(line.mid(4 + verb.size()));
        return done;
    }
    // The subject of a "try VERB" line that has no outcome: the write in flight at the kill.
    QString InFlight(const QString& verb) const {
        // Only the last line counts; "try " plus the space after the verb is 5 characters, so "try
        // move /x" gives "/x".
        return !lines.isEmpty() && lines.last().startsWith("try " + verb + " ") ? lines.last().mid(5 + verb.size())
                                                                                : QString();
    }
};

class Campaign {
  public:
    Campaign(QString driver, QString tool, int maxDelayMs, quint32 seed)
        : m_driver(std::move(driver)), m_tool(std::move(tool)), m_maxDelayMs(maxDelayMs), m_random(seed) {}

    // Builds the files every trial copies: a password file, a template data folder that the tool
    // creates and seeds with 3000 records, and two backups, where B.gmd loses the records above
    // 2950. Returns empty, or what failed.
    QString Prepare() {
        const QString password = m_work.filePath("first-user");
        QFile file(password);
        if (!file.open(QIODevice::WriteOnly) || file.write("secret1\n") < 0)
            return "cannot write " + password;
        file.close();
        const QString data = m_work.filePath("template");
        QString error = Run(m_tool, {"create", "--dir", data, "--password-file", password});
        if (error.isEmpty())
            error = Run(m_tool, {"seed", "--dir", data, "--count", "3000"});
        if (!error.isEmpty())
            return error;
        // The second backup to restore holds fewer records than the first.
        QFile::copy(data + "/" + DataFiles::kDatabase, m_work.filePath("A.gmd"));
        QFile::copy(data + "/" + DataFiles::kDatabase, m_work.filePath("B.gmd"));
        SqlConnection b;
        if (!b.Open(m_work.filePath("B.gmd"), DatabasePassword()) ||
            !b.Execute("DELETE FROM 列表 WHERE 编号 > 2950"))
            return "cannot make B.gmd";
        return {};
    }

    // One trial: empty when everything held, else what did not.
    QString Trial(const QString& action, int n) {
        // Each trial gets its own folder, named by action and number, with its data, dbo, mirror
        // and config folders made before the driver starts.
        const QString dir = m_work.filePath(action + QString::number(n));
        const QString data = dir + "/data";
        QDir().mkpath(data + "/dbo");
        QDir().mkpath(data + "/mirror");
        QDir().mkpath(dir + "/config");
        const QString database = data + "/" + DataFiles::kDatabase;
        const QStringList folders = Folders(action, dir);
        // The restore backups are copied from the shared ones with their mirror setting pointed at
        // this trial's folder; the folders of the other actions are simply made.
        if (!CopyWithMirrorIn(m_work.filePath("template/") + DataFiles::kDatabase, database, data))
            return "cannot copy the database";
        for (const QString& folder : folders)
            if (!(folder.endsWith(".gmd") ? CopyWithMirrorIn(m_work.filePath(QFileInfo(folder).fileName()), folder, data)
                                          : QDir().mkpath(folder)))
                return "cannot make " + folder;
        // These contents are what an unfinished restore must leave when no restore was reported
        // done.
        const Contents before(database);
        const QString log = dir + "/acks";
        // The stages run in order and stop at the first failure: the kill, the state right after
        // it, a restart of the driver with a separate log, and the state after that start.
        QString failure = KillDuring(action, log, folders, Environment(dir));
        const QStringList lines = AckLines(log).lines;
        // Every acknowledged write is counted, even in a trial that fails later.
        m_done += lines.filter(QRegularExpression("^ok ")).size();
        if (failure.isEmpty())
            failure = CheckAfterKill(action, data, AckLines(log), before);
        if (failure.isEmpty())
            failure = Run(m_driver, {"start", dir + "/restart-acks"}, Environment(dir));
        if (failure.isEmpty())
            failure = CheckNextStart(action, data, folders, AckLines(log));
        if (failure.isEmpty())
            QDir(dir).removeRecursively();
        else
            m_work.setAutoRemove(false); // kept to be looked at
        return failure + (failure.isEmpty() ? QString() : " (in " + dir + ")");
    }

    // Writes the program reported done in the trials so far.
    int Done() const { return m_done; }

  private:
    // A copy of a database whose mirror folder is the one of the trial's data folder, as the
    // studio's own files would name it.
    static bool CopyWithMirrorIn(const QString& from, const QString& to, const QString& data) {
        SqlConnection settings;
        // The mirror path is given a trailing slash because CheckNextStart appends the mirror file
        // name to it directly.
        return QFile::copy(from, to) && settings.Open(to, DatabasePassword()) &&
               settings.Execute("UPDATE 系统设置 SET 同步数据库path = ?", {data + "/mirror/"});
    }
    // The extra arguments for each action: the folder for backups, the two backups to restore in
    // turn, or the two places to move the mirror to.
    QStringList Folders(const QString& action, const QString& dir) const {
        if (action == "backup" || action == "autobackup")
            return {dir + "/backups"};
        if (action == "restore")
            return {dir + "/A.gmd", dir + "/B.gmd"};
        if (action == "move")
            return {dir + "/mirrorA", dir + "/mirrorB"};
        return {};
    }
    QProcessEnvironment Environment(const QString& dir) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the program's data and config at the trial folder, gives it the password, runs Qt
        // without a display, and removes any LUMESTRA_DB_URL inherited from the environment.
        env.insert("LUMESTRA_DATA_DIR", dir + "/data");
        env.insert("LUMESTRA_DB_PASSWORD", DatabasePassword());
        env.insert("XDG_CONFIG_HOME", dir + "/config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("LUMESTRA_DB_URL");
        return env;
    }

    QString KillDuring(const QString& action, const QString& log, const QStringList& folders,
                       const QProcessEnvironment& env) {
        QProcess driver;
        driver.setProcessEnvironment(env);
        // The driver gets the action, the log path and the action's folders as its arguments.
        driver.start(m_driver, QStringList{action, log} + folders);
        // Waiting on the process (not sleeping) is what notices that it ended.
        for (int waited = 0; !AckLines(log).lines.contains("ready"); waited += 10)
            if (waited > 60000 || driver.waitForFinished(10))
                return "the driver did not start: " + driver.readAllStandardError();
        // The random wait, below m_maxDelayMs, starts only after "ready"; waitForFinished both
        // waits and notices an early end, and a driver that ends before the kill fails the trial.
        if (driver.waitForFinished(int(m_random.bounded(m_maxDelayMs))))
            return "the driver ended by itself: " + driver.readAllStandardError();
        ::kill(pid_t(driver.processId()), SIGKILL);
        // Waits for the killed process to end before its files are read.
        driver.waitForFinished(10000);
        return {};
    }

    QString CheckAfterKill(const QString& action, const QString& data, const AckLines& acks,
                           const Contents& before) const {
        const QString database = data + "/" + DataFiles::kDatabase;
        const Contents contents(database);
        if (!contents.Whole())
            return "the database does not open whole";
        if (action == "save") {
            QMap<QString, QString> saved;
            for (const QString& done : acks.Done("save"))
                saved[done.section(' ', 0, 0)] = done.section(' ', 1);
            const QString inFlight = acks.InFlight("save");
            for (auto it = saved.begin(); it != saved.end(); ++it) {
                const QString stored = StoredValue(database, it.key(), kAddress);
                // The record may instead hold the value of the save in flight at the kill, which
                // was never reported but may have landed.
                if (stored != it.value() && inFlight != it.key() + " " + stored)
                    return "record " + it.key() + " holds " + stored + " instead of " + it.value();
            }
        }
        // Acknowledged inserts must be present and acknowledged deletes absent; a missing record
        // reads back as an empty 编号.
        for (const QString& id : acks.Done("insert"))
            if (StoredValue(database, id, "编号").isEmpty())
                return "inserted record " + id + " is missing";
        for (const QString& id : acks.Done("delete"))
            if (!StoredValue(database, id, "编号").isEmpty())
                return "deleted record " + id + " is back";
        if (action == "restore") {
            const QStringList done = acks.Done("restore");
            QList<Contents> allowed;
            // After a restore the database may equal the backup being restored at the kill, the
            // last one reported done, or, when none was done, the contents before the kill.
            if (!acks.InFlight("restore").isEmpty())
                allowed.append(Contents(acks.InFlight("restore")));
            allowed.append(done.isEmpty() ? before : Contents(done.last()));
            if (!allowed.contains(contents))
                return "the database is neither the restored backup nor the one before";
        }
        // A reported backup that does not exist is skipped; one that exists must open whole.
        for (const QString& backup : acks.Done("backup") + acks.Done("autobackup"))
            if (QFileInfo::exists(backup) && !Contents(backup).Whole())
                return "backup " + backup + " does not open whole";
        return {};
    }

    QString CheckNextStart(const QString& action, const QString& data, const QStringList& folders,
                           const AckLines& acks) const {
        const QString database = data + "/" + DataFiles::kDatabase;
        const Contents contents(database);
        // The mirror folder is read from the settings as the restart left them, and the mirror
        // file name is appended to it.
        const QString folder = FirstValue(database, "SELECT 同步数据库path FROM 系统设置");
        const Contents mirror(folder + DataFiles::kMirrorFileName);
        // The mirror must be whole and hold the same rows as the main database.
        if (!mirror.Whole() || !(mirror == contents))
            return "the mirror in " + folder + " is not in step after the next start";
        if (!QFileInfo::exists(data + "/dbo/" + DataFiles::kMirrorMarkerFileName))
            return "the next start did not end with the mirror in step";
        // The places checked at the end for hidden files; a move also adds its two targets.
        QStringList places = {data + "/dbo", data + "/mirror"};
        if (action == "move") {
            places += folders;
            const QStringList moved = acks.Done("move");
            // The setting must name the last reported move target, the original mirror folder when
            // no move was reported, or the move in flight; the setting is compared after
            // cleanPath, which drops its trailing slash.
            const QString expected = moved.isEmpty() ? data + "/mirror" : moved.last();
            const QString inFlight = acks.InFlight("move");
            if (QDir::cleanPath(folder) != expected && QDir::cleanPath(folder) != inFlight)
                return "the mirror setting names " + folder + " after moves to " + moved.join(',');
            // No mirror file may remain in any of the three places except the one the setting
            // names.
            for (const QString& place : {data + "/mirror", folders[0], folders[1]})
                if (QDir::cleanPath(place) != QDir::cleanPath(folder) &&
                    QFileInfo::exists(place + "/" + DataFiles::kMirrorFileName))
                    return "a mirror is left in " + place + ", which the setting does not name";
        }
        // Any file whose name starts with a dot in these places counts as a temporary copy left
        // behind.
        for (const QString& place : places)
            for (const QString& name : QDir(place).entryList(QDir::Files | QDir::Hidden))
                if (name.startsWith('.'))
                    return "left behind: " + place + "/" + name;
        return {};
    }

    const QString m_driver;
    const QString m_tool;
    const int m_maxDelayMs;
    QRandomGenerator m_random;
    QTemporaryDir m_work;
    int m_done = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TakeDatabasePassword();
    QCommandLineParser parser;
    parser.addPositionalArgument("driver", "crash_driver");
    parser.addPositionalArgument("tool", "lumestra-db");
    parser.addOption({"trials", "Trials per action.", "N", "100"});
    parser.addOption({"actions", "Actions to try.", "LIST", "save,insert,delete,backup,restore,autobackup,move"});
    parser.addOption({"max-delay", "Longest wait before the kill, in milliseconds.", "MS", "1500"});
    parser.addOption({"seed", "Seed of the kill moments.", "S", "1"});
    parser.process(app);
    // Exactly two positional arguments, the driver and the tool, are needed; otherwise help is
    // shown and the program exits with 2.
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);
    QTextStream out(stdout);
    Campaign campaign(parser.positionalArguments()[0], parser.positionalArguments()[1],
                      parser.value("max-delay").toInt(), parser.value("seed").toUInt());
    // A failed preparation also exits with 2, leaving 1 for failed trials.
    if (const QString error = campaign.Prepare(); !error.isEmpty()) {
        out << error << Qt::endl;
        return 2;
    }
    int failures = 0;
    for (const QString& action : parser.value("actions").split(',')) {
        int failed = 0;
        // Done counts across all actions, so its difference gives the writes of this action alone.
        const int doneBefore = campaign.Done();
        const int trials = parser.value("trials").toInt();
        for (int n = 1; n <= trials; ++n) {
            const QString failure = campaign.Trial(action, n);
            if (!failure.isEmpty()) {
                ++failed;
                out << action << " " << n << ": " << failure << Qt::endl;
            }
        }
        // Reports how many kills of this action survived and how many writes were acknowledged
        // before them.
        out << action << ": " << trials - failed << " of " << trials << " kills survived ("
            << campaign.Done() - doneBefore << " writes reported done before the kills)" << Qt::endl;
        failures += failed;
    }
    // Exits with 1 when any trial of any action failed.
    return failures == 0 ? 0 : 1;
}
