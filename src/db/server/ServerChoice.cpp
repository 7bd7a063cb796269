/*
 * Turns a user's connection text into what libpq is given, and keeps that choice and its password
 * in private files. Texts are parsed by libpq into an ordered keyword list (Options), which Check
 * validates, Compose writes back out and Parameters wraps with the program's defaults and fixed
 * settings. Arrays then makes, from those parameters, the pointer arrays that libpq's connect call
 * takes. Save and Clear change the settings file only through ChangeSettings, and SavePassword
 * goes through PgPassFile.
 */
#include "db/server/ServerChoice.h"

#include "common/core/ProgramInfo.h"
#include "db/server/PgPassFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace ServerChoice {
namespace {

const char* const kUrlKey = "server/url";
constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// The settings the connection dialog edits, shown first when a text is written out.
const QByteArray kFieldKeys[] = {"host", "port", "dbname", "user"};
const QByteArray kSecretKeys[] = {"password", "sslpassword"};
// The modes that let a connection go without TLS or without checking the server's certificate.
const QStringList kWeakSslModes{"disable", "allow", "prefer", "require"};

// A text's settings in libpq's order, only those it sets.
using Options = std::vector<std::pair<QByteArray, QString>>;

struct Parsed {
    std::optional<Options> options;
    QString error;
};

Parsed Parse(const QString& text) {
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> parsed(
        PQconninfoParse(text.toUtf8().constData(), &error), &PQconninfoFree);
    if (!parsed) {
        const QString message = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        return {std::nullopt, message};
    }
    Options options;
    // libpq's array ends at a null keyword; entries the text does not set have a null value and
    // are left out.
    for (const PQconninfoOption* option = parsed.get(); option->keyword; ++option) {
        if (option->val)
            options.emplace_back(option->keyword, QString::fromUtf8(option->val));
    }
    return {std::move(options), {}};
}

QString Value(const Options& options, const QByteArray& key) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&key](const auto& option) { return option.first == key; });
    // A missing setting and an empty one both read as an empty string.
    return found == options.end() ? QString() : found->second;
}

// As libpq does, a setting the text leaves out comes from the environment.
QString ValueOrEnvironment(const Options& options, const QByteArray& key, const char* variable) {
    const QString value = Value(options, key);
    return value.isEmpty() ? qEnvironmentVariable(variable) : value;
}

