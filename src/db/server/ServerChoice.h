#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Which database the program works on: the embedded encrypted file (the default) or a PostgreSQL
// server named by a libpq connection text, either a URI ("postgresql://host/studio") or
// keyword=value pairs ("host=db.studio dbname=studio user=anna"). A connection text never holds
// a password: that lives in the user's password file (~/.pgpass), which libpq reads itself.
namespace ServerChoice {

// The environment variable that chooses the server; when set it wins over the settings file.
inline constexpr const char* kUrlVariable = "LUMESTRA_DB_URL";

// The connection text in use; empty means the embedded file.
QString ConnectionText();
// True while LUMESTRA_DB_URL decides, so the settings file has no say.
bool ChosenByEnvironment();
// server.conf in the programs' settings folder.
QString SettingsFilePath();

// Empty when `text` can be used, else the reason for the user: it must parse as a connection
// text, hold no password, and keep TLS with certificate checks for a server on another computer.
QString Check(const QString& text);

// The server setting that carries the desk id of a connection.
inline constexpr const char* kDeskSetting = "lumestra.desk";

// The id of the desk that connects with `text` in this process, made at its first use: the
// connections of one desk (its editor's, its record feed's) share it, and any other desk, in this
// program or another, on this computer or another, has one of its own.
QByteArray DeskId(const QString& text);

// Keyword/value pairs for PQconnectdbParams with expand_dbname=1. The program's defaults come
// first (full certificate checks for another computer, a connect timeout), then the text itself
// as dbname, so that what it says wins; last the desk's own settings, which no text changes: the
// client encoding UTF-8, the application name "lumestra <computer>:<process>" and the desk id
// (added to the text's own server options). Being parameters, every reconnect keeps them.
using Parameter = std::pair<QByteArray, QByteArray>;
std::vector<Parameter> Parameters(const QString& text);

// The two null-ended arrays of keywords and values that libpq takes; they point into
// `parameters`, which must outlive them.
struct ParameterArrays {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
};
ParameterArrays Arrays(const std::vector<Parameter>& parameters);

// Saves the text as the program's choice (folder 0700, file 0600); false when it fails Check or
// cannot be written. Clear goes back to the embedded file.
bool Save(const QString& text);
bool Clear();

// Stores the password for this server, database and user in the password file (PGPASSFILE or
// ~/.pgpass), in place of the line it had. Empty fields take libpq's defaults for the match.
bool SavePassword(const QString& host, const QString& port, const QString& database, const QString& user,
                  const QString& password);

// The text fit to show: its settings as keyword=value pairs without any secret; empty when it
// does not parse.
QString DisplayText(const QString& text);

// The fields the connection dialog edits.
struct Fields {
    QString host;
    QString port;
    QString database;
    QString user;
    bool operator==(const Fields&) const = default;
};
Fields FieldsOf(const QString& text);
// `text` with its host, port, database and user replaced by `fields` (an empty field drops the
// setting); its other settings are kept.
QString WithFields(const QString& text, const Fields& fields);

} // namespace ServerChoice
