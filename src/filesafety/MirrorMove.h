#pragma once

#include <QString>

// A move of the mirror to another folder makes a new mirror file, then stores the folder. A note
// beside the customer database names both files for as long as the move lasts, so that a run
// killed in between leaves no full copy of the data in a folder the settings do not name: the
// next refresh finishes the move (the old file goes) or undoes it (the new file goes), as the
// stored folder says.
class MirrorMove {
  public:
    MirrorMove(const QString& databasePath, const QString& from, const QString& to);
    // The move ended (done or given up): the note goes.
    ~MirrorMove();
    MirrorMove(const MirrorMove&) = delete;
    MirrorMove& operator=(const MirrorMove&) = delete;

    // Finishes or undoes a move a killed run left noted; `storedMirror` is the mirror file the
    // stored folder names.
    static void Settle(const QString& databasePath, const QString& storedMirror);

  private:
    QString m_notePath;
};