bool IsThisComputer(const QString& host) {
    // Empty: libpq's default socket folder; '/' a socket folder, '@' an abstract socket.
    if (host.isEmpty() || host.startsWith('/') || host.startsWith('@') ||
        host.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// Whether every server the text may connect to is this computer. A service's settings live in a
// file not read here, so a service without a host of its own counts as another computer.
bool OnThisComputer(const Options& options) {
    const QString host = ValueOrEnvironment(options, "host", "PGHOST");
    const QString hostaddr = ValueOrEnvironment(options, "hostaddr", "PGHOSTADDR");
    if (host.isEmpty() && hostaddr.isEmpty() &&
        !ValueOrEnvironment(options, "service", "PGSERVICE").isEmpty())
        return false;
    // Splitting an empty string gives one empty entry, which counts as this computer. With
    // "host=localhost,db2" the list is localhost, db2 and an empty hostaddr, and db2 makes the
    // result false; with neither host nor hostaddr set, the result is true.
    const QStringList servers = host.split(',') + hostaddr.split(',');
    return std::all_of(servers.begin(), servers.end(), IsThisComputer);
}

bool HoldsSecret(const Options& options) {
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                       [&options](const QByteArray& key) { return !Value(options, key).isEmpty(); });
}

// A value as libpq reads it in a keyword=value text: quoted when it is empty or holds a blank,
// a quote or a backslash.
QString Quoted(const QString& value) {
    const bool plain = !value.isEmpty() && std::none_of(value.begin(), value.end(), [](QChar c) {
        return c.isSpace() || c == '\'' || c == '\\';
    });
    if (plain)
        return value;
    QString escaped = value;
    // The backslash is escaped first: it's becomes 'it\'s', and an empty value becomes ''.
    return "'" + escaped.replace('\\', "\\\\").replace('\'', "\\'") + "'";
}

// keyword=value pairs: the dialog's fields first, then the rest in libpq's order.
QString Compose(const Options& options) {
    QStringList pairs;
    const auto add = [&pairs](const QByteArray& key, const QString& value) {
        pairs.append(QString::fromUtf8(key) + "=" + Quoted(value));
    };
    for (const QByteArray& key : kFieldKeys) {
        const QString value = Value(options, key);
        // An empty dialog field is left out, while other settings are written even when empty.
        if (!value.isEmpty())
            add(key, value);
    }
    for (const auto& [key, value] : options) {
        if (std::find(std::begin(kFieldKeys), std::end(kFieldKeys), key) == std::end(kFieldKeys))
            add(key, value);
    }
    return pairs.join(' ');
}

QByteArray ApplicationName() {
    // The computer's host name and the process id, so that two running copies on one computer
    // differ.
    return "lumestra " + QSysInfo::machineHostName().toUtf8() + ":" +
           QByteArray::number(QCoreApplication::applicationPid());
}

// The user libpq connects as when the text names none.
QString DefaultUser() {
    const QString chosen = qEnvironmentVariable("PGUSER");
    if (!chosen.isEmpty())
        return chosen;
    const passwd* entry = getpwuid(geteuid());
    // Falls back to the login name of the effective user; empty when the system has no entry for
    // it.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Changes the settings file, which is made private first: QSettings replaces the file as a whole
// and keeps the permissions it finds.
bool ChangeSettings(const std::function<void(QSettings&)>& change) {
    const QString folder = ProgramInfo::ConfigDir();
    // The folder is set to 0700 even when it already existed.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kUserOnly | QFileDevice::ExeOwner))
        return false;
    QFile file(SettingsFilePath());
    // A missing file is made with 0600 from the start, and an existing one is narrowed to 0600,
    // before QSettings writes anything.
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kUserOnly))
        return false;
    file.close();
    if (!file.setPermissions(kUserOnly))
        return false;
    QSettings settings(file.fileName(), QSettings::IniFormat);
    change(settings);
    settings.sync();
    // `change` runs only after both permissions were set; the status also reports a failure of the
    // write that sync performed.
    return settings.status() == QSettings::NoError;
}

} // namespace

QString ConnectionText() {
    // The environment's value is returned as it is, without Check.
    if (ChosenByEnvironment())
        return qEnvironmentVariable(kUrlVariable);
    return QSettings(SettingsFilePath(), QSettings::IniFormat).value(kUrlKey).toString();
}

bool ChosenByEnvironment() {
    return !qEnvironmentVariableIsEmpty(kUrlVariable);
}

QString SettingsFilePath() {
    return ProgramInfo::ConfigDir() + "/server.conf";
}

QString Check(const QString& text) {
    // The checks run in order (empty, unparsable, holding a password, then weak TLS toward another
    // computer), and the first one that fails decides.
    if (text.trimmed().isEmpty())
        return "没有输入服务器的连接文字。";
    const Parsed parsed = Parse(text);
    if (!parsed.options)
        return "无法识别服务器的连接文字：" + parsed.error;
    const Options& options = *parsed.options;
    if (HoldsSecret(options))
        return "连接文字里不能有密码：密码只保存在本机的密码文件（~/.pgpass）里。";
    const QString sslMode = Value(options, "sslmode");
    // A text without sslmode passes, because Parameters then puts verify-full in front of it for
    // another computer; "host=db2 sslmode=require" is refused and "host=localhost sslmode=disable"
    // accepted.
    if (!OnThisComputer(options) && kWeakSslModes.contains(sslMode))
        return "连接另一台计算机上的服务器必须用 TLS 并验证服务器的证书，不能用 sslmode=" + sslMode + "。";
    return {};
}

