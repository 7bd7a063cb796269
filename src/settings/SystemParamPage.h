#pragma once

#include <QString>
#include <QWidget>

class CAccessDb;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The settings page of the one 系统设置 row: the folder of the mirror database and the address
// labels printed per row. Saving a folder copies the customer database there as the new mirror
// at once and moves the connection over to it, so every later write reaches it. On a server,
// which keeps the data of every desk, there is no mirror: the folder field says so and is off. The page also
// sets up the automatic backups (on or off, their folder and a second one), which are kept
// outside the database. Each folder can be chosen in the folder dialog, and a folder typed that
// is not there is offered to be made.
class CSystemParamPage : public QWidget {
    Q_OBJECT
  public:
    // The flag and the connection belong to the settings dialog and the main window.
    CSystemParamPage(int* pChanged, CAccessDb* pDb, QWidget* parent = nullptr);

    void OnSave();

  private:
    void OnInitDialog();
    QWidget* BuildAutoBackupGroup();
    void ShowAutoBackupSettings();
    bool EnsureConnection();
    // Copies the customer database to `mirrorPath`; false, after saying why, when it failed.
    bool CreateMirror(const QString& mirrorPath);
    void MirrorFailure(const QString& folder);
    // Reopens the connection with `mirrorPath` as its mirror (none when empty).
    bool AttachMirror(const QString& mirrorPath);
    // Writes the folder (unless empty), and the labels per row when an item is chosen, into the
    // first row.
    bool StoreSettings(const QString& folder);
    bool StoreAutoBackupSettings();
    void OfferToMakeFolder(const QString& folder);
    void SaveWithoutMirror();
    // The settings are in the database: the automatic backups' follow and the user is told.
    void SettingsStored();
    // Whether the mirror file is one of another database, which the page never replaces or removes.
    static bool BelongsToAnother(const QString& mirrorPath);
    void Inform(const QString& text, const QString& caption);

    int* m_pChanged;
    CAccessDb* m_pDb;
    // The mirror file of the stored folder, or the one this page created last.
    QString m_mirrorFilePath;
    QPushButton* m_buttonSave;
    QLineEdit* m_editFolder;
    QComboBox* m_comboLabelsPerRow;
    QGroupBox* m_groupAutoBackup;
    QLineEdit* m_editBackupFolder;
    QLineEdit* m_editSecondBackupFolder;
};

// The item of a sorted choice box whose text begins with `text`, ignoring case, searched from the
// second item on and then the first; -1 when none does or `text` is empty.
int MatchingChoice(const QStringList& items, const QString& text);
