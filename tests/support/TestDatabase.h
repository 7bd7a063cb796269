#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A program folder in a temporary directory holding a real encrypted customer database made
// as the database tool makes it (first user "admin" with password "secret"), with a mirror
// folder beside it. While it lives, the program folder of the running program points there.
class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();

    QString ProgramDir() const { return m_dir.path(); }
    QString DbPath() const;
    QString MirrorFolder() const; // ends in a separator, as it is stored
    QString MirrorPath() const;   // the mirror file in that folder

    void CopyToMirror() const;
    // Runs one statement of the file engine's own SQL directly on a database file, outside the
    // connection layer.
    void Exec(const QString& path, const QString& sql, const QStringList& params = {}) const;
    // Runs statements one after another as the engine reads them, without the program's dialect
    // (a file changed outside the program, for example).
    static void ExecScript(const QString& path, const QString& sql);
    // The values of one column of a query of the file engine's own SQL, read directly from a
    // database file.
    QStringList Column(const QString& path, const QString& sql, const QString& column,
                       const QStringList& params = {}) const;
    // Adds a customer record with the given column values and returns its 编号.
    QString AddRecord(const QString& path, const QStringList& names, const QStringList& values) const;

  private:
    QTemporaryDir m_dir;
};