QByteArray DeskId(const QString& text) {
    // The record feed's connection is opened on the window's thread, readers on others.
    static QMutex mutex;
    static QHash<QString, QByteArray> ids;
    const QMutexLocker lock(&mutex);
    auto found = ids.constFind(text);
    if (found == ids.cend())
        found = ids.insert(text, QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    return *found;
}

std::vector<Parameter> Parameters(const QString& text) {
    std::vector<Parameter> parameters;
    const Parsed parsed = Parse(text);
    if (!parsed.options || !OnThisComputer(*parsed.options))
        parameters.emplace_back("sslmode", "verify-full");
    parameters.emplace_back("connect_timeout", "10");
    // The whole text goes in as dbname: with expand_dbname, libpq reads the text's settings from
    // it, and they override the ones before it.
    parameters.emplace_back("dbname", text.toUtf8());
    parameters.emplace_back("client_encoding", "UTF8");
    parameters.emplace_back("application_name", ApplicationName());
    const QString options = parsed.options ? Value(*parsed.options, "options") : QString();
    // The text's own options are put in front because this later value replaces them: "-c
    // search_path=x" becomes "-c search_path=x -c <kDeskSetting>=<id>".
    parameters.emplace_back("options",
                            (options + " -c " + kDeskSetting + "=" + DeskId(text)).trimmed().toUtf8());
    return parameters;
}

ParameterArrays Arrays(const std::vector<Parameter>& parameters) {
    ParameterArrays arrays;
    for (const auto& [keyword, value] : parameters) {
        // These constData pointers stay valid only while `parameters` is alive and unchanged.
        arrays.keywords.push_back(keyword.constData());
        arrays.values.push_back(value.constData());
    }
    arrays.keywords.push_back(nullptr);
    arrays.values.push_back(nullptr);
    return arrays;
}

bool Save(const QString& text) {
    // Checked again here, so no caller can store a text that Check refuses.
    if (!Check(text).isEmpty())
        return false;
    return ChangeSettings([&text](QSettings& settings) { settings.setValue(kUrlKey, text); });
}

bool Clear() {
    // Without a settings file there is nothing to remove, and no folder or file is made.
    if (!QFileInfo::exists(SettingsFilePath()))
        return true;
    return ChangeSettings([](QSettings& settings) { settings.remove(kUrlKey); });
}

bool SavePassword(const QString& host, const QString& port, const QString& database, const QString& user,
                  const QString& password) {
    // A line break would end the password file's line early.
    if (password.isEmpty() || password.contains('\n') || password.contains('\r'))
        return false;
    // The defaults are the values libpq would match the line by: localhost, 5432, the default
    // user, and a database named after that user.
    PgPassFile::Entry entry{host.isEmpty() ? "localhost" : host, port.isEmpty() ? "5432" : port, database,
                            user.isEmpty() ? DefaultUser() : user};
    if (entry.database.isEmpty())
        entry.database = entry.user;
    const QString path = PgPassFile::Path();
    QFile file(path);
    QByteArray content;
    if (file.exists()) {
        // An unreadable file gives false instead of being overwritten by a file that holds only
        // this line.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        content = file.readAll();
    }
    // A missing file yields empty content, so the new file holds just this one line.
    return PgPassFile::Write(path, PgPassFile::WithPassword(content, entry, password));
}

QString DisplayText(const QString& text) {
    const Parsed parsed = Parse(text);
    if (!parsed.options)
        return {};
    Options shown;
    std::copy_if(parsed.options->begin(), parsed.options->end(), std::back_inserter(shown),
                 [](const auto& option) {
                     return std::find(std::begin(kSecretKeys), std::end(kSecretKeys), option.first) ==
                            std::end(kSecretKeys);
                 });
    return Compose(shown);
}

Fields FieldsOf(const QString& text) {
    // A text that does not parse gives four empty fields.
    const Options options = Parse(text).options.value_or(Options());
    return {Value(options, "host"), Value(options, "port"), Value(options, "dbname"), Value(options, "user")};
}

QString WithFields(const QString& text, const Fields& fields) {
    Options options = Parse(text).options.value_or(Options());
    const std::pair<QByteArray, QString> changes[] = {
        {"host", fields.host}, {"port", fields.port}, {"dbname", fields.database}, {"user", fields.user}};
    for (const auto& [key, value] : changes) {
        // Every occurrence of the key goes, then a non-empty value is appended; Compose puts the
        // four fields first anyway. From "host=a sslmode=verify-full", host b and database d give
        // "host=b dbname=d sslmode=verify-full".
        std::erase_if(options, [&key](const auto& option) { return option.first == key; });
        if (!value.isEmpty())
            options.emplace_back(key, value);
    }
    return Compose(options);
}

} // namespace ServerChoice
