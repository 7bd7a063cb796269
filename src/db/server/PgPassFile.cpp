/*
 * Keeps libpq's password file to one password per server, port, database and user. WithPassword
 * builds the new content in memory, with the new line first, and Write replaces the whole file
 * with that content.
 */
#include "db/server/PgPassFile.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringList>

namespace PgPassFile {
namespace {

// The fields a line is matched by are host, port, database and user; the password after them is
// never compared.
constexpr int kMatchedFields = 4;
constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString Escaped(const QString& field) {
    // A lone "*" would match every value; escaped it matches only itself.
    if (field == "*")
        return "\\*";
    QString escaped = field;
    // Backslashes are doubled first, so the backslash put before each ':' is not doubled again:
    // a:b\c becomes a\:b\\c.
    return escaped.replace('\\', "\\\\").replace(':', "\\:");
}

// The fields a line is matched by, escapes removed; fewer when the line is short.
QStringList LeadingFields(const QString& line) {
    QStringList fields;
    QString field;
    bool escaped = false;
    for (const QChar c : line) {
        // A field counts only once its closing ':' is seen, so "h:5432:db" yields two fields and
        // never equals an entry.
        if (fields.size() == kMatchedFields)
            break;
        if (escaped) {
            field += c;
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == ':') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    return fields;
}

bool IsLineFor(const QByteArray& line, const QStringList& entryFields) {
    return !line.startsWith('#') && LeadingFields(QString::fromUtf8(line).trimmed()) == entryFields;
}

} // namespace

QString Path() {
    const QString chosen = qEnvironmentVariable("PGPASSFILE");
    return chosen.isEmpty() ? QDir::homePath() + "/.pgpass" : chosen;
}

QByteArray WithPassword(const QByteArray& content, const Entry& entry, const QString& password) {
    const QStringList entryFields{entry.host, entry.port, entry.database, entry.user};
    QStringList escaped;
    for (const QString& field : entryFields)
        escaped.append(Escaped(field));
    escaped.append(Escaped(password));

    QList<QByteArray> lines{escaped.join(':').toUtf8()};
    // One trailing newline is dropped so that split gives no empty last line; blank lines inside
    // are kept, since they never match.
    const QByteArray rest = content.endsWith('\n') ? content.chopped(1) : content;
    if (!rest.isEmpty()) {
        for (const QByteArray& line : rest.split('\n')) {
            if (!IsLineFor(line, entryFields))
                lines.append(line);
        }
    }
    return lines.join('\n') + '\n';
}

bool Write(const QString& path, const QByteArray& content) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() &&
        !(QDir().mkpath(folder) && QFile::setPermissions(folder, kUserOnly | QFileDevice::ExeOwner)))
        return false;
    QSaveFile file(path);
    // Permissions are set before any byte is written, and on any failure the temporary file is
    // discarded, leaving the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kUserOnly) ||
        file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace PgPassFile
