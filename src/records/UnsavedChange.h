#pragma once

#include "db/core/DbConnection.h"
#include "records/RecordMerge.h"

#include <QString>
#include <QStringList>

#include <optional>

class CRecordPanel;

// A change of one record that the editor holds and has not written: what it would store, and
// the record it was made against, so that it can still be merged with other desks' changes
// when it is written later.
struct UnsavedChange {
    QString source; // the database it belongs to: its file, or the server's connection text
    QString id;     // 编号
    qint64 version = 0;
    RecordBase base;
    QStringList values; // in the order of the stored columns
    bool operator==(const UnsavedChange&) const = default;
};

// A change that could not be stored when the program was ended by a signal (logout, shutdown,
// kill) waits in a small file of the data folder for the next start, encrypted with the database
// password like the database and readable by the user alone.
namespace UnsavedChangeFile {

QString Path();
// How a change names the database it belongs to.
QString SourceOf(const DataSource& source);
// Replaces the file with `change`; false with `error` set when it could not be written.
bool Write(const UnsavedChange& change, QString* error);
// The change the file holds; nullopt when there is none or it cannot be read.
std::optional<UnsavedChange> Read();
void Remove();

// At an end by signal nobody answers: the editor's change is stored when that needs nobody's
// decision, else kept in the file.
void KeepAtEnd(CRecordPanel& panel);
// After the login: the change the last run kept for this database is offered, to be stored now
// or discarded.
void OfferKept(CRecordPanel& panel, const DataSource& source);

} // namespace UnsavedChangeFile
