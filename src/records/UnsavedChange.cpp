/*
 * Keeps one unsaved record change in a small database file in the program's data folder, opened
 * with the database password. Fill writes one header row with source, id and version, plus one row
 * per stored value with the base texts beside it. Write builds the file under a temporary name and
 * renames it into place, and Read gives the change back only when the header has exactly one row.
 * KeepAtEnd saves or keeps the panel's change at exit, and OfferKept offers a kept change again
 * for the same database.
 */
#include "records/UnsavedChange.h"

#include "common/core/MessageService.h"
#include "common/core/ProgramInfo.h"
#include "db/AccessDb.h"
#include "db/file/SqlConnection.h"
#include "records/RecordPanel.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace {

// position is the value's index in the stored columns, so ordering by it restores the list.
const char* const kCreate = "CREATE TABLE lumestra_unsaved (source TEXT, id TEXT, version TEXT);"
                            "CREATE TABLE lumestra_unsaved_fields (position INTEGER PRIMARY KEY, "
                            "base_stored TEXT, base_shown TEXT, value TEXT)";

// Collects each result row as a list of strings; column names are not needed.
class Rows : public RowSink {
  public:
    void Columns(const QStringList&) override {}
    void Row(std::int64_t, std::int64_t, std::span<const std::string_view> fields) override {
        QStringList row;
        for (const std::string_view field : fields)
            row.append(QString::fromUtf8(field.data(), qsizetype(field.size())));
        rows.append(row);
    }
    QList<QStringList> rows;
};

bool Fill(SqlConnection& file, const UnsavedChange& change) {
    // A failing statement returns before COMMIT; Write then discards the whole temporary file.
    if (!file.ExecuteNative(kCreate) || !file.ExecuteNative("BEGIN") ||
        !file.Execute("INSERT INTO lumestra_unsaved VALUES (?, ?, ?)",
                      {change.source, change.id, QString::number(change.version)}))
        return false;
    // One row per value: base entries beyond the values are dropped and missing ones stored empty,
    // so after Read all three lists have the same length.
    for (int i = 0; i < change.values.size(); ++i)
        if (!file.Execute("INSERT INTO lumestra_unsaved_fields VALUES (?, ?, ?, ?)",
                          {QString::number(i), change.base.stored.value(i), change.base.shown.value(i),
                           change.values[i]}))
            return false;
    return file.ExecuteNative("COMMIT");
}

} // namespace

namespace UnsavedChangeFile {

QString Path() {
    return QDir(ProgramInfo::DataDir()).filePath("未保存的修改.db");
}

QString SourceOf(const DataSource& source) {
    return source.IsServer() ? source.server : source.path;
}

// Written beside its place and renamed into it, so a file there is always whole.
bool Write(const UnsavedChange& change, QString* error) {
    const QString temporary = Path() + ".new";
    // A temporary left by an earlier failed write is removed first.
    QFile::remove(temporary);
    {
        // The inner block ends the connection object before the file is renamed.
        SqlConnection file;
        if (!file.Open(temporary, DatabasePassword(), SqlConnection::Mode::Create) || !Fill(file, change)) {
            *error = file.LastError();
            file.Close();
            QFile::remove(temporary);
            return false;
        }
    }
    // QFile::rename does not replace an existing file, so the old one is removed first.
    QFile::remove(Path());
    if (!QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner) ||
        !QFile::rename(temporary, Path())) {
        *error = "cannot put " + Path() + " in place";
        QFile::remove(temporary);
        return false;
    }
    return true;
}

std::optional<UnsavedChange> Read() {
    if (!QFile::exists(Path()))
        return std::nullopt;
    SqlConnection file;
    Rows record;
    Rows fields;
    // Any open or query failure, or a header count other than one, gives nullopt.
    if (!file.Open(Path(), DatabasePassword()) ||
        !file.Select("SELECT source, id, version FROM lumestra_unsaved", {}, record) ||
        !file.Select(
            "SELECT base_stored, base_shown, value FROM lumestra_unsaved_fields ORDER BY position",
            {}, fields) ||
        record.rows.size() != 1)
        return std::nullopt;
    // A version text that is not a number reads as 0.
    UnsavedChange change{record.rows[0][0], record.rows[0][1], record.rows[0][2].toLongLong(), {}, {}};
    for (const QStringList& field : std::as_const(fields.rows)) {
        change.base.stored.append(field[0]);
        change.base.shown.append(field[1]);
        change.values.append(field[2]);
    }
    return change;
}

void Remove() {
    QFile::remove(Path());
}

void KeepAtEnd(CRecordPanel& panel) {
    // Whatever the unattended save could not store is what remains to be taken; a failed write is
    // only logged, since nobody is there to answer.
    panel.SaveUnattended();
    const std::optional<UnsavedChange> change = panel.TakeUnsaved();
    QString error;
    if (change && !Write(*change, &error))
        qWarning().noquote() << "the unsaved change could not be kept in" << Path() << ":" << error;
}

void OfferKept(CRecordPanel& panel, const DataSource& source) {
    const std::optional<UnsavedChange> change = Read();
    // A change of another database waits until that one is opened again.
    if (!change || change->source != SourceOf(source))
        return;
    const QString question = QString("上次退出时有一项修改未能保存（编号 %1）。\r\n"
                                     "是否现在保存?选\"取消\"将放弃这项修改。")
                                 .arg(change->id);
    // The file is removed when the user cancels or the store succeeds; a confirmed store that
    // fails leaves the file for the next start.
    if (!MessageService::Confirm(&panel, question, ProgramInfo::ProgramName()) || panel.StoreUnsaved(*change))
        Remove();
}

} // namespace UnsavedChangeFile
