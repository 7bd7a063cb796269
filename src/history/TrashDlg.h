#pragma once

#include "history/Trash.h"

#include <QDialog>

class CAccessDb;
class EntryTable;
class QPushButton;

// "回收站": the deleted records with who deleted them and when; any of them comes back under its
// old number, and the whole trash can be emptied after a question.
class CTrashDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CTrashDlg(CAccessDb* pDb, QWidget* parent = nullptr);

    EntryTable* Entries() const { return m_listTrash; }

  signals:
    // The record is in the customer table again; the list and the search must take it.
    void RecordBroughtBack(const QString& id);

  private:
    void Reload();
    void BringBack();
    void EmptyTrash();

    CAccessDb* m_pDb;
    QList<TrashEntry> m_entries;
    EntryTable* m_listTrash;
    QPushButton* m_buttonBringBack;
    QPushButton* m_buttonEmpty;
};
