#pragma once

#include <QString>

class CAccessDb;
class QWidget;

// Brings the mirror database up to date: the mirror file in the folder stored in 系统设置 is
// re-created as a byte copy of the customer database when it is missing or differs in length,
// and the connection is left open with that mirror attached.
class MirrorRefresh {
  public:
    MirrorRefresh(CAccessDb& db, QWidget* owner);

    // Opens the customer database (and the mirror the connection holds); 1 on success.
    int OpenMainDatabase();
    // The mirror file named by the stored folder; 0 with an empty path when there is none.
    int GetMirrorPath(QString& path);
    // Returns the result of the final open of the database with the mirror.
    int RefreshMirror();

  private:
    static bool MirrorOutOfDate(const QString& mainPath, const QString& mirrorPath);
    void CopyToMirror(const QString& mainPath, const QString& mirrorPath);
    void Inform(const QString& text);

    CAccessDb& m_db;
    QWidget* m_owner;
};
