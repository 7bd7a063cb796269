#pragma once

#include "db/core/SettingsTables.h"

#include <QString>
#include <QWidget>

class CAccessDb;
class NameListBox;
class QPushButton;

// What tells the receptionist page and the package page apart: the table of names,
// and the page's captions and messages.
struct NameListTexts {
    NameTable names;
    QString groupCaption;
    QString addButton;
    QString deleteButton;
    QString promptLabel;
    QString addCaption;
    QString addDuplicate;
    QString renameNoneSelected;
    QString renameCaption;
    QString deleteNoneSelected;
    QString deleteLast;
    QString deleteQuestion;
};

// A settings page that keeps a list of names, the rows of one table with an id key: it lists
// them and adds, renames and deletes one. Names are unique on the page, compared exactly; every
// stored change sets the settings dialog's changed flag so the main window reloads its choices.
// Customer records keep the names they hold.
class CNameListPage : public QWidget {
    Q_OBJECT
  public:
    // The flag and the connection belong to the settings dialog and the main window.
    CNameListPage(const NameListTexts& texts, int* pChanged, CAccessDb* pDb, QWidget* parent);

    void OnOK(); // add
    void OnRename();
    void OnDelete();

  protected:
    int EnsureConnection();
    // 1 with the id of the first row named `name`, or -1 when there is none; 0 when the database
    // failed.
    int LookUpId(const QString& name, long& id);

  private:
    void OnInitDialog();
    // Opens the rows whose name is `name`, the name bound as a parameter.
    int OpenRowsNamed(const QString& name);
    void Inform(const QString& text);

    const NameListTexts m_texts;
    int* m_pChanged;
    CAccessDb* m_pDb;
    NameListBox* m_listNames;
    QPushButton* m_buttonAdd;
    QPushButton* m_buttonRename;
    QPushButton* m_buttonDelete;
};
