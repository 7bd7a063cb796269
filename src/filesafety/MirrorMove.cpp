/*
 * Keeps a note of a mirror move beside the database. The constructor writes the note whole through
 * QSaveFile, and the destructor removes it. Settle deals with a note left by a killed run: of the
 * two files it names, it deletes the one the stored mirror does not name, along with the copies
 * made for the new file.
 */
#include "filesafety/MirrorMove.h"

#include "db/core/CustomerTable.h"
#include "filesafety/FileReplace.h"
#include "filesafety/Leftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString NotePath(const QString& databasePath) {
    return QFileInfo(databasePath).absolutePath() + "/" + DataFiles::kMirrorMoveFileName;
}

} // namespace

// The note is written whole or not at all: a note cut short would name a wrong file.
MirrorMove::MirrorMove(const QString& databasePath, const QString& from, const QString& to)
    : m_notePath(NotePath(databasePath)) {
    QSaveFile note(m_notePath);
    if (note.open(QIODevice::WriteOnly) && note.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        note.write((from + '\n' + to).toUtf8());
        note.commit();
    }
}

MirrorMove::~MirrorMove() {
    QFile::remove(m_notePath);
}

void MirrorMove::Settle(const QString& databasePath, const QString& storedMirror) {
    QFile note(NotePath(databasePath));
    if (!note.open(QIODevice::ReadOnly))
        return;
    const QStringList files = QString::fromUtf8(note.readAll()).split('\n');
    note.close();
    // A note that is not exactly two lines is only removed.
    if (files.size() == 2) {
        const QString& from = files[0];
        const QString& to = files[1];
        // For a note "A\nB": with B stored, A goes (the move finished); with A or anything else
        // stored, B goes.
        const QString& unnamed = SameFile(to, storedMirror) ? from : to;
        // When both lines name the stored file, it stays.
        if (!unnamed.isEmpty() && !SameFile(unnamed, storedMirror))
            QFile::remove(unnamed);
        Leftovers::RemoveCopiesOf(to);
    }
    note.remove();
}
