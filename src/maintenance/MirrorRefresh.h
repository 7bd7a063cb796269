#pragma once

#include <QString>

class CAccessDb;
class QWidget;

// Brings the mirror database up to date: the mirror file in the folder stored in 系统设置 is
// copied afresh from the customer database when it is missing, differs in length, does not open
// as the program's database with the password, or is not known to hold every write (a write
// that reached the customer database alone, a run that did not end cleanly). A customer database
// that fails the engine's quick check never replaces the mirror. A mirror counts as in step only
// while every table holds as many rows, up to the same key, as in the customer database. The
// connection is left open with the mirror attached. A mirror that belongs to another database (the
// stored folder names the original's mirror in a copy of its data folder) is neither replaced
// nor written: the database works alone until another folder is chosen.
class MirrorRefresh {
  public:
    MirrorRefresh(CAccessDb& db, QWidget* owner);

    // Opens the customer database (and the mirror the connection holds).
    bool OpenMainDatabase();
    // The mirror file named by the stored folder; false with an empty path when there is none.
    bool GetMirrorPath(QString& path);
    // Returns the result of the final open of the database with the mirror.
    bool RefreshMirror();

  private:
    // GetMirrorPath on the connection as it is open.
    bool ReadMirrorPath(QString& path);
    bool MirrorOutOfDate(const QString& mainPath, const QString& mirrorPath) const;
    static bool HoldsSameRows(const QString& mainPath, const QString& mirrorPath);
    static void ClearLeftovers(const QString& mainPath, const QString& mirrorPath);
    void CopyToMirror(const QString& mainPath, const QString& mirrorPath);
    void ReportDamagedDatabase(const QString& mirrorPath);
    void ReportForeignMirror(const QString& mirrorPath);
    bool OpenWithMirror(const QString& mirrorPath);
    void Inform(const QString& text);

    CAccessDb& m_db;
    QWidget* m_owner;
};
